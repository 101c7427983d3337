// The store's schema as a list of numbered steps. A database records the last step it ran
// (SQLite's user_version, a table of its own on PostgreSQL); opening it runs the steps that are newer, each
// in one transaction. A later feature adds its tables by appending a step to the list in Migrations.cpp.
#pragma once

#include <QList>

class Database;

namespace Migrations {

int latestVersion();
// The numbers of the steps, in order (a branch may lack a step another branch adds).
QList<int> versions();

// Brings the database up to latestVersion(). Throws StoreError when the database comes from a
// newer server than this one.
void migrate(Database &db);
// Runs the steps up to the given one only, as a database of an older server has them; for the
// tests that upgrade such a database.
void migrate(Database &db, int upTo);

} // namespace Migrations
