#include "Handlers.h"

#include "RpcRegistry.h"

RpcRegistry allHandlers() {
    RpcRegistry registry;
    registerKnsHandlers(registry);
    registerRlqHandlers(registry);
    registerQxwuHandlers(registry);
    registerQxamHandlers(registry);
    registerQxam1Handlers(registry);
    registerQxam2Handlers(registry);
    registerQxam3Handlers(registry);
    registerQxamsetHandlers(registry);
    registerQxwlexHandlers(registry);
    registerQxwgvxHandlers(registry);
    return registry;
}
