/*
 * Grants each named lock to one session at a time, either from two tables in memory or, once a
 * shared state is set, by passing every call on to it and leaving the tables untouched. `holders`
 * says who has a lock now. `lost` remembers whose lock release() took away, until takenOver()
 * reports it, the session takes the lock again or releaseAll() clears it.
 */
#include "LockTable.h"

#include "SharedServerState.h"

LockTable::Holder LockTable::lock(const QString &name, int sessionId, qint64 duz) {
    if (shared)
        return shared->lock(name, sessionId, duz);
    const QMutexLocker locked(&mutex);
    const auto it = holders.constFind(name);
    if (it != holders.constEnd())
        return *it;
    // Taking the lock anew ends the memory of having lost it; left behind, it would make a later
    // takenOver() answer true for a lock this session holds.
    lost.remove({name, sessionId});
    return *holders.insert(name, {sessionId, duz});
}

bool LockTable::unlock(const QString &name, int sessionId) {
    if (shared)
        return shared->unlock(name, sessionId);
    const QMutexLocker locked(&mutex);
    const auto it = holders.find(name);
    if (it == holders.end() || it->sessionId != sessionId)
        return false;
    holders.erase(it);
    return true;
}

std::optional<LockTable::Holder> LockTable::release(const QString &name) {
    if (shared)
        return shared->release(name);
    const QMutexLocker locked(&mutex);
    const auto it = holders.find(name);
    if (it == holders.end())
        return std::nullopt;
    const Holder was = *it;
    holders.erase(it);
    // If session 7 held the name, takenOver(name, 7) is now true once, while its unlock() finds no
    // entry of its own and returns false.
    lost.insert({name, was.sessionId});
    return was;
}

bool LockTable::takenOver(const QString &name, int sessionId) {
    if (shared)
        return shared->takenOver(name, sessionId);
    const QMutexLocker locked(&mutex);
    return lost.remove({name, sessionId});
}

void LockTable::releaseAll(int sessionId) {
    if (shared) {
        try {
            shared->releaseAll(sessionId);
        } catch (const StoreError &) {
            // The database is out of reach: then this process's connection to it, and with it
            // the advisory lock that keeps its rows live, is gone too, so the locks are free.
        }
        return;
    }
    const QMutexLocker locked(&mutex);
    holders.removeIf([sessionId](const auto &entry) { return entry.value().sessionId == sessionId; });
    // The losses go as well, or they would stay in the set after their session had ended.
    lost.removeIf([sessionId](const std::pair<QString, int> &entry) { return entry.second == sessionId; });
}

std::optional<LockTable::Holder> LockTable::holding(const QString &name) const {
    if (shared)
        return shared->holding(name);
    const QMutexLocker locked(&mutex);
    const auto it = holders.constFind(name);
    if (it == holders.constEnd())
        return std::nullopt;
    return *it;
}

QList<std::pair<QString, LockTable::Holder>> LockTable::held() const {
    if (shared)
        return shared->held();
    const QMutexLocker locked(&mutex);
    QList<std::pair<QString, Holder>> out;
    for (auto it = holders.constBegin(); it != holders.constEnd(); ++it)
        out.append({it.key(), it.value()});
    return out;
}
