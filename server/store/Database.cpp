/*
 * Runs the store's SQL on either engine through the StoreConnection chosen when the Database is
 * made. Database::query lends a prepared statement to a Query, which binds and steps it and gives
 * it back for reuse when destroyed. A Query must therefore end before its Database does.
 * Transaction brackets the writes, and Query::next refuses a write when none is open.
 */
#include "Database.h"

#include "PostgresEngine.h"
#include "SqliteEngine.h"
#include "StoreEngine.h"

// The location alone picks the engine; create reaches only the SQLite connection. Both branches
// name the base pointer type because the conditional needs one common type.
Database::Database(const QString &location, bool create)
    : connection(isPostgreSQL(location)
                     ? std::unique_ptr<StoreConnection>(new PostgresConnection(location))
                     : std::unique_ptr<StoreConnection>(new SqliteConnection(location, create))) {}

// The cached statements go here, in the destructor's body, while the connection they were prepared
// on still exists; members are destroyed after it.
Database::~Database() {
    for (StoreStatement *statement : std::as_const(cache))
        delete statement;
}

bool Database::isPostgreSQL(const QString &location) {
    return PostgresConnection::isConnectionString(location);
}

Engine Database::engine() const {
    return connection->engine();
}

Query Database::query(const char *sql) {
    // A statement in use is out of the cache, so a query nested in another over the same SQL
    // simply prepares a second copy.
    if (StoreStatement *statement = cache.take(QByteArray(sql)))
        return Query(*this, statement);
    return Query(*this, connection->prepare(QByteArray(sql)));
}

// The reset comes first so that a cached statement holds no run open. When two copies of one SQL
// text were in use, the first to end is cached and the second, finding its place taken, is
// deleted.
void Database::release(StoreStatement *statement) {
    statement->reset();
    if (cache.contains(statement->sql()))
        delete statement;
    else
        cache.insert(statement->sql(), statement);
}

void Database::execScript(const char *sql) {
    connection->execScript(sql);
}

int Database::schemaVersion() {
    return connection->schemaVersion();
}

void Database::setSchemaVersion(int version) {
    connection->setSchemaVersion(version);
}

void Database::setSizeLimit(qint64 bytes) {
    connection->setSizeLimit(bytes);
}

bool Database::reconnect() {
    return connection->reconnect();
}

void Database::deferForeignKeys() {
    connection->deferForeignKeys();
}

Query::Query(Database &db, StoreStatement *statement) : db(&db), statement(statement) {}

// Clearing the source's pointer keeps its destructor from releasing the same statement a second
// time.
Query::Query(Query &&other) noexcept : db(other.db), statement(other.statement) {
    other.statement = nullptr;
}

Query::~Query() {
    if (statement)
        db->release(statement);
}

Query &Query::bind(int index, qint64 value) {
    statement->bindInteger(index, value);
    return *this;
}

Query &Query::bind(int index, const QString &value) {
    statement->bindText(index, value.toUtf8());
    return *this;
}

Query &Query::bind(int index, const QByteArray &blob) {
    statement->bindBlob(index, blob);
    return *this;
}

Query &Query::bind(int index, std::nullopt_t) {
    statement->bindNull(index);
    return *this;
}

Query &Query::bind(int index, const std::optional<QString> &value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
}

// An optional that holds an invalid QDate is not the same as no date: it goes on as empty text,
// not as NULL.
Query &Query::bind(int index, const std::optional<QDate> &date) {
    return date ? bind(index, date->toString(Qt::ISODate)) : bind(index, std::nullopt);
}

// The check comes before the step, so a refused write has changed nothing.
bool Query::next() {
    if (!db->connection->inTransaction() && statement->writesRows())
        throw StoreError("a store write outside a transaction");
    return statement->step();
}

// Steps to the end, so rows a statement does return are passed over and lost; use next() to read a
// RETURNING value.
void Query::exec() {
    while (next()) {
    }
}

qint64 Query::integer(int column) const {
    return statement->integer(column);
}

QString Query::text(int column) const {
    return QString::fromUtf8(statement->text(column));
}

QByteArray Query::blob(int column) const {
    return statement->blob(column);
}

bool Query::isNull(int column) const {
    return statement->isNull(column);
}

int Query::columnCount() const {
    return statement->columnCount();
}

QString Query::columnName(int column) const {
    return statement->columnName(column);
}

// Text that is not an ISO date, such as 2024-02-30, gives an optional holding an invalid QDate;
// only NULL gives nullopt.
std::optional<QDate> Query::date(int column) const {
    if (isNull(column))
        return std::nullopt;
    return QDate::fromString(text(column), Qt::ISODate);
}

// If begin throws, the object was never constructed and its destructor does not run, so no
// rollback follows a start that failed.
Transaction::Transaction(Database &db, BusyWait wait, Writers writers) : db(db) {
    db.connection->begin(wait, writers);
}

// The StoreError is caught because an exception that leaves a destructor ends the program.
Transaction::~Transaction() {
    if (done)
        return;
    try {
        db.connection->rollback();
    } catch (const StoreError &) {
        // The connection already ended the transaction (SQLite rolls back on some errors).
    }
}

// Set only after the commit went through: one that throws leaves done false, and the destructor
// then rolls back.
void Transaction::commit() {
    db.connection->commit();
    done = true;
}
