// Named record locks held by sessions. A lock belongs to the session that took it and is
// released when that session ends, however the connection ends. Sessions on every worker thread
// share one table, so each operation is one step under the table's mutex. A server process on a
// PostgreSQL database shares its locks with the other processes on it instead (SharedServerState),
// so a chart held through one is refused through another.
#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <optional>

class SharedServerState;

class LockTable {
public:
    struct Holder {
        int sessionId = 0;
        qint64 duz = 0;   // the user signed on in that session, so others can be told who holds it
        bool here = true; // a session of this process, not of another on the same database
        bool isSession(int id) const { return here && sessionId == id; }
    };

    // From now on every lock is kept in the database the processes share; set before serving.
    void shareThrough(SharedServerState *state) { shared = state; }

    // Takes the lock when it is free; the holder it has afterwards, which is this session when
    // the lock was free or already this session's. The check and the taking are one step, so of
    // two sessions asking at once exactly one gets the lock, and the other learns who did.
    Holder lock(const QString &name, int sessionId, qint64 duz = 0);
    // True when the session held the lock.
    bool unlock(const QString &name, int sessionId);
    // Releases the lock whoever holds it; the holder it had, if any. That holder is remembered as
    // having lost the lock, until it takes the lock again, asks takenOver() or ends.
    std::optional<Holder> release(const QString &name);
    // True, once, when the session's lock was released by another session: the chart may be the
    // next holder's by now, and the session closing it must not release their lock.
    bool takenOver(const QString &name, int sessionId);
    void releaseAll(int sessionId);
    std::optional<Holder> holding(const QString &name) const;
    // The names of the locks held, with their holders.
    QList<std::pair<QString, Holder>> held() const;

private:
    SharedServerState *shared = nullptr;
    mutable QMutex mutex;
    QHash<QString, Holder> holders;
    QSet<std::pair<QString, int>> lost; // name and session of each lock released by another
};
