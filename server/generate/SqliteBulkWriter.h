// The bulk writer of a new SQLite database: a connection of its own to the file, one transaction
// over every row, and one prepared insert per table bound afresh for each row. The file must have
// no other connection open while it loads, since the load runs on a rollback journal (for a new
// file that journals next to nothing) and the file returns to its write-ahead log afterwards.
#pragma once

#include "BulkWriter.h"

#include <QString>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteBulkWriter final : public BulkWriter {
public:
    explicit SqliteBulkWriter(const QString &path);
    ~SqliteBulkWriter() override;
    SqliteBulkWriter(const SqliteBulkWriter &) = delete;
    SqliteBulkWriter &operator=(const SqliteBulkWriter &) = delete;

    int table(const char *name, std::initializer_list<const char *> columns) override;
    void row(int table, std::initializer_list<BulkValue> values) override;
    void commit() override;

private:
    [[noreturn]] void fail(const char *what) const;
    void run(const char *sql);

    sqlite3 *handle = nullptr;
    std::vector<sqlite3_stmt *> inserts;
    std::vector<int> columnCounts;
    bool open = false;
};
