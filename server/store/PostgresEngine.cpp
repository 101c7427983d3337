/*
 * Runs the store's SQL on a PostgreSQL server through libpq. PostgresConnection holds the session,
 * rewrites SQL through SqlDialect and hands out PostgresStatement objects, each prepared on the
 * server under its own name. A statement is sent at its first step(), and later steps walk through
 * the rows already received. A lost connection is opened again outside a transaction, and
 * statements then prepare themselves anew; inside a transaction the loss is an error, because the
 * earlier writes are gone. Failures come out as StoreError, sorted by cause.
 */
#include "PostgresEngine.h"

#include "SqlDialect.h"

#include <libpq-fe.h>

#include <vector>

namespace {

// Every server process of a site writes through this one lock, taken by each writing
// transaction and let go when it ends, so that filings never interleave (the store reads and
// then writes, as it does on SQLite, where there is one writer at a time).
constexpr qint64 writerLock = 0x414e5449434f4147; // "ANTICOAG"

// The wait for another writer, as on SQLite.
const char *const limitedWait = "SET LOCAL lock_timeout = '5s'";
// Zero switches the timeout off, overriding any the server sets by default.
const char *const waitUntilFree = "SET LOCAL lock_timeout = 0";

// Frees a result on every way out of a function, including when check() throws.
struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The engine's words by the class of what failed, which quote nothing stored or sent (its own
// messages may quote a value in the way).
StoreError failure(const QString &what, const PGresult *result, PGconn *connection) {
    // Without a result there is no SQLSTATE, and both the text and the test for a lost connection
    // then rely on the connection itself.
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    const QString message =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection)).trimmed();
    StoreError::Cause cause = StoreError::Cause::Other;
    QString category = QStringLiteral("PostgreSQL error");
    // A lock wait that ran out, a deadlock and a serialization failure. They all come from other
    // sessions' work and may pass when tried again, so they share one cause. The first is what
    // limitedWait leads to in begin().
    if (code == "55P03" || code == "40P01" || code == "40001") {
        cause = StoreError::Cause::Busy;
        category = QStringLiteral("database is locked");
    } else if (code.startsWith("53") || code == "54000") {
        cause = StoreError::Cause::Full;
        category = QStringLiteral("database or disk is full");
    } else if (code.startsWith("23")) {
        category = QStringLiteral("constraint failed");
    } else if (code.startsWith("08") || (!result && PQstatus(connection) != CONNECTION_OK)) {
        category = QStringLiteral("connection to the database lost");
    }
    return StoreError(QStringLiteral("%1: %2").arg(what, message).toStdString(), cause, category);
}

// Compares without regard to case and wants the word to end there, so "INSERT(" matches "INSERT"
// and "INSERTED" does not.
bool startsWithWord(const QByteArray &sql, const char *word) {
    const QByteArray trimmed = sql.trimmed();
    const qsizetype length = qstrlen(word);
    return qstrnicmp(trimmed.constData(), word, length) == 0 &&
           (trimmed.size() == length || !QChar::isLetterOrNumber(uchar(trimmed[length])));
}

// Refers to the connection without owning it, so the connection has to outlive its statements. The
// converted SQL is kept beside the original in order to prepare it again after a reconnection.
class PostgresStatement : public StoreStatement {
public:
    PostgresStatement(PostgresConnection &connection, const QByteArray &sql, QByteArray name,
                      QByteArray converted, int parameters)
        : connection(connection), text_(sql), name(std::move(name)), converted(std::move(converted)),
          preparedIn(connection.generation()), values(size_t(parameters)), nulls(size_t(parameters), true),
          formats(size_t(parameters), 0) {
        writes = false;
        for (const char *word : {"INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "TRUNCATE"})
            writes = writes || startsWithWord(sql, word);
    }
    // Frees the name on the server. With the connection lost there is nothing to free, as prepared
    // statements end with their session.
    ~PostgresStatement() override {
        if (PQstatus(connection.handle()) == CONNECTION_OK && !PQisBusy(connection.handle()))
            PQclear(PQexec(connection.handle(), ("DEALLOCATE " + name).constData()));
    }

    const QByteArray &sql() const override { return text_; }
    void bindInteger(int index, qint64 value) override { set(index, QByteArray::number(value), 0); }
    void bindText(int index, const QByteArray &utf8) override { set(index, utf8, 0); }
    void bindBlob(int index, const QByteArray &blob) override { set(index, blob, 1); }
    void bindNull(int index) override {
        if (slot(index)) {
            nulls[size_t(index - 1)] = true;
            values[size_t(index - 1)].clear();
        }
    }
    bool writesRows() const override { return writes; }

    // Returns true while there is a row to read. A command without rows gives false at once,
    // having run. Until reset() is called, further steps do not send it again.
    bool step() override {
        if (!result) {
            connection.reconnect();
            // A new session knows none of the old names, so the statement is prepared again under
            // the same one before it is run.
            if (preparedIn != connection.generation()) {
                connection.prepareNamed(name, converted);
                preparedIn = connection.generation();
            }
            std::vector<const char *> pointers(values.size());
            std::vector<int> lengths(values.size());
            for (size_t i = 0; i < values.size(); ++i) {
                // A null pointer means SQL NULL, while an empty value still has a pointer to an
                // empty string; nulls is what keeps the two apart.
                pointers[i] = nulls[i] ? nullptr : values[i].constData();
                lengths[i] = int(values[i].size());
            }
            // The final 0 asks for results as text, which is why integer() parses digits and
            // blob() undoes an escape. Parameters go by their own format: 0 for text, 1 for the
            // raw bytes of a blob.
            result.reset(PQexecPrepared(connection.handle(), name.constData(), int(values.size()),
                                        pointers.data(), lengths.data(), formats.data(), 0));
            const ExecStatusType status = PQresultStatus(result.get());
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                const StoreError error =
                    failure(QStringLiteral("running a statement"), result.get(), connection.handle());
                // Dropped once the error has been built from it, so that the next step() runs the
                // statement again instead of reading a failed result.
                result.reset();
                throw error;
            }
            row = -1;
        }
        return ++row < PQntuples(result.get());
    }
    // Parameters go back to NULL as well, so values have to be bound again before the next run.
    void reset() override {
        result.reset();
        std::fill(nulls.begin(), nulls.end(), true);
        std::fill(formats.begin(), formats.end(), 0);
        for (QByteArray &value : values)
            value.clear();
    }

    // A truth value counts as a number, as it does in SQLite.
    qint64 integer(int column) const override {
        // PostgreSQL writes truth values as "t" and "f". Text that is no number, and the empty
        // text of a NULL, come out as 0.
        const char *value = PQgetvalue(result.get(), row, column);
        if (value[0] == 't' && value[1] == 0)
            return 1;
        if (value[0] == 'f' && value[1] == 0)
            return 0;
        return QByteArray(value).toLongLong();
    }
    QByteArray text(int column) const override {
        return QByteArray(PQgetvalue(result.get(), row, column), PQgetlength(result.get(), row, column));
    }
    QByteArray blob(int column) const override {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(
            reinterpret_cast<const unsigned char *>(PQgetvalue(result.get(), row, column)), &length);
        const QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return out;
    }
    bool isNull(int column) const override { return PQgetisnull(result.get(), row, column); }
    int columnCount() const override { return result ? PQnfields(result.get()) : 0; }
    QString columnName(int column) const override { return QString::fromUtf8(PQfname(result.get(), column)); }

private:
    // Parameters count from 1, the vectors from 0.
    bool slot(int index) const { return index >= 1 && size_t(index) <= values.size(); }
    void set(int index, const QByteArray &value, int format) {
        if (!slot(index))
            throw StoreError(QStringLiteral("binding a value: the statement has no parameter %1")
                                 .arg(index)
                                 .toStdString());
        values[size_t(index - 1)] = value;
        nulls[size_t(index - 1)] = false;
        formats[size_t(index - 1)] = format;
    }

    PostgresConnection &connection;
    QByteArray text_, name, converted;
    int preparedIn;
    bool writes;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
    std::vector<int> formats;
    Result result;
    int row = -1;
};

void ignoreNotice(void *, const char *) {}

} // namespace

PostgresConnection::PostgresConnection(const QString &connectionString) {
    connection = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq's message names the server and the user, never the password.
        const QString reason = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here.
        PQfinish(connection);
        connection = nullptr;
        throw StoreError(
            QStringLiteral("cannot connect to the PostgreSQL database: %1").arg(reason).toStdString());
    }
    setUp();
}

// These settings belong to the session and are made again after each reconnection. That is also
// why run() does not call reconnect() itself: the two would call each other.
void PostgresConnection::setUp() {
    PQsetNoticeProcessor(connection, ignoreNotice, nullptr);
    PQsetClientEncoding(connection, "UTF8");
    run("SET client_min_messages = warning");
}

// Returns whether a new session was opened. libpq's status changes only once a command has met the
// failure, so that command still fails and the next one connects again.
bool PostgresConnection::reconnect() {
    if (PQstatus(connection) == CONNECTION_OK)
        return false;
    // Going on in a new session would let the rest of a transaction be stored without its
    // beginning.
    if (transactionOpen)
        throw StoreError("the connection to the PostgreSQL database was lost in a transaction",
                         StoreError::Cause::Other, QStringLiteral("connection to the database lost"));
    PQreset(connection);
    if (PQstatus(connection) != CONNECTION_OK)
        throw failure(QStringLiteral("connecting to the PostgreSQL database again"), nullptr, connection);
    ++connections;
    setUp();
    return true;
}

PostgresConnection::~PostgresConnection() {
    PQfinish(connection);
}

bool PostgresConnection::isConnectionString(const QString &location) {
    if (location.startsWith(QLatin1String("postgresql://")) ||
        location.startsWith(QLatin1String("postgres://")))
        return true;
    if (!location.contains(u'='))
        return false;
    // An equals sign alone is not enough, as a file name may contain one: "host=db dbname=notes"
    // parses, while "/srv/a=b.db" fails on an unknown keyword and is taken as a file.
    PQconninfoOption *options = PQconninfoParse(location.toUtf8().constData(), nullptr);
    PQconninfoFree(options);
    return options != nullptr;
}

void PostgresConnection::check(pg_result *result, const QString &what) const {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw failure(what, result, connection);
}

// The counter gives each statement a name not used before on this object, so preparing again after
// a reconnection cannot clash.
StoreStatement *PostgresConnection::prepare(const QByteArray &sql) {
    int parameters = 0;
    const QByteArray text = SqlDialect::postgresParameters(sql, &parameters);
    const QByteArray name = "s" + QByteArray::number(++lastStatement);
    reconnect();
    prepareNamed(name, text);
    return new PostgresStatement(*this, sql, name, text, parameters);
}

void PostgresConnection::prepareNamed(const QByteArray &name, const QByteArray &text) {
    // No parameter types are given, so the server infers them from the SQL, which lets numbers be
    // bound as text.
    const Result result(PQprepare(connection, name.constData(), text.constData(), 0, nullptr));
    check(result.get(), QStringLiteral("preparing a statement"));
}

void PostgresConnection::run(const char *sql) {
    const Result result(PQexec(connection, sql));
    check(result.get(), QStringLiteral("running a statement"));
}

void PostgresConnection::execScript(const char *sql) {
    // An empty query has a status of its own that check() would reject.
    if (QByteArray(sql).trimmed().isEmpty())
        return;
    reconnect();
    const Result result(PQexec(connection, SqlDialect::postgresSchema(QByteArray(sql)).constData()));
    check(result.get(), QStringLiteral("running the schema"));
}

// Kept here rather than asked of libpq, whose answer is unknown once the connection is lost: a
// write then counts as inside the transaction it was lost in, and fails with it.
bool PostgresConnection::inTransaction() const {
    return transactionOpen;
}

// Opens a transaction and, unless the caller writes row by row, waits for the writer lock. A
// limited wait that runs out throws with the Busy cause and leaves no transaction open.
void PostgresConnection::begin(Transaction::BusyWait wait, Transaction::Writers writers) {
    reconnect();
    run("BEGIN");
    transactionOpen = true;
    if (writers == Transaction::Writers::RowByRow)
        return;
    try {
        // SET LOCAL ends with the transaction and must come before the lock request it is meant to
        // limit. It holds for later lock waits in the same transaction too.
        run(wait == Transaction::BusyWait::Limited ? limitedWait : waitUntilFree);
        const QByteArray lock = "SELECT pg_advisory_xact_lock(" + QByteArray::number(writerLock) + ")";
        run(lock.constData());
    } catch (const StoreError &) {
        rollback();
        throw;
    }
}

void PostgresConnection::commit() {
    // The transaction ends here whatever COMMIT answers: a failed one is rolled back.
    transactionOpen = false;
    run("COMMIT");
}

// Does not throw, so it can be used while another error is being handled. On a lost connection the
// server drops the transaction by itself, and clearing the flag lets reconnect() work again.
void PostgresConnection::rollback() {
    transactionOpen = false;
    if (PQstatus(connection) == CONNECTION_OK)
        PQclear(PQexec(connection, "ROLLBACK"));
}

int PostgresConnection::schemaVersion() {
    // to_regclass gives NULL for a missing table where a plain query would fail, and a failed
    // query would spoil a transaction already open. No table, like an empty one, means version 0.
    const Result table(PQexec(connection, "SELECT to_regclass('store_schema') IS NOT NULL"));
    check(table.get(), QStringLiteral("reading the schema version"));
    if (PQgetvalue(table.get(), 0, 0)[0] != 't')
        return 0;
    const Result result(PQexec(connection, "SELECT max(version) FROM store_schema"));
    check(result.get(), QStringLiteral("reading the schema version"));
    return PQgetisnull(result.get(), 0, 0) ? 0 : QByteArray(PQgetvalue(result.get(), 0, 0)).toInt();
}

// Sent as one string, the three statements take effect together or not at all, so no other session
// sees the table without its row.
void PostgresConnection::setSchemaVersion(int version) {
    // The number is this program's own.
    const QByteArray sql = "CREATE TABLE IF NOT EXISTS store_schema (version INTEGER NOT NULL); "
                           "DELETE FROM store_schema; INSERT INTO store_schema (version) VALUES (" +
                           QByteArray::number(version) + ")";
    run(sql.constData());
}

void PostgresConnection::setSizeLimit(qint64) {
    throw StoreError("a PostgreSQL database grows as its server's administration allows; the size "
                     "limit is for a SQLite file");
}

void PostgresConnection::deferForeignKeys() {
    // Lasts until the current transaction ends and reaches only constraints declared deferrable,
    // so it belongs after begin().
    run("SET CONSTRAINTS ALL DEFERRED");
}
