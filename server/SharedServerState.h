// What the server processes serving one PostgreSQL database share, kept in that database: the
// record locks their sessions hold and the wrong sign-on codes of the throttle. A lock is a row
// that names its process; the process holds an advisory lock of its own on a connection of its
// own for as long as it runs, and a row whose process holds none is free. A process that dies,
// however it dies, loses its connection and with it the advisory lock, so its charts are free at
// once, with nothing to renew and no lease to wait out. A process whose connection was lost
// while it runs connects again at its next step and holds its lock again.
#pragma once

#include "LockTable.h"
#include "SignOnThrottle.h"
#include "store/Database.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

class SharedServerState {
public:
    // Connects to the database, records this process and takes its advisory lock; clears what
    // processes that no longer run left behind. Throws StoreError.
    explicit SharedServerState(const QString &location);

    LockTable::Holder lock(const QString &name, int sessionId, qint64 duz);
    bool unlock(const QString &name, int sessionId);
    std::optional<LockTable::Holder> release(const QString &name);
    bool takenOver(const QString &name, int sessionId);
    void releaseAll(int sessionId);
    std::optional<LockTable::Holder> holding(const QString &name);
    QList<std::pair<QString, LockTable::Holder>> held();

    qint64 waitMs(const SignOnThrottle::Keys &keys, const SignOnThrottle::Rules &rules);
    void recordFailure(const SignOnThrottle::Keys &keys, const SignOnThrottle::Rules &rules);

private:
    void holdProcessLock();
    // After a lost connection: connected again, and the process's advisory lock held again.
    void keepLive();
    // Deletes this process's row of the session named by the statement; whether there was one.
    bool deleteSessionRow(const char *sql, const QString &name, int sessionId);
    LockTable::Holder holderFrom(const Query &q, int column) const;
    qint64 waitFor(const QString &key, int limit, const SignOnThrottle::Rules &rules, qint64 now);
    void addFailure(const QString &key, int limit);

    // One connection for every worker thread's sessions: the advisory lock belongs to it.
    QMutex mutex;
    Database db;
    qint64 serverId = 0;
};
