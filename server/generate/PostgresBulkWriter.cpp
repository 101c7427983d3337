/*
 * Loads rows into PostgreSQL through libpq's COPY, inside one transaction. Registering a table
 * reads its numbered key, foreign keys and other indexes from the catalog, takes them out of the
 * way and queues in a shared list the SQL that puts them back. Rows then gather as text in each
 * table's own buffer, which is sent whenever it grows large. The commit sends what is left, runs
 * the queued SQL, moves the sequences on and commits, so tables must be registered before their
 * rows and the commit comes last.
 */
#include "PostgresBulkWriter.h"

#include "store/Database.h"
#include "store/SqlDialect.h"

#include <libpq-fe.h>

#include <charconv>
#include <memory>

namespace {

// Large enough that the statement costs nothing beside the rows, small enough to stay in memory
// for every table at once.
constexpr size_t BatchBytes = 8u << 20;

struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Escapes the characters that COPY's text format gives a meaning: tab ends a column, newline ends
// a row and backslash starts an escape. A text of \N goes out as \\N and so is not read back as
// null.
void appendCopyText(std::string &out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// The longest qint64, -9223372036854775808, takes 20 characters, so the conversion always fits the
// 24.
void appendNumber(std::string &out, qint64 n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

} // namespace

PostgresBulkWriter::PostgresBulkWriter(const QString &connectionString) {
    connection = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const std::string reason = PQerrorMessage(connection);
        PQfinish(connection);
        connection = nullptr;
        throw StoreError("cannot connect to the PostgreSQL database for loading: " + reason);
    }
    // Row text is sent as raw bytes and results are read as UTF-8, so the session must not depend
    // on the server's default encoding.
    PQsetClientEncoding(connection, "UTF8");
    // Building the indexes again and checking the keys sort millions of rows.
    run(QStringLiteral("SET client_min_messages = warning; SET maintenance_work_mem = '1GB'; "
                       "SET synchronous_commit = off"));
    // PostgreSQL's schema changes are transactional, so a rollback also brings back the
    // constraints, indexes and triggers that table() sets aside.
    run(QStringLiteral("BEGIN"));
    open = true;
}

PostgresBulkWriter::~PostgresBulkWriter() {
    if (open && PQstatus(connection) == CONNECTION_OK)
        PQclear(PQexec(connection, "ROLLBACK"));
    PQfinish(connection);
}

// Accepts rows as well as a plain success, because the setval calls in commit() are SELECTs.
void PostgresBulkWriter::run(const QString &sql) {
    const Result result(PQexec(connection, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("loading the database: " + std::string(PQresultErrorMessage(result.get())));
}

// Flattens the result row by row: a query of two columns gives name, definition, name, definition,
// which is why table() steps through such lists by two.
QStringList PostgresBulkWriter::values(const QString &sql) {
    const Result result(PQexec(connection, sql.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw StoreError("loading the database: " + std::string(PQresultErrorMessage(result.get())));
    QStringList out;
    for (int row = 0; row < PQntuples(result.get()); ++row)
        for (int column = 0; column < PQnfields(result.get()); ++column)
            out << QString::fromUtf8(PQgetvalue(result.get(), row, column));
    return out;
}

// The names come from this program's own code, never from outside, so they stand in the SQL.
int PostgresBulkWriter::table(const char *name, std::initializer_list<const char *> columns) {
    Table t;
    t.name = QString::fromUtf8(name);
    t.columns = int(columns.size());
    QStringList names;
    for (const char *column : columns)
        names << QString::fromUtf8(column);
    const QString literal = u'\'' + t.name + u'\'';
    // A key numbered by a sequence: a column the schema gave one (OWNED BY).
    const QStringList key =
        values(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = %1::regclass AND attnum > 0 "
                              "AND NOT attisdropped AND pg_get_serial_sequence(%1, attname) IS NOT NULL")
                   .arg(literal));
    if (!key.isEmpty()) {
        // The trigger is disabled even when the caller supplies the key; only the numbering below
        // depends on the key being left out.
        t.keyColumn = key.first();
        t.keySequence = SqlDialect::postgresKeySequence(t.name, t.keyColumn);
        run(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER %2")
                .arg(t.name, SqlDialect::postgresKeyTrigger(t.name, t.keyColumn)));
        restore << QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER %2")
                       .arg(t.name, SqlDialect::postgresKeyTrigger(t.name, t.keyColumn));
        if (!names.contains(t.keyColumn)) {
            t.ownKey = t.keyColumn;
            // Numbering carries on from the rows already there: a highest key of 41 gives 42, an
            // empty table gives 1.
            t.nextKey =
                values(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2").arg(t.keyColumn, t.name))
                    .first()
                    .toLongLong();
            // The key goes first because row() writes it before the caller's values. The expected
            // column count stays what the caller gave, so two columns given still means two values
            // per row, though COPY lists three.
            names.prepend(t.ownKey);
        }
    }
    // Its references to other tables and its indexes that no key of its own needs, with what
    // makes them again.
    const QStringList references =
        values(QStringLiteral("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = "
                              "%1::regclass AND contype = 'f' ORDER BY conname")
                   .arg(literal));
    for (qsizetype i = 0; i + 1 < references.size(); i += 2) {
        run(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(t.name, references[i]));
        restore << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                       .arg(t.name, references[i], references[i + 1]);
    }
    // Indexes that back a constraint, such as a primary key, are left in place. The definitions
    // are read before the drop, as they cannot be read after it.
    const QStringList indexes =
        values(QStringLiteral("SELECT indexrelid::regclass::text, pg_get_indexdef(indexrelid) FROM pg_index "
                              "WHERE indrelid = %1::regclass AND NOT EXISTS (SELECT 1 FROM pg_constraint c "
                              "WHERE c.conindid = indexrelid) ORDER BY 1")
                   .arg(literal));
    for (qsizetype i = 0; i + 1 < indexes.size(); i += 2) {
        run(QStringLiteral("DROP INDEX %1").arg(indexes[i]));
        restore.prepend(indexes[i + 1]); // before the keys, which read through them
    }
    t.copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(t.name, names.join(", ")).toStdString();
    tables.push_back(std::move(t));
    return int(tables.size()) - 1;
}

void PostgresBulkWriter::row(int table, std::initializer_list<BulkValue> values) {
    Table &t = tables.at(size_t(table));
    // Checked before anything is appended, so a refused row leaves no partial line in the buffer.
    if (int(values.size()) != t.columns)
        throw StoreError("a bulk row with the wrong number of values");
    std::string &out = t.rows;
    if (!t.ownKey.isEmpty()) {
        appendNumber(out, t.nextKey++);
        out += '\t';
    }
    bool first = true;
    for (const BulkValue &value : values) {
        if (!first)
            out += '\t';
        first = false;
        switch (value.kind) {
        case BulkValue::Kind::Null:
            // Written directly, since appendCopyText would double the backslash and turn the null
            // into text.
            out += "\\N";
            break;
        case BulkValue::Kind::Integer:
            appendNumber(out, value.integer);
            break;
        case BulkValue::Kind::Text:
            appendCopyText(out, value.text);
            break;
        }
    }
    out += '\n';
    // The buffer passes 8388608 bytes by no more than part of one row before it is sent.
    if (out.size() >= BatchBytes)
        send(t);
}

// Starts and finishes a whole COPY in one call, which leaves the connection free for other
// statements and other tables' batches.
void PostgresBulkWriter::send(Table &t) {
    if (t.rows.empty())
        return;
    Result started(PQexec(connection, t.copy.c_str()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw StoreError("loading the database: " + std::string(PQresultErrorMessage(started.get())));
    if (PQputCopyData(connection, t.rows.data(), int(t.rows.size())) != 1 ||
        PQputCopyEnd(connection, nullptr) != 1)
        throw StoreError("loading the database: " + std::string(PQerrorMessage(connection)));
    // The COPY's own result, then none.
    std::string failed;
    // libpq takes no new command until PQgetResult has returned null, so the loop drains every
    // result and keeps the first error to throw afterwards.
    while (PGresult *result = PQgetResult(connection)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && failed.empty())
            failed = PQresultErrorMessage(result);
        PQclear(result);
    }
    if (!failed.empty())
        throw StoreError("loading " + t.name.toStdString() + ": " + failed);
    t.rows.clear();
}

// Every buffer is sent before any key is restored, because a row of one table may refer to a row
// still waiting in another's buffer.
void PostgresBulkWriter::commit() {
    for (Table &t : tables)
        send(t);
    for (const QString &sql : std::as_const(restore))
        run(sql);
    // Past the highest number loaded, so the next filing numbers after it.
    for (const Table &t : tables)
        if (!t.keySequence.isEmpty())
            run(QStringLiteral("SELECT setval('%1', max(%2)) FROM %3 HAVING max(%2) IS NOT NULL")
                    .arg(t.keySequence, t.keyColumn, t.name));
    run(QStringLiteral("COMMIT"));
    // Cleared only once COMMIT has succeeded; until then a throw leaves the destructor to roll
    // back. VACUUM cannot run inside a transaction block, so it has to follow, and its failure
    // does not undo the load.
    open = false;
    QStringList names;
    for (const Table &t : tables)
        names << t.name;
    // VACUUM as well: it marks the loaded pages all visible, which lets the index-only scans of the
    // workload skip the rows, and sets their hint bits now rather than on the first reads.
    run("VACUUM (ANALYZE) " + names.join(", "));
}
