#include "Handlers.h"

#include "RpcRegistry.h"

RpcRegistry allHandlers() {
    RpcRegistry registry;
    registerKnsHandlers(registry);
    registerKnsTokenHandlers(registry);
    registerRlqHandlers(registry);
    registerQxwuHandlers(registry);
    registerQxamHandlers(registry);
    registerQxam1Handlers(registry);
    registerQxam2Handlers(registry);
    registerQxam3Handlers(registry);
    registerQxamsetHandlers(registry);
    return registry;
}
