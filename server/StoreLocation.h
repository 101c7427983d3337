// Where the store is, as the command line names it: --db FILE for a SQLite file; --db
// postgresql://... (or libpq's key=value words) for a PostgreSQL database; --db @FILE for either,
// read from the file's first line; and with no --db, the variable ANTICOAG_DB. A password thus
// never has to stand on the command line: it goes in the file, in ANTICOAG_DB, or where libpq
// itself looks (PGPASSWORD, ~/.pgpass).
#pragma once

#include <QCommandLineParser>
#include <QString>

QString storeLocation(const QCommandLineParser &parser);
// The location for messages and the log: a file's path, or the PostgreSQL database and server,
// never a password.
QString describeStore(const QString &location);
