// What every session of one running server shares: the store, the procedures, the clock, the
// record locks, the call log and the limits.
#pragma once

#include "LockTable.h"
#include "ServerClock.h"

#include <QString>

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

struct ServerContext {
    ServerContext(Store &store, const RpcRegistry &registry, ServerLimits limits = {})
        : store(store), registry(registry), limits(limits) {}

    Store &store;
    const RpcRegistry &registry;
    ServerLimits limits;
    ServerClock clock;
    // Receives one line per call and per session start and end. Nothing a client sent may reach
    // it but procedure names and the workstation's own description of itself.
    std::function<void(const QString &)> log;
    LockTable locks;
    int openSessions = 0;
    int lastSessionId = 0;
};
