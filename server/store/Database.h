// A thin owner of one connection to the store's database, SQLite or PostgreSQL: cached prepared
// statements, transactions, and errors raised as StoreError. Every value from outside reaches SQL
// only as a bound parameter, and every write runs inside a transaction its caller opened. SQL is
// written once, with ?N parameters, in what the two engines agree on; where they differ the
// caller picks one text per engine (pick()).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

#include <memory>

enum class Engine { SQLite, PostgreSQL };

class StoreError : public std::runtime_error {
public:
    enum class Cause { Other, Busy, Full };
    explicit StoreError(const std::string &what, Cause cause = Cause::Other, const QString &category = {})
        : std::runtime_error(what), cause(cause), words(category) {}
    // The engine's own words for what failed ("database is locked"), which quote nothing stored
    // or sent; empty for the store's own refusals.
    QString category() const { return words; }
    // Another connection holds the write lock.
    bool busy() const { return cause == Cause::Busy; }
    // The database cannot grow: the disk is full, or the store has reached its size limit.
    bool full() const { return cause == Cause::Full; }

private:
    Cause cause;
    QString words;
};

class Database;
class StoreConnection;
class StoreStatement;

// One run of a prepared statement. Parameters are numbered from 1, columns from 0. The statement
// goes back to the connection's cache, reset, when the query ends.
class Query {
public:
    Query(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    Query &bind(int index, qint64 value);
    Query &bind(int index, int value) { return bind(index, qint64(value)); }
    Query &bind(int index, const QString &value);
    Query &bind(int index, const char *value) { return bind(index, QString::fromUtf8(value)); }
    Query &bind(int index, const QByteArray &blob);
    Query &bind(int index, std::nullopt_t);
    Query &bind(int index, const std::optional<QString> &value);
    // Dates are kept as ISO text; no date is NULL.
    Query &bind(int index, const std::optional<QDate> &date);

    // Steps to the next row; false when there is none. A statement that writes throws StoreError
    // unless a transaction is open, so no write can escape the caller's all-or-nothing.
    bool next();
    // Runs a statement that returns no rows.
    void exec();

    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;
    std::optional<QDate> date(int column) const;
    // The columns of the row, for copying a row whole without naming them.
    int columnCount() const;
    QString columnName(int column) const;

private:
    friend class Database;
    Query(Database &db, StoreStatement *statement);

    Database *db;
    StoreStatement *statement;
};

class Database {
public:
    // Opens a connection to the database at location: a PostgreSQL connection string
    // (postgresql://... or key=value words) or else a SQLite file, which create may make. SQLite
    // runs with a WAL journal, foreign keys on and a busy wait.
    Database(const QString &location, bool create);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static bool isPostgreSQL(const QString &location);
    Engine engine() const;
    // The one of two texts that is written for this connection's engine.
    const char *pick(const char *sqlite, const char *postgresql) const {
        return engine() == Engine::SQLite ? sqlite : postgresql;
    }

    Query query(const char *sql);
    // Runs fixed statements of this program (schema changes); never text from outside.
    void execScript(const char *sql);
    // The last schema step the database ran; 0 for a new one.
    int schemaVersion();
    void setSchemaVersion(int version);
    // The most the database may grow to; it never shrinks below its size now. PostgreSQL leaves
    // the size to the site's own administration, and refuses.
    void setSizeLimit(qint64 bytes);
    // Foreign keys are checked when the transaction ends instead of at each statement.
    void deferForeignKeys();
    // Connects again to a PostgreSQL database whose connection was lost (a statement does so
    // itself too); true when it did. Never within a transaction.
    bool reconnect();

private:
    friend class Query;
    friend class Transaction;
    void release(StoreStatement *statement);

    std::unique_ptr<StoreConnection> connection;
    QHash<QByteArray, StoreStatement *> cache;
};

// Opens a writing transaction on construction (SQLite's BEGIN IMMEDIATE; on PostgreSQL a
// transaction that first takes the database's one writer lock, so filings run one after another
// there too, as the store's read-then-write steps expect); rolls back unless commit() ran, so a
// filing is all or nothing. Another connection's transaction is waited for a while, and then
// the start fails; one that must never fail for that (signing on, whose rows take no time)
// waits as long as it lasts.
// The one who starts the work opens it (the dispatcher for a filing call, the command line for its
// commands); store methods only write inside it, and a second one inside the first is an error.
class Transaction {
public:
    enum class BusyWait { Limited, UntilFree };
    // RowByRow: on PostgreSQL, a transaction that takes no writer lock, for the tables shared by
    // the server processes whose every step is one statement sound on its own (record locks,
    // sign-on failures), so that it runs beside a filing; SQLite has one writer at a time anyway.
    enum class Writers { OneAtATime, RowByRow };
    explicit Transaction(Database &db, BusyWait wait = BusyWait::Limited,
                         Writers writers = Writers::OneAtATime);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &db;
    bool done = false;
};
