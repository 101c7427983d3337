// Named record locks held by sessions. A lock belongs to the session that took it and is
// released when that session ends, however the connection ends.
#pragma once

#include <QHash>
#include <QString>

class LockTable {
public:
    // True when the session now holds the lock (also when it already did).
    bool tryLock(const QString &name, int sessionId);
    // True when the session held the lock.
    bool unlock(const QString &name, int sessionId);
    void releaseAll(int sessionId);
    // The session holding the lock; 0 when it is free.
    int holder(const QString &name) const { return holders.value(name); }

private:
    QHash<QString, int> holders;
};
