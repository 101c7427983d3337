// A live anticoag-server for end-to-end tests: a demo database made with `init --demo` in a
// temporary folder, served on a free loopback port, stopped with SIGTERM at the end. Where the
// test runs on PostgreSQL (ANTICOAG_TEST_ENGINE=postgresql), the database is one of its own in the
// cluster ANTICOAG_TEST_POSTGRES names (libpq's words, as the test script sets them), dropped at
// the end.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// In a test's initTestCase: the whole test is skipped where the engine it runs on is missing.
#define SKIP_WITHOUT_TEST_ENGINE()                                                                           \
    do {                                                                                                     \
        if (const QString why = ServerProcess::engineMissing(); !why.isEmpty())                              \
            QSKIP(qPrintable(why));                                                                          \
    } while (false)

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // The program from ANTICOAG_SERVER_BIN; empty when the test runs without it.
    static QString program();
    // A new empty database in the test run's PostgreSQL cluster, as a connection string; empty when
    // it could not be made.
    static QString newPostgresDatabase();
    static void dropPostgresDatabase(const QString &connection);
    // Why this test cannot run on the engine it was asked for; empty when it can.
    static QString engineMissing();
    static bool onPostgreSQL();

    // Runs the server program with arguments to its end; returns its exit code, -1 when it did not
    // finish in time. Its output is kept in lastOutput. The limit is generous because `init` loads
    // the whole lexicon, which under the sanitizers on a busy machine takes tens of seconds.
    int run(const QStringList &arguments, int timeoutMs = 180000);

    // Creates the demo database (once per object) and starts serving it on a free loopback port.
    // False, with the reason in error(), when the server did not come up.
    bool start(const QStringList &serveArguments = {}, const QString &listen = QStringLiteral("127.0.0.1"));
    // SIGTERM and wait; the exit code (-1 when it had to be killed).
    int stop();

    quint16 port() const { return FPort; }
    qint64 processId() const { return process.processId(); }
    // The --db of the database: a file, or a connection string on PostgreSQL.
    QString databasePath();
    // The first column of the first row the statement gives in the database, as text; empty when
    // none.
    QString storedText(const char *sql);
    // Ends every connection to this test's PostgreSQL database, as a restart of the database
    // server would; the error, or empty.
    QString dropConnections();
    // Another server process's view: it serves the database this one does (PostgreSQL only).
    void shareDatabaseOf(ServerProcess &other);
    QString folder() const { return dir.path(); }
    QString logPath() const { return dir.filePath("server.log"); }
    QString error() const { return FError; }
    // Everything the serving process printed so far.
    QString log();

    QString lastOutput;

private:
    bool hasStore();
    bool copyDemoDatabase();

    QTemporaryDir dir;
    QString FDatabaseName; // on PostgreSQL; empty until the first use
    bool FOwnsDatabase = false;
    QProcess process;
    quint16 FPort = 0;
    QString FError;
};
