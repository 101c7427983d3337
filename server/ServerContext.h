// What every session of one running server shares: the procedures, the clock, the record locks,
// the call log, the session count and the limits. Sessions on every worker thread share it, so
// what changes while the server runs is safe for threads; the rest is set before it serves.
#pragma once

#include "LockTable.h"
#include "ServerClock.h"
#include "store/LexiconSynonyms.h"
#include "SignOnThrottle.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

class RpcRegistry;
class Store;

struct ServerLimits {
    qsizetype maxRequestBytes = 4 * 1024 * 1024;
    int maxParams = 256;
    int maxEntries = 65535;
    int maxSessions = 200; // signed-on sessions
    // Connections past their connect request that have not signed on: a separate pool, so that
    // connections which never sign on cannot take the places of users who do.
    int maxUnsignedConnections = 400;
    int idleSeconds = 0; // 0: the site's broker time-out
    // A new connection must have made its connect request within this time, and a request once
    // begun must arrive whole within requestSeconds, or the connection is closed.
    int connectSeconds = 5;
    int requestSeconds = 20;
    int storeLimitMiB = 0; // 0: the store may grow as far as the disk lets it
};

// Where the call log's lines go. Lines from every worker reach the writer one at a time.
class LogSink {
public:
    LogSink &operator=(std::function<void(const QString &)> to) {
        const QMutexLocker locked(&mutex);
        writer = std::move(to);
        return *this;
    }
    explicit operator bool() const {
        const QMutexLocker locked(&mutex);
        return bool(writer);
    }
    void operator()(const QString &line) const {
        const QMutexLocker locked(&mutex);
        if (writer)
            writer(line);
    }
    // How lines are pushed out of the writer's buffer, for lines that must outlive a kill.
    void flushWith(std::function<void()> to) {
        const QMutexLocker locked(&mutex);
        flusher = std::move(to);
    }
    // Writes the line and has it out before returning: a filing's line goes before its answer,
    // so a kill never loses the line of a filing the client was told of.
    void durable(const QString &line) const {
        const QMutexLocker locked(&mutex);
        if (writer)
            writer(line);
        if (flusher)
            flusher();
    }
    // Runs work while no line is being written, for what the writer shares (flushing its stream).
    void whileQuiet(const std::function<void()> &work) const {
        const QMutexLocker locked(&mutex);
        work();
    }

private:
    mutable QMutex mutex;
    std::function<void(const QString &)> writer;
    std::function<void()> flusher;
};

struct ServerContext {
    ServerContext(Store &store, const RpcRegistry &registry, ServerLimits limits = {})
        : store(store), registry(registry), limits(limits) {}

    // The connection of the thread that made the context: the store of sessions run on that
    // thread (tests, the fuzz target). The listener's workers each open their own connection to
    // the same database.
    Store &store;
    const RpcRegistry &registry;
    const ServerLimits limits;
    // Pinned, if at all, before the server starts serving.
    ServerClock clock;
    // Receives one line per call and per session start and end. Nothing a client sent may reach
    // it but procedure names and the workstation's own description of itself.
    LogSink log;
    LockTable locks;
    // The clinic's words the lexicon searches also search for; a site's own are added before it serves.
    LexiconSynonyms synonyms = LexiconSynonyms::shipped();
    // Sessions past their connect request, and of them those signed on.
    std::atomic<int> openSessions = 0;
    std::atomic<int> signedOnSessions = 0;
    std::atomic<int> lastSessionId = 0;
    SignOnThrottle throttle;

    // A place counted in `counter`, if it holds fewer than `limit`.
    static bool takePlace(std::atomic<int> &counter, int limit) {
        int now = counter.load();
        do {
            if (now >= limit)
                return false;
        } while (!counter.compare_exchange_weak(now, now + 1));
        return true;
    }
};
