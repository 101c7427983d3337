// The bulk writer of a new PostgreSQL store, as init made it: one connection and one transaction
// over every row, each table's rows gathered apart as COPY text and sent a large batch at a time
// (one COPY statement each), so rows of different tables may come interleaved and in any order.
// For the load the tables' foreign keys and secondary indexes are set aside and made again at the
// commit, which checks every reference in one pass per key (far faster than a deferred check per
// row) and builds each index whole; the triggers that number keys are set aside too, the writer
// numbering the rows itself from where the table stood, as SQLite does, and the sequences are set
// past the numbers loaded before the commit. The tables are vacuumed and analyzed once the load is
// durable.
#pragma once

#include "BulkWriter.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct pg_conn;

class PostgresBulkWriter final : public BulkWriter {
public:
    explicit PostgresBulkWriter(const QString &connectionString);
    ~PostgresBulkWriter() override;
    PostgresBulkWriter(const PostgresBulkWriter &) = delete;
    PostgresBulkWriter &operator=(const PostgresBulkWriter &) = delete;

    int table(const char *name, std::initializer_list<const char *> columns) override;
    void row(int table, std::initializer_list<BulkValue> values) override;
    void commit() override;

private:
    struct Table {
        QString name;
        std::string copy; // the COPY statement
        int columns = 0;
        // The numbered key the rows leave out, filled in here; empty when they give it or there
        // is none.
        QString ownKey;
        qint64 nextKey = 0;
        QString keyColumn, keySequence;
        std::string rows;
    };

    void run(const QString &sql);
    QStringList values(const QString &sql);
    void send(Table &table);

    pg_conn *connection = nullptr;
    std::vector<Table> tables;
    QStringList restore; // the keys and indexes to make again, in order
    bool open = false;
};
