// Where PostgreSQL reads the store's SQL differently from SQLite, as text rewrites made once per
// statement: numbered parameters, and the column types and keys of the schema steps.
#pragma once

#include <QByteArray>
#include <QString>

namespace SqlDialect {

// ?N becomes $N outside quoted text; count gets the highest N.
QByteArray postgresParameters(const QByteArray &sql, int *count);

// A schema step as SQLite reads it, for PostgreSQL: 64-bit INTEGER, BLOB as BYTEA, text compared
// byte for byte (as SQLite does), no WITHOUT ROWID, foreign keys that may be checked at the end
// of the transaction, and an INTEGER PRIMARY KEY that numbers a row given none (NULL or left
// out) from a sequence that also moves past the numbers given.
QByteArray postgresSchema(const QByteArray &script);

// The sequence that numbers a table's own key on PostgreSQL, and the trigger that draws from it
// (which a bulk load sets aside, numbering the rows itself).
QString postgresKeySequence(const QString &table, const QString &column);
QString postgresKeyTrigger(const QString &table, const QString &column);

} // namespace SqlDialect
