#include "LockTable.h"

bool LockTable::tryLock(const QString &name, int sessionId) {
    const auto it = holders.constFind(name);
    if (it != holders.constEnd())
        return *it == sessionId;
    holders.insert(name, sessionId);
    return true;
}

bool LockTable::unlock(const QString &name, int sessionId) {
    const auto it = holders.find(name);
    if (it == holders.end() || *it != sessionId)
        return false;
    holders.erase(it);
    return true;
}

void LockTable::releaseAll(int sessionId) {
    holders.removeIf([sessionId](const auto &entry) { return entry.value() == sessionId; });
}
