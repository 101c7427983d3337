// Every namespace's remote procedures. A new namespace adds its register function here and one
// line to allHandlers().
#pragma once

class RpcRegistry;

void registerKnsHandlers(RpcRegistry &registry);
void registerRlqHandlers(RpcRegistry &registry);
void registerQxwuHandlers(RpcRegistry &registry);

RpcRegistry allHandlers();
