/*
 * Runs the server program against a test database and reads back what it stored, on SQLite or
 * PostgreSQL as the environment says. On PostgreSQL the first call of databasePath() creates an
 * empty database and fixes its name, so methods that need the name call it first. start() fills a
 * database that has no store yet, launches the server and learns the port from its log; stop()
 * ends that process. inCluster() runs the administrative SQL over a connection opened for each
 * call, and an empty string from it means success.
 */
#include "ServerProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>

namespace {

QString cluster() {
    return qEnvironmentVariable("ANTICOAG_TEST_POSTGRES");
}

// Runs statements of the test's own in the cluster's maintenance database; the first error, or
// empty.
QString inCluster(const QStringList &statements, const QString &database = QStringLiteral("postgres")) {
    PGconn *connection = PQconnectdb((cluster() + " dbname=" + database).toUtf8().constData());
    QString error;
    if (PQstatus(connection) != CONNECTION_OK)
        error = QString::fromUtf8(PQerrorMessage(connection));
    // Each statement gets its own PQexec, because CREATE DATABASE and DROP DATABASE cannot run
    // inside a transaction block, which several statements in one string would form.
    for (const QString &sql : statements) {
        if (!error.isEmpty())
            break;
        PGresult *result = PQexec(connection, sql.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
            error = sql + ": " + QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
    }
    // libpq wants PQfinish even after a failed connection, to free the object.
    PQfinish(connection);
    return error;
}

} // namespace

// The server stops first, so it can shut down in order while its database still exists. A database
// borrowed through shareDatabaseOf() is left for its owner to drop.
ServerProcess::~ServerProcess() {
    stop();
    if (FOwnsDatabase)
        inCluster({"DROP DATABASE IF EXISTS " + FDatabaseName + " WITH (FORCE)"});
}

bool ServerProcess::onPostgreSQL() {
    return qEnvironmentVariable("ANTICOAG_TEST_ENGINE") == QLatin1String("postgresql");
}

QString ServerProcess::engineMissing() {
    if (onPostgreSQL() && cluster().isEmpty())
        return QStringLiteral("runs on PostgreSQL, and ANTICOAG_TEST_POSTGRES names no cluster (scripts/test "
                              "starts one)");
    return QString();
}

// The process id, a counter and the time keep names apart between parallel test programs and
// between objects in one program: the first database of process 4242 is test_4242_1_ and the
// milliseconds.
QString ServerProcess::databasePath() {
    if (!onPostgreSQL())
        return dir.filePath("server.db");
    if (FDatabaseName.isEmpty()) {
        static std::atomic<int> made = 0;
        FDatabaseName = QStringLiteral("test_%1_%2_%3")
                            .arg(QCoreApplication::applicationPid())
                            .arg(++made)
                            .arg(QDateTime::currentMSecsSinceEpoch());
        // Ownership is taken only when the creation succeeded, so the destructor drops nothing
        // this object did not make.
        FOwnsDatabase = inCluster({"CREATE DATABASE " + FDatabaseName}).isEmpty();
    }
    return cluster() + " dbname=" + FDatabaseName;
}

QString ServerProcess::newPostgresDatabase() {
    static std::atomic<int> made = 0;
    const QString name = QStringLiteral("store_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++made)
                             .arg(QDateTime::currentMSecsSinceEpoch());
    return inCluster({"CREATE DATABASE " + name}).isEmpty() ? cluster() + " dbname=" + name : QString();
}

// Takes the name from everything after "dbname=", so the cluster's own words must not contain that
// key.
void ServerProcess::dropPostgresDatabase(const QString &connection) {
    inCluster(
        {"DROP DATABASE IF EXISTS " + connection.section(QStringLiteral("dbname="), 1) + " WITH (FORCE)"});
}

QString ServerProcess::dropConnections() {
    databasePath();
    // Runs from the maintenance database and spares its own backend, which would otherwise end
    // before the answer came back.
    return inCluster({"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                      FDatabaseName + "' AND pid <> pg_backend_pid()"});
}

// Asking the other object for its path first makes sure the database and its name exist before the
// name is copied.
void ServerProcess::shareDatabaseOf(ServerProcess &other) {
    other.databasePath();
    FDatabaseName = other.FDatabaseName;
    FOwnsDatabase = false;
}

QString ServerProcess::storedText(const char *sql) {
    QString out;
    if (onPostgreSQL()) {
        PGconn *connection = PQconnectdb(databasePath().toUtf8().constData());
        PGresult *result = PQexec(connection, sql);
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
            out = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
        PQfinish(connection);
        return out;
    }
    sqlite3 *db = nullptr;
    // Read-only mode also keeps SQLite from creating a missing file, which hasStore() would then
    // take for a finished store.
    if (sqlite3_open_v2(databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // A handle needs closing even when the open failed.
    sqlite3_close(db);
    return out;
}

// On PostgreSQL an empty database already exists after databasePath(), so the store counts as
// present only when its store_schema table can be queried.
bool ServerProcess::hasStore() {
    if (!onPostgreSQL())
        return QFile::exists(databasePath());
    databasePath();
    return inCluster({"SELECT 1 FROM store_schema"}, FDatabaseName).isEmpty();
}

// The demo database is made once per cluster and server build, and copied for each test: init
// --demo on PostgreSQL takes seconds, a copy of the made one a moment.
bool ServerProcess::copyDemoDatabase() {
    // The program's modification time is part of the name, so a rebuilt server gets a new demo
    // database instead of an outdated copy.
    const QString demo =
        QStringLiteral("demo_%1").arg(QFileInfo(program()).lastModified().toMSecsSinceEpoch());
    PGconn *connection = PQconnectdb((cluster() + " dbname=postgres").toUtf8().constData());
    // The lock belongs to this session, so the connection stays open until the copy is done. It
    // makes parallel tests wait: one builds the demo while the rest find it ready, and no two copy
    // the template at once.
    PQclear(PQexec(connection, "SELECT pg_advisory_lock(7337)"));
    PGresult *found =
        PQexec(connection, ("SELECT 1 FROM pg_database WHERE datname = '" + demo + "'").toUtf8().constData());
    const bool made = PQntuples(found) == 1;
    PQclear(found);
    QString error;
    if (!made) {
        // Built under a temporary name and renamed only after init succeeded, so an interrupted
        // build is never mistaken for the demo; the next attempt drops the leftover.
        const QString making = demo + "_making";
        error = inCluster({"DROP DATABASE IF EXISTS " + making, "CREATE DATABASE " + making});
        if (error.isEmpty() && run({"init", "--db", cluster() + " dbname=" + making, "--demo"}) != 0)
            error = "init failed: " + lastOutput;
        if (error.isEmpty())
            error = inCluster({"ALTER DATABASE " + making + " RENAME TO " + demo});
    }
    // The empty database that databasePath() made has to go first, since a template can only be
    // applied when a database is created.
    if (error.isEmpty())
        error = inCluster({"DROP DATABASE IF EXISTS " + FDatabaseName + " WITH (FORCE)",
                           "CREATE DATABASE " + FDatabaseName + " TEMPLATE " + demo});
    PQclear(PQexec(connection, "SELECT pg_advisory_unlock(7337)"));
    PQfinish(connection);
    FError = error;
    return error.isEmpty();
}

QString ServerProcess::program() {
    return qEnvironmentVariable("ANTICOAG_SERVER_BIN");
}

// A crash or a program that could not be started also gives -1, so callers can treat any nonzero
// result as failure.
int ServerProcess::run(const QStringList &arguments, int timeoutMs) {
    QProcess once;
    once.setProcessChannelMode(QProcess::MergedChannels);
    once.start(program(), arguments);
    if (!once.waitForFinished(timeoutMs)) {
        once.kill();
        once.waitForFinished();
        lastOutput = QString::fromUtf8(once.readAll());
        return -1;
    }
    lastOutput = QString::fromUtf8(once.readAll());
    return once.exitStatus() == QProcess::NormalExit ? once.exitCode() : -1;
}

bool ServerProcess::start(const QStringList &serveArguments, const QString &listen) {
    stop();
    if (!hasStore()) {
        if (onPostgreSQL()) {
            if (!copyDemoDatabase())
                return false;
        } else if (run({"init", "--db", databasePath(), "--demo"}) != 0) {
            FError = "init failed: " + lastOutput;
            return false;
        }
    }
    // The log goes to a file, so a test that reads it seldom can never stall the server on a
    // full pipe.
    QFile::remove(logPath());
    // Merging sends the error output to the log file too, so log() shows both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logPath());
    // Port 0 lets the system pick a free port, so parallel tests do not collide.
    process.start(program(), QStringList{"serve", "--db", databasePath(), "--listen", listen, "--port", "0"} +
                                 serveArguments);
    // The server prints the port it got before it serves the first connection.
    static const QRegularExpression serving(QStringLiteral("serving .* port (\\d+)"));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000 && process.state() != QProcess::NotRunning) {
        const auto match = serving.match(log());
        if (match.hasMatch()) {
            FPort = quint16(match.captured(1).toUInt());
            return true;
        }
        // Serves as the pause between looks at the log and lets QProcess notice an exit, which
        // ends the loop early instead of after the full 15 seconds.
        process.waitForFinished(50);
    }
    FError = "the server did not start: " + log();
    stop();
    return false;
}

// With nothing running it reports how the last process ended, or 0 if none was ever started, so
// start() and the destructor can call it at any time.
int ServerProcess::stop() {
    if (process.state() == QProcess::NotRunning)
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Reads the file anew at each call; a log that cannot be opened gives an empty string, which
// start() takes as not serving yet.
QString ServerProcess::log() {
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
