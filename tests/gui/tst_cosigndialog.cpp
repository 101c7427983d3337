// The dialog that chooses a note's co-signer or the provider of local lab orders, offscreen
// against a scripted server: each use names the one being chosen in its caption, its lines and its
// accessible names, and tells the user that typing a name fills the list.
#include "CannedSignOnServer.h"
#include "Controls.h"
#include "ModalAnswer.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "RpcSLogin.h"
#include "Screenshot.h"
#include "TemporarySettings.h"
#include "fCosign.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// Drives the co-signer dialog through both of its uses, one data row for each, against a server
// with canned replies. Before a row, init signs the shared broker on to a new server; afterwards
// cleanup disconnects the broker, then drops the server. Within a row one dialog object is
// prepared twice, first for the opposite use and then for the use under test. The second modal
// handler copies the shown texts into locals and rejects the dialog, and the comparisons follow
// once PrepareCosigner has returned.
class TestCosignDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TemporarySettings> settings;
    std::unique_ptr<CannedSignOnServer> server;

private slots:
    void init();
    void cleanup();

    void wordsNameTheOneChosen_data();
    void wordsNameTheOneChosen();
};

void TestCosignDialog::init() {
    settings = std::make_unique<TemporarySettings>();
    server = std::make_unique<CannedSignOnServer>();
    // Neither key that spares an order its provider, and a note title that needs a co-signer.
    server->set("QXWU HASKEY", {"0"});
    server->set("DQN REQUIRES COSIGNATURE", {"1"});
    // Both people match the "PROV" typed later, so this reply is where the expected count of two
    // list entries comes from.
    server->set("QXWTPP GETCOS", {"201^PROVIDER,ANN^Physician", "202^PROVIDER,BEN^Nurse Practitioner"});
    TRPCBroker *broker = SharedBroker();
    // Address, port, codes and sign-on layer are all set before SetConnected(true), which relies
    // on them. The port is read from the running server, so none is fixed here.
    broker->SetServer("127.0.0.1");
    broker->SetListenerPort(server->server.port());
    broker->SetAccessVerifyCodes("ACCESS;VERIFY");
    broker->SetSignOnLayer(std::make_shared<TSignOnSequence>());
    broker->SetConnected(true);
    QVERIFY(broker->Connected());
}

void TestCosignDialog::cleanup() {
    // The shared broker outlives the row, so it is disconnected while its server still exists; the
    // next init then starts from a closed connection.
    SharedBroker()->SetConnected(false);
    server.reset();
    settings.reset();
}

void TestCosignDialog::wordsNameTheOneChosen_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("topLine");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("the note's co-signer")
        << int(TfrmCosign::CosignNote) << "Choose a Co-signer:"
        << "You must choose a co-signer before signing this document."
        << "Type the co-signer's &name: the list below fills with the people whose names match."
        << "Enter the co-signer's name"
        << "Select the co-signer"
        << "Accept the selected co-signer"
        << "&Cancel Note";
    QTest::newRow("the orders' provider")
        << int(TfrmCosign::CosignOrder) << "Choose a Provider for the Order(s)."
        << "You must choose a Provider before placing order(s)."
        << "Type the &name of the provider for the orders: the list below fills with the providers whose "
           "names match."
        << "Enter the name of the provider for the orders"
        << "Select the provider for the orders"
        << "Accept the selected provider for the orders"
        << "&Cancel Order";
}

void TestCosignDialog::wordsNameTheOneChosen() {
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, topLine);
    QFETCH(QString, hint);
    QFETCH(QString, nameField);
    QFETCH(QString, list);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    TfrmCosign dialog;
    // The same dialog serves both uses in one session: the other use's words must not linger.
    const int otherMode = mode == TfrmCosign::CosignNote ? TfrmCosign::CosignOrder : TfrmCosign::CosignNote;
    // The handler is registered before the call that shows the dialog, because that call does not
    // return until the handler has rejected it.
    answerModal<TfrmCosign>([](TfrmCosign *shown) { shown->reject(); });
    // "1" is expected even though the handler rejected the dialog, so this result does not tell
    // whether a person was chosen.
    QCOMPARE(dialog.PrepareCosigner(otherMode, "TITLE"), "1");

    QString shownCaption, shownTop, shownHint, shownField, shownList, shownOk, shownCancel;
    QWidget *buddy = nullptr;
    // Neither count can be -1 after a real reading. If the handler skips its block, the checks for
    // 0 and 2 at the end fail instead of passing by accident.
    int emptyBefore = -1;
    int filledAfter = -1;
    QSet<QChar> mnemonics;
    QStringList repeated;
    answerModal<TfrmCosign>([&](TfrmCosign *shown) {
        shownCaption = shown->windowTitle();
        auto *top = shown->findChild<QLabel *>("pnlTop");
        auto *typing = shown->findChild<QLabel *>("lblCoSign");
        auto *field = shown->findChild<QLineEdit *>("edtCoSign");
        auto *names = shown->findChild<TQXListBox *>("lbCoSign");
        auto *accept = shown->findChild<QPushButton *>("butCoSign");
        auto *cancelButton = shown->findChild<QPushButton *>("butXCoSign");
        // With a child missing, the locals keep their starting values and the comparisons below
        // report it, with no null pointer followed.
        if (top && typing && field && names && accept && cancelButton) {
            shownTop = top->text();
            shownHint = typing->text();
            buddy = typing->buddy();
            shownField = field->accessibleName();
            shownList = names->accessibleName();
            shownOk = accept->accessibleName();
            shownCancel = cancelButton->text();
            QStringList captions{typing->text()};
            for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>())
                captions << button->text();
            for (const QString &text : captions) {
                // The mnemonic is the letter after '&': in "&Cancel Note" indexOf gives 0, so
                // position 1 yields 'c'. Lower case makes "&N" and "&n" count as the same key.
                const QChar key = text.at(text.indexOf(u'&') + 1).toLower();
                if (mnemonics.contains(key))
                    repeated << text;
                mnemonics.insert(key);
            }
            emptyBefore = names->Items().Count();
            QTest::keyClicks(field, "PROV");
            filledAfter = names->Items().Count();
            saveScreenshot(shown, mode == TfrmCosign::CosignNote ? "cosign-note" : "cosign-orders");
        }
        // Stands outside the null check so that the dialog closes in either case; otherwise
        // PrepareCosigner would go on waiting.
        shown->reject();
    });
    QCOMPARE(dialog.PrepareCosigner(mode, "TITLE"), "1");
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownTop, topLine);
    QCOMPARE(shownHint, hint);
    // The buddy receives the focus when the label's mnemonic is pressed, so Alt+N has to lead to
    // the name field.
    QCOMPARE(buddy, dialog.edtCoSign);
    QCOMPARE(shownField, nameField);
    QCOMPARE(shownList, list);
    QCOMPARE(shownOk, ok);
    QCOMPARE(shownCancel, cancel);
    QVERIFY2(repeated.isEmpty(), qPrintable("a mnemonic used twice: " + repeated.join(", ")));
    // What the hint promises: the list is empty until a name is typed, then it fills.
    QCOMPARE(emptyBefore, 0);
    QCOMPARE(filledAfter, 2);
}

QTEST_MAIN(TestCosignDialog)
#include "tst_cosigndialog.moc"
