// What the end-to-end tests of local lab orders share: choosing the provider as a user does, and
// the orders the server lists for a patient afterwards.
#pragma once

#include "Controls.h"
#include "ModalAnswer.h"
#include "ServerProcess.h"
#include "fCosign.h"

#include <QLineEdit>
#include <QTest>

// The provider dialog (the ordering provider, or a note's cosigner) answered as a user does:
// PROVIDER,DEMO typed, Enter takes the first line and a second Enter accepts it.
inline void chooseDemoProvider() {
    answerModal<TfrmCosign>([](TfrmCosign *dialog) {
        auto *name = findControl<QLineEdit>(*dialog, "edtCoSign");
        if (!name)
            return;
        name->setText(QStringLiteral("PROVIDER,DEMO"));
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// What `anticoag-server orders` prints for the patient.
inline QString listedOrders(ServerProcess &server, const QString &patient) {
    server.run({"orders", "--db", server.databasePath(), "--patient", patient});
    return server.lastOutput;
}
