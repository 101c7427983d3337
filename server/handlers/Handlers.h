// Every namespace's remote procedures. A new namespace adds its register function here and one
// line to allHandlers().
#pragma once

class RpcRegistry;

void registerKnsHandlers(RpcRegistry &registry);
void registerKnsTokenHandlers(RpcRegistry &registry);
void registerRlqHandlers(RpcRegistry &registry);
void registerQxwuHandlers(RpcRegistry &registry);
void registerQxamHandlers(RpcRegistry &registry);
void registerQxam1Handlers(RpcRegistry &registry);
void registerQxam1LockHandlers(RpcRegistry &registry);
void registerQxam2Handlers(RpcRegistry &registry);
void registerQxam3Handlers(RpcRegistry &registry);
void registerQxamsetHandlers(RpcRegistry &registry);

RpcRegistry allHandlers();
