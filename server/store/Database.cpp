#include "Database.h"

#include <sqlite3.h>

namespace {

// SQLite counts BEGIN IMMEDIATE, and a pragma that could change a setting, as writing; neither
// is a write of rows.
bool writesRows(sqlite3_stmt *statement) {
    if (sqlite3_stmt_readonly(statement))
        return false;
    const char *sql = sqlite3_sql(statement);
    return qstrnicmp(sql, "BEGIN", 5) != 0 && qstrnicmp(sql, "PRAGMA", 6) != 0;
}

// A filing that finds another connection's filing under way (another worker's, or a command
// line tool's) waits this long for it to end before it fails.
constexpr int busyWaitMs = 5000;

} // namespace

Database::Database(const QString &path, bool create) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        handle = nullptr;
        throw StoreError(QStringLiteral("cannot open %1: %2").arg(path, reason).toStdString());
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, busyWaitMs);
    execScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

Database::~Database() {
    for (sqlite3_stmt *statement : std::as_const(cache))
        sqlite3_finalize(statement);
    sqlite3_close(handle);
}

QString StoreError::category() const {
    return sqliteCode ? QString::fromUtf8(sqlite3_errstr(sqliteCode)) : QString();
}

bool StoreError::busy() const {
    return (sqliteCode & 0xff) == SQLITE_BUSY;
}

bool StoreError::full() const {
    return (sqliteCode & 0xff) == SQLITE_FULL;
}

void Database::setSizeLimit(qint64 bytes) {
    Query size = query("PRAGMA page_size");
    const qint64 pageSize = size.next() ? qMax<qint64>(1, size.integer(0)) : 4096;
    // PRAGMA takes no bound parameters; the number is this program's own.
    execScript(QStringLiteral("PRAGMA max_page_count = %1")
                   .arg(qMax<qint64>(1, bytes / pageSize))
                   .toUtf8()
                   .constData());
}

void Database::fail(const QString &what) const {
    throw StoreError(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(handle))).toStdString(),
        sqlite3_extended_errcode(handle));
}

Query Database::query(const char *sql) {
    // A statement in use is out of the cache, so a query nested in another over the same SQL
    // simply prepares a second copy.
    if (sqlite3_stmt *statement = cache.take(QByteArray(sql)))
        return Query(*this, statement);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK)
        fail(QStringLiteral("preparing a statement"));
    return Query(*this, statement);
}

void Database::release(sqlite3_stmt *statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const QByteArray key(sqlite3_sql(statement));
    if (cache.contains(key))
        sqlite3_finalize(statement);
    else
        cache.insert(key, statement);
}

void Database::execScript(const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(message ? message : sqlite3_errmsg(handle));
        sqlite3_free(message);
        throw StoreError(QStringLiteral("running the schema: %1").arg(reason).toStdString());
    }
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(handle);
}

int Database::userVersion() {
    Query q = query("PRAGMA user_version");
    return q.next() ? int(q.integer(0)) : 0;
}

Query::Query(Database &db, sqlite3_stmt *statement) : db(&db), statement(statement) {}

Query::Query(Query &&other) noexcept : db(other.db), statement(other.statement) {
    other.statement = nullptr;
}

Query::~Query() {
    if (statement)
        db->release(statement);
}

void Query::check(int rc) const {
    if (rc != SQLITE_OK)
        db->fail(QStringLiteral("binding a value"));
}

Query &Query::bind(int index, qint64 value) {
    check(sqlite3_bind_int64(statement, index, value));
    return *this;
}

Query &Query::bind(int index, const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Query &Query::bind(int index, const QByteArray &blob) {
    check(sqlite3_bind_blob(statement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Query &Query::bind(int index, std::nullopt_t) {
    check(sqlite3_bind_null(statement, index));
    return *this;
}

Query &Query::bind(int index, const std::optional<QString> &value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
}

Query &Query::bind(int index, const std::optional<QDate> &date) {
    return date ? bind(index, date->toString(Qt::ISODate)) : bind(index, std::nullopt);
}

bool Query::next() {
    if (sqlite3_get_autocommit(db->handle) && writesRows(statement))
        throw StoreError("a store write outside a transaction");
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db->fail(QStringLiteral("running a statement"));
}

void Query::exec() {
    while (next()) {
    }
}

qint64 Query::integer(int column) const {
    return sqlite3_column_int64(statement, column);
}

QString Query::text(int column) const {
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement, column));
}

QByteArray Query::blob(int column) const {
    const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
    return QByteArray(data, sqlite3_column_bytes(statement, column));
}

bool Query::isNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

int Query::columnCount() const {
    return sqlite3_column_count(statement);
}

QString Query::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(statement, column));
}

std::optional<QDate> Query::date(int column) const {
    if (isNull(column))
        return std::nullopt;
    return QDate::fromString(text(column), Qt::ISODate);
}

Transaction::Transaction(Database &db, BusyWait wait) : db(db) {
    for (;;) {
        try {
            db.query("BEGIN IMMEDIATE").exec();
            return;
        } catch (const StoreError &e) {
            if (wait == BusyWait::Limited || !e.busy())
                throw;
        }
    }
}

Transaction::~Transaction() {
    if (done)
        return;
    try {
        db.query("ROLLBACK").exec();
    } catch (const StoreError &) {
        // The connection already ended the transaction (SQLite rolls back on some errors).
    }
}

void Transaction::commit() {
    db.query("COMMIT").exec();
    done = true;
}
