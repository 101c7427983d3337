/*
 * Runs the store's SQL on one SQLite file through the C library. The connection compiles text into
 * statement objects that hold a reference back to it, so that a failed bind or step throws with
 * the connection's own error text; they must be destroyed before the connection. Result codes
 * become a StoreError whose cause tells a busy or full database from other failures, and begin
 * relies on that cause to decide whether to try again.
 */
#include "SqliteEngine.h"

#include <sqlite3.h>

namespace {

// A filing that finds another connection's filing under way (another worker's, or a command
// line tool's) waits this long for it to end before it fails.
constexpr int busyWaitMs = 5000;

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5,
// SQLITE_BUSY, and so still counts as busy.
StoreError::Cause causeOf(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
        return StoreError::Cause::Busy;
    case SQLITE_FULL:
        return StoreError::Cause::Full;
    default:
        return StoreError::Cause::Other;
    }
}

class SqliteStatement : public StoreStatement {
public:
    SqliteStatement(SqliteConnection &connection, sqlite3_stmt *statement, const QByteArray &sql)
        : connection(connection), statement(statement), text_(sql) {}
    ~SqliteStatement() override { sqlite3_finalize(statement); }

    const QByteArray &sql() const override { return text_; }
    void bindInteger(int index, qint64 value) override { check(sqlite3_bind_int64(statement, index, value)); }
    void bindText(int index, const QByteArray &utf8) override {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's array may
        // go before the statement runs. An empty array binds as empty text, not NULL, since
        // constData() is never a null pointer.
        check(sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    }
    void bindBlob(int index, const QByteArray &blob) override {
        check(sqlite3_bind_blob(statement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT));
    }
    void bindNull(int index) override { check(sqlite3_bind_null(statement, index)); }

    // SQLite counts BEGIN IMMEDIATE, and a pragma that could change a setting, as writing; neither
    // is a write of rows.
    bool writesRows() const override {
        if (sqlite3_stmt_readonly(statement))
            return false;
        const char *sql = sqlite3_sql(statement);
        // A caseless test of the first characters, so the keyword must open the text with nothing
        // before it.
        return qstrnicmp(sql, "BEGIN", 5) != 0 && qstrnicmp(sql, "PRAGMA", 6) != 0;
    }

    bool step() override {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        connection.fail(QStringLiteral("running a statement"));
    }
    void reset() override {
        // The return value is not checked because it repeats the error of the last step, which
        // step() has already thrown. Resetting keeps the bound values, so they are cleared apart;
        // a parameter not bound again is then NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    qint64 integer(int column) const override { return sqlite3_column_int64(statement, column); }
    QByteArray text(int column) const override {
        // The text call comes before the byte count because it may convert the value to UTF-8,
        // which changes the length. The bytes are copied, as SQLite's pointer does not outlive the
        // next step or reset.
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QByteArray(data, sqlite3_column_bytes(statement, column));
    }
    QByteArray blob(int column) const override {
        // SQLite gives a null pointer for an empty blob as well as for NULL, so both come back as
        // a null array; isNull tells them apart.
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QByteArray(data, sqlite3_column_bytes(statement, column));
    }
    bool isNull(int column) const override { return sqlite3_column_type(statement, column) == SQLITE_NULL; }
    int columnCount() const override { return sqlite3_column_count(statement); }
    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(statement, column));
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            connection.fail(QStringLiteral("binding a value"));
    }

    SqliteConnection &connection;
    sqlite3_stmt *statement;
    QByteArray text_;
};

} // namespace

SqliteConnection::SqliteConnection(const QString &path, bool create) {
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        // A failed open usually still yields a handle, which has to be closed; the reason is
        // copied first because it belongs to that handle.
        sqlite3_close(handle);
        handle = nullptr;
        throw StoreError(QStringLiteral("cannot open %1: %2").arg(path, reason).toStdString());
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, busyWaitMs);
    execScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(handle);
}

void throwSqliteError(sqlite3 *handle, const QString &what) {
    const int code = sqlite3_extended_errcode(handle);
    throw StoreError(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(handle))).toStdString(),
        causeOf(code), QString::fromUtf8(sqlite3_errstr(code)));
}

void SqliteConnection::fail(const QString &what) const {
    throwSqliteError(handle, what);
}

// The caller owns the result. Only the first statement in the text is compiled; scripts of several
// go through execScript.
StoreStatement *SqliteConnection::prepare(const QByteArray &sql) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        fail(QStringLiteral("preparing a statement"));
    return new SqliteStatement(*this, statement, sql);
}

// Runs statements separated by semicolons and drops their rows. Its error carries no cause, unlike
// one from run.
void SqliteConnection::execScript(const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(message ? message : sqlite3_errmsg(handle));
        sqlite3_free(message);
        throw StoreError(QStringLiteral("running the schema: %1").arg(reason).toStdString());
    }
}

void SqliteConnection::run(const char *sql) {
    const std::unique_ptr<StoreStatement> statement(prepare(QByteArray(sql)));
    while (statement->step()) {
    }
}

qint64 SqliteConnection::number(const char *sql) {
    const std::unique_ptr<StoreStatement> statement(prepare(QByteArray(sql)));
    return statement->step() ? statement->integer(0) : 0;
}

// Asks SQLite rather than keeping a flag, because some errors, such as a full disk, can roll the
// transaction back on their own.
bool SqliteConnection::inTransaction() const {
    return !sqlite3_get_autocommit(handle);
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and not
// midway through the work. A Limited wait fails after the busy timeout; otherwise a busy failure
// starts another round, for as long as the lock is held. Writers is ignored, as SQLite allows one
// writer at a time.
void SqliteConnection::begin(Transaction::BusyWait wait, Transaction::Writers) {
    for (;;) {
        try {
            run("BEGIN IMMEDIATE");
            return;
        } catch (const StoreError &e) {
            if (wait == Transaction::BusyWait::Limited || !e.busy())
                throw;
        }
    }
}

void SqliteConnection::commit() {
    run("COMMIT");
}

void SqliteConnection::rollback() {
    run("ROLLBACK");
}

int SqliteConnection::schemaVersion() {
    return int(number("PRAGMA user_version"));
}

void SqliteConnection::setSchemaVersion(int version) {
    // PRAGMA takes no bound parameters; the version is this program's own number.
    execScript(QStringLiteral("PRAGMA user_version = %1").arg(version).toUtf8().constData());
}

// Rounds down to whole pages: with 4096-byte pages, 1,000,000 bytes gives 244 pages, or 999,424
// bytes. A write that needs more fails with SQLITE_FULL, which causeOf reports as Full.
void SqliteConnection::setSizeLimit(qint64 bytes) {
    const qint64 pageSize = qMax<qint64>(1, number("PRAGMA page_size"));
    // PRAGMA takes no bound parameters; the number is this program's own.
    execScript(QStringLiteral("PRAGMA max_page_count = %1")
                   .arg(qMax<qint64>(1, bytes / pageSize))
                   .toUtf8()
                   .constData());
}

// SQLite switches this off at the next commit or rollback, so it is called inside the transaction
// that needs it.
void SqliteConnection::deferForeignKeys() {
    execScript("PRAGMA defer_foreign_keys = ON");
}
