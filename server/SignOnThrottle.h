// Wrong sign-on codes counted across connections, per access code and per workstation address,
// over a window the site sets. Past a limit an attempt is refused without being judged until the
// window has moved past enough of the failures: guessing is slowed to a crawl, yet the right code
// works again once the window passes, so nobody can lock a user out for good.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <deque>

class SharedServerState;

// A server process on a PostgreSQL database counts the failures in that database instead
// (SharedServerState), so the processes on it throttle as one.
class SignOnThrottle {
public:
    // Set before serving.
    void shareThrough(SharedServerState *state) { shared = state; }

    struct Rules {
        qint64 windowMs = 0;
        int perAccessCode = 0;
        int perAddress = 0;
    };
    // What an attempt is counted under; an empty key is not counted (no access code, as with a
    // token, or a session that came through no socket).
    struct Keys {
        QByteArray accessCode; // the store's lookup hash of the code, never the code itself
        QString address;
    };

    // Milliseconds until an attempt under these keys may be judged again; 0 when it may be now.
    qint64 waitMs(const Keys &keys, const Rules &rules);
    void recordFailure(const Keys &keys, const Rules &rules);

private:
    using Failures = std::deque<qint64>; // times, oldest first, at most a limit's worth
    static qint64 waitFor(Failures &failures, int limit, const Rules &rules, qint64 now);
    template <typename Key>
    static void add(QHash<Key, Failures> &table, const Key &key, int limit, qint64 now);
    void forgetOld(const Rules &rules, qint64 now);

    SharedServerState *shared = nullptr;
    QMutex mutex;
    QHash<QByteArray, Failures> byAccessCode;
    QHash<QString, Failures> byAddress;
};
