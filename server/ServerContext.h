// What every session of one running server shares: the store, the procedures, the record
// locks, the call log and the limits.
#pragma once

#include "LockTable.h"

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
    Store &store;
    const RpcRegistry &registry;
    ServerLimits limits;
    // Receives one line per call and per session start and end.
    std::function<void(const QString &)> log;
    LockTable locks;
    int openSessions = 0;
    int lastSessionId = 0;
};
