#include "SqliteBulkWriter.h"

#include "store/Database.h"

#include <sqlite3.h>

#include <string>

SqliteBulkWriter::SqliteBulkWriter(const QString &path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string reason = handle ? sqlite3_errmsg(handle) : "out of memory";
        sqlite3_close(handle);
        handle = nullptr;
        throw StoreError("cannot open " + path.toStdString() + " for loading: " + reason);
    }
    // Nothing else reads the file while it loads and a failed load removes it, so nothing is
    // gained by syncing each page; the journal keeps the load all or nothing.
    run("PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; PRAGMA synchronous = OFF; "
        "PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY;");
    run("BEGIN IMMEDIATE");
    open = true;
    // A patient's rows come in whatever order the writer makes them; the references are checked
    // whole at the commit, which fails the load when any is left dangling.
    run("PRAGMA defer_foreign_keys = ON");
}

SqliteBulkWriter::~SqliteBulkWriter() {
    for (sqlite3_stmt *insert : inserts)
        sqlite3_finalize(insert);
    if (open)
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
}

void SqliteBulkWriter::fail(const char *what) const {
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(handle), sqlite3_extended_errcode(handle));
}

void SqliteBulkWriter::run(const char *sql) {
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("loading the database");
}

int SqliteBulkWriter::table(const char *name, std::initializer_list<const char *> columns) {
    std::string sql = std::string("INSERT INTO ") + name + " (";
    std::string values;
    int n = 0;
    for (const char *column : columns) {
        sql += (n ? ", " : "") + std::string(column);
        values += (n ? ", ?" : "?") + std::to_string(n + 1);
        ++n;
    }
    sql += ") VALUES (" + values + ")";
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v3(handle, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr) != SQLITE_OK)
        fail("preparing a bulk insert");
    inserts.push_back(insert);
    columnCounts.push_back(n);
    return int(inserts.size()) - 1;
}

void SqliteBulkWriter::row(int table, std::initializer_list<BulkValue> values) {
    sqlite3_stmt *insert = inserts.at(size_t(table));
    if (int(values.size()) != columnCounts[size_t(table)])
        throw StoreError("a bulk row with the wrong number of values");
    int index = 0;
    for (const BulkValue &value : values) {
        ++index;
        int rc = SQLITE_OK;
        switch (value.kind) {
        case BulkValue::Kind::Null:
            rc = sqlite3_bind_null(insert, index);
            break;
        case BulkValue::Kind::Integer:
            rc = sqlite3_bind_int64(insert, index, value.integer);
            break;
        case BulkValue::Kind::Text:
            // The text outlives the step below, so SQLite need not copy it.
            rc = sqlite3_bind_text(insert, index, value.text.data(), int(value.text.size()), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            fail("binding a bulk value");
    }
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (rc != SQLITE_DONE)
        fail("writing a bulk row");
}

void SqliteBulkWriter::commit() {
    run("COMMIT");
    open = false;
    run("PRAGMA journal_mode = WAL");
}
