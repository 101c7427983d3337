// What every session of one running server shares: the procedures, the clock, the record locks,
// the call log, the session count and the limits. Sessions on every worker thread share it, so
// what changes while the server runs is safe for threads; the rest is set before it serves.
#pragma once

#include "LockTable.h"
#include "LogSink.h"
#include "ServerClock.h"
#include "SignOnThrottle.h"
#include "store/LexiconSynonyms.h"

#include <QString>

#include <atomic>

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
