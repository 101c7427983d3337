// Rows written in bulk, a table at a time or interleaved, without SQL text per row: the seam
// between what a generated clinic network holds and how an engine loads it fastest (prepared
// inserts in one transaction on SQLite; a COPY stream would do on another engine).
#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <string_view>

// One value of a row: NULL, a whole number, or UTF-8 text that need only live until row() returns.
struct BulkValue {
    enum class Kind { Null, Integer, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    std::string_view text;

    BulkValue() = default;
    BulkValue(qint64 value) : kind(Kind::Integer), integer(value) {}
    BulkValue(int value) : kind(Kind::Integer), integer(value) {}
    BulkValue(std::string_view value) : kind(Kind::Text), text(value) {}
    BulkValue(const char *value) : kind(Kind::Text), text(value) {}
};

// Rows of different tables come interleaved, a patient at a time, and a row may come before the row
// it refers to (a patient's entries before his profile): a writer checks references when it
// commits, and one that streams a table at a time (COPY) keeps each table's rows apart until then.
class BulkWriter {
public:
    virtual ~BulkWriter() = default;
    // Announces a table and the columns its rows give, in order; the number row() takes.
    virtual int table(const char *name, std::initializer_list<const char *> columns) = 0;
    // One row of an announced table, a value for each column. Throws StoreError.
    virtual void row(int table, std::initializer_list<BulkValue> values) = 0;
    // Every row written becomes durable at once; none is kept when commit() never ran.
    virtual void commit() = 0;
};
