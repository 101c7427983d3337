#include "Handlers.h"

#include "RpcRegistry.h"

RpcRegistry allHandlers() {
    RpcRegistry registry;
    registerKnsHandlers(registry);
    registerRlqHandlers(registry);
    registerQxwuHandlers(registry);
    return registry;
}
