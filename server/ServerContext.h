// What every session of one running server shares: the procedures, the clock, the record locks,
// the call log, the session count and the limits. Sessions on every worker thread share it, so
// what changes while the server runs is safe for threads; the rest is set before it serves.
#pragma once

#include "LockTable.h"
#include "ServerClock.h"
#include "store/LexiconSynonyms.h"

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
    int maxSessions = 200;
    int idleSeconds = 0; // 0: the site's broker time-out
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
    // Runs work while no line is being written, for what the writer shares (flushing its stream).
    void whileQuiet(const std::function<void()> &work) const {
        const QMutexLocker locked(&mutex);
        work();
    }

private:
    mutable QMutex mutex;
    std::function<void(const QString &)> writer;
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
    std::atomic<int> openSessions = 0;
    std::atomic<int> lastSessionId = 0;
};
