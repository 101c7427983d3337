#include "SignOnThrottle.h"

#include "SharedServerState.h"

#include <QDeadlineTimer>

namespace {

// Keys whose failures have all left the window are swept out once the tables hold this many, so
// a stream of made-up access codes cannot grow them without end.
constexpr qsizetype sweepAt = 4096;

qint64 steadyNowMs() {
    return QDeadlineTimer::current().deadline();
}

} // namespace

qint64 SignOnThrottle::waitFor(Failures &failures, int limit, const Rules &rules, qint64 now) {
    while (!failures.empty() && failures.front() + rules.windowMs <= now)
        failures.pop_front();
    if (limit <= 0 || qsizetype(failures.size()) < limit)
        return 0;
    // The attempt may be judged once the oldest failure that keeps the count at the limit has left.
    return failures[failures.size() - size_t(limit)] + rules.windowMs - now;
}

template <typename Key>
void SignOnThrottle::add(QHash<Key, Failures> &table, const Key &key, int limit, qint64 now) {
    if (key.isEmpty())
        return;
    Failures &failures = table[key];
    failures.push_back(now);
    // Only the newest failures can decide a wait; throttled attempts are never judged, so this
    // stays small.
    while (qsizetype(failures.size()) > qMax(limit, 1))
        failures.pop_front();
}

qint64 SignOnThrottle::waitMs(const Keys &keys, const Rules &rules) {
    if (shared)
        return shared->waitMs(keys, rules);
    const QMutexLocker locked(&mutex);
    const qint64 now = steadyNowMs();
    qint64 wait = 0;
    if (!keys.accessCode.isEmpty())
        if (auto it = byAccessCode.find(keys.accessCode); it != byAccessCode.end())
            wait = qMax(wait, waitFor(*it, rules.perAccessCode, rules, now));
    if (!keys.address.isEmpty())
        if (auto it = byAddress.find(keys.address); it != byAddress.end())
            wait = qMax(wait, waitFor(*it, rules.perAddress, rules, now));
    return wait;
}

void SignOnThrottle::recordFailure(const Keys &keys, const Rules &rules) {
    if (shared) {
        shared->recordFailure(keys, rules);
        return;
    }
    const QMutexLocker locked(&mutex);
    const qint64 now = steadyNowMs();
    forgetOld(rules, now);
    add(byAccessCode, keys.accessCode, rules.perAccessCode, now);
    add(byAddress, keys.address, rules.perAddress, now);
}

void SignOnThrottle::forgetOld(const Rules &rules, qint64 now) {
    auto sweep = [&](auto &table) {
        if (table.size() < sweepAt)
            return;
        for (auto it = table.begin(); it != table.end();)
            it = it->empty() || it->back() + rules.windowMs <= now ? table.erase(it) : std::next(it);
    };
    sweep(byAccessCode);
    sweep(byAddress);
}
