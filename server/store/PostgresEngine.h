// The engine for a site's own database server: one libpq connection to PostgreSQL, whose
// statements are prepared on the server once per connection and run with their values apart.
#pragma once

#include "StoreEngine.h"

struct pg_conn;
struct pg_result;

class PostgresConnection : public StoreConnection {
public:
    explicit PostgresConnection(const QString &connectionString);
    ~PostgresConnection() override;

    // A URI (postgresql://...) or words libpq reads as its own (host=... dbname=...), so that a
    // file named with an equals sign stays a file.
    static bool isConnectionString(const QString &location);

    Engine engine() const override { return Engine::PostgreSQL; }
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
    bool reconnect() override;

    pg_conn *handle() const { return connection; }
    // Counts the connections made, so a statement prepared on an earlier one is prepared again.
    int generation() const { return connections; }
    // Prepares the statement of this name on the connection; throws StoreError.
    void prepareNamed(const QByteArray &name, const QByteArray &text);

private:
    // Throws for a result that is not what a statement that ran well gives.
    void check(pg_result *result, const QString &what) const;
    void run(const char *sql);
    void setUp();

    pg_conn *connection = nullptr;
    int lastStatement = 0;
    int connections = 1;
    bool transactionOpen = false;
};
