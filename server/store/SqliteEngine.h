// The embedded engine: one SQLite file, WAL journal, foreign keys on, a busy wait for writers.
#pragma once

#include "StoreEngine.h"

struct sqlite3;

// The connection's last failure as a StoreError, with what was being done.
[[noreturn]] void throwSqliteError(sqlite3 *handle, const QString &what);

class SqliteConnection : public StoreConnection {
public:
    SqliteConnection(const QString &path, bool create);
    ~SqliteConnection() override;

    Engine engine() const override { return Engine::SQLite; }
    StoreStatement *prepare(const QByteArray &sql) override;
    void execScript(const char *sql) override;
    bool inTransaction() const override;
    void begin(Transaction::BusyWait wait, Transaction::Writers writers) override;
    void commit() override;
    void rollback() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    void setSizeLimit(qint64 bytes) override;
    void deferForeignKeys() override;
    bool reconnect() override { return false; }

    [[noreturn]] void fail(const QString &what) const;

private:
    void run(const char *sql);
    qint64 number(const char *sql);

    sqlite3 *handle = nullptr;
};
