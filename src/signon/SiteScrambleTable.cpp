/*
 * Turns a machine-wide setting into the current table of RLQHash; a setting of blanks alone counts
 * as unset and selects the built-in table.
 */
#include "SiteScrambleTable.h"

#include "MFunStr.h"
#include "RLQHash.h"

bool LoadSiteScrambleTable(QString *error) {
    const QString path = ReadStoredValue(Store::Machine, ScrambleTableKey, ScrambleTableValue).trimmed();
    if (path.isEmpty()) {
        RLQHash::setCurrentTable(RLQHash::ScrambleTable::builtIn());
        return true;
    }
    const auto table = RLQHash::ScrambleTable::fromFile(path, error);
    if (!table)
        return false;
    RLQHash::setCurrentTable(*table);
    return true;
}
