// A thin owner of one SQLite connection: cached prepared statements, transactions, and errors
// raised as StoreError. Every value from outside reaches SQL only as a bound parameter, and every
// write runs inside a transaction its caller opened.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string &what, int sqliteCode = 0)
        : std::runtime_error(what), sqliteCode(sqliteCode) {}
    // SQLite's own words for what failed ("database is locked"), which quote nothing stored or
    // sent; empty for the store's own refusals.
    QString category() const;
    // Another connection holds the write lock.
    bool busy() const;
    // The database cannot grow: the disk is full, or the store has reached its size limit.
    bool full() const;

private:
    int sqliteCode;
};

class Database;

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
    Query(Database &db, sqlite3_stmt *statement);
    void check(int rc) const;

    Database *db;
    sqlite3_stmt *statement;
};

class Database {
public:
    // Opens (or, with create, makes) the file; WAL journal, foreign keys on, a busy wait.
    Database(const QString &path, bool create);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Query query(const char *sql);
    // Runs fixed statements of this program (schema changes); never text from outside.
    void execScript(const char *sql);
    qint64 lastInsertId() const;
    int userVersion();
    // The most the database may grow to; it never shrinks below its size now.
    void setSizeLimit(qint64 bytes);

    [[noreturn]] void fail(const QString &what) const;

private:
    friend class Query;
    void release(sqlite3_stmt *statement);

    sqlite3 *handle = nullptr;
    QHash<QByteArray, sqlite3_stmt *> cache;
};

// BEGIN IMMEDIATE on construction; rolls back unless commit() ran, so a filing is all or nothing.
// Another connection's transaction is waited for a while (the connection's busy wait), and then
// the start fails; one that must never fail for that (signing on, whose rows take no time)
// waits as long as it lasts.
// The one who starts the work opens it (the dispatcher for a filing call, the command line for its
// commands); store methods only write inside it, and a second one inside the first is an error.
class Transaction {
public:
    enum class BusyWait { Limited, UntilFree };
    explicit Transaction(Database &db, BusyWait wait = BusyWait::Limited);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &db;
    bool done = false;
};
