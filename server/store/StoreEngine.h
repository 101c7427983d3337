// What the store asks of a database engine: prepared statements with numbered parameters,
// transactions, the schema's version number and the few settings that differ between engines.
// Database and Query are the store's face; an engine (SQLite, PostgreSQL) stands behind them.
#pragma once

#include "Database.h"

#include <QByteArray>
#include <QString>

class StoreStatement {
public:
    virtual ~StoreStatement() = default;
    // The statement as the store wrote it, which keys the connection's cache.
    virtual const QByteArray &sql() const = 0;
    virtual void bindInteger(int index, qint64 value) = 0;
    virtual void bindText(int index, const QByteArray &utf8) = 0;
    virtual void bindBlob(int index, const QByteArray &blob) = 0;
    virtual void bindNull(int index) = 0;
    virtual bool writesRows() const = 0;
    virtual bool step() = 0;
    // Back to before the first step, with no values bound.
    virtual void reset() = 0;
    virtual qint64 integer(int column) const = 0;
    virtual QByteArray text(int column) const = 0;
    virtual QByteArray blob(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
};

class StoreConnection {
public:
    virtual ~StoreConnection() = default;
    virtual Engine engine() const = 0;
    virtual StoreStatement *prepare(const QByteArray &sql) = 0;
    virtual void execScript(const char *sql) = 0;
    virtual bool inTransaction() const = 0;
    // Opens a transaction that writes: one writer at a time on either engine, as the filings were
    // written for. Throws a busy StoreError when another writer kept it past the wait.
    virtual void begin(Transaction::BusyWait wait, Transaction::Writers writers) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    virtual void setSizeLimit(qint64 bytes) = 0;
    virtual void deferForeignKeys() = 0;
    // Connects again when the connection was lost and no transaction was open on it; true when it
    // did. A transaction open when it was lost fails whole: the database rolled it back.
    virtual bool reconnect() = 0;
};
