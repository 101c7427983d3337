// What the end-to-end tests of the main window share: a live server whose demo data each test can
// start from as it was made, the window signed on to it as a workstation is, and the database read
// and changed as a site would.
#pragma once

#include "QXNet.h"
#include "ServerProcess.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"

#include <QFile>

#include <sqlite3.h>

class DemoChartServer : public ServerProcess {
public:
    // Makes the demo database once and keeps a copy of it as it was made (initTestCase).
    bool keepPristineCopy() {
        if (!start())
            return false;
        stop();
        QFile::remove(pristinePath());
        return QFile::copy(databasePath(), pristinePath());
    }
    // Puts the demo data back as it was made and serves it (init).
    bool restorePristineCopy() {
        stop();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(databasePath() + suffix);
        return QFile::copy(pristinePath(), databasePath()) && start();
    }

    // Runs the window's start-up for the patient, signed on silently with "access;verify" codes;
    // extra command-line options follow the connection.
    bool startWindow(TfrmAnticoagulate &w, const QString &patient, const QString &codes,
                     const QStringList &options = {}) {
        SharedBroker()->SetConnected(false);
        SharedBroker()->SetAccessVerifyCodes(codes);
        return w.FormCreate(QStringList{QStringLiteral("S=127.0.0.1"),
                                        QStringLiteral("P=") + QString::number(uint(port())),
                                        QStringLiteral("D=") + patient} +
                            options);
    }
    // Leaves the shared broker as a test found it (cleanup).
    static void signOff() {
        SharedBroker()->SetConnected(false);
        SharedBroker()->SetAccessVerifyCodes(QString());
    }

    // The rows of a query, columns joined by "|", NULL written as "-"; one line naming the fault
    // when the statement fails, so that a comparison shows it.
    QStringList rows(const QString &statement) {
        QStringList out;
        const QString fault = exec(statement, &out);
        return fault.isEmpty() ? out : QStringList{fault};
    }
    // Runs statements that change the data; the database's error, empty when they ran. The
    // server's writer waits for them, as for another workstation.
    QString exec(const QString &statements, QStringList *rowsOut = nullptr) {
        sqlite3 *db = nullptr;
        if (sqlite3_open(databasePath().toUtf8().constData(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return QStringLiteral("cannot open the database");
        }
        sqlite3_busy_timeout(db, 5000);
        char *error = nullptr;
        const auto collect = [](void *result, int columns, char **values, char **) {
            if (!result)
                return 0;
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << (values[c] ? QString::fromUtf8(values[c]) : QStringLiteral("-"));
            static_cast<QStringList *>(result)->append(row.join(u'|'));
            return 0;
        };
        const int rc = sqlite3_exec(db, statements.toUtf8().constData(), collect, rowsOut, &error);
        QString fault;
        if (rc != SQLITE_OK)
            fault = QStringLiteral("SQL error: ") + QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        sqlite3_close(db);
        return fault;
    }

private:
    QString pristinePath() const { return folder() + QStringLiteral("/pristine.db"); }
};
