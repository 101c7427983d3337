/*
 * Keeps two records under one mutex: who holds a name now, and which sessions had a name taken
 * from them by release(). The second is needed because unlock() answers false both to a session
 * that lost its lock and to one that never had it. takenOver() tells the two apart.
 */
#include "LockTable.h"

// A holder asking again gets its existing record back, with the duz it first gave.
LockTable::Holder LockTable::lock(const QString &name, int sessionId, qint64 duz) {
    const QMutexLocker locked(&mutex);
    const auto it = holders.constFind(name);
    if (it != holders.constEnd())
        return *it;
    // Taking the lock afresh cancels an earlier loss, or takenOver() would report this new lock as
    // lost.
    lost.remove({name, sessionId});
    return *holders.insert(name, {sessionId, duz});
}

bool LockTable::unlock(const QString &name, int sessionId) {
    const QMutexLocker locked(&mutex);
    const auto it = holders.find(name);
    if (it == holders.end() || it->sessionId != sessionId)
        return false;
    holders.erase(it);
    return true;
}

std::optional<LockTable::Holder> LockTable::release(const QString &name) {
    const QMutexLocker locked(&mutex);
    const auto it = holders.find(name);
    if (it == holders.end())
        return std::nullopt;
    // Copied first, since erase() invalidates the iterator.
    const Holder was = *it;
    holders.erase(it);
    lost.insert({name, was.sessionId});
    return was;
}

bool LockTable::takenOver(const QString &name, int sessionId) {
    const QMutexLocker locked(&mutex);
    return lost.remove({name, sessionId});
}

void LockTable::releaseAll(int sessionId) {
    const QMutexLocker locked(&mutex);
    holders.removeIf([sessionId](const auto &entry) { return entry.value().sessionId == sessionId; });
    // Marks go too, or a later session with the same number would inherit them.
    lost.removeIf([sessionId](const std::pair<QString, int> &entry) { return entry.second == sessionId; });
}

std::optional<LockTable::Holder> LockTable::holding(const QString &name) const {
    const QMutexLocker locked(&mutex);
    const auto it = holders.constFind(name);
    if (it == holders.constEnd())
        return std::nullopt;
    return *it;
}

QList<std::pair<QString, LockTable::Holder>> LockTable::held() const {
    const QMutexLocker locked(&mutex);
    QList<std::pair<QString, Holder>> out;
    for (auto it = holders.constBegin(); it != holders.constEnd(); ++it)
        out.append({it.key(), it.value()});
    return out;
}
