// Small utilities the tool asks of the signed-on user.
#include "Handlers.h"

#include "RpcRegistry.h"
#include "Session.h"
#include "store/Users.h"

namespace {

RpcAnswer hasKey(RpcCall &call) {
    return RpcAnswer::value(Users(call.store()).holdsKey(call.session.duz, call.text(0)) ? "1" : "0");
}

} // namespace

void registerQxwuKeyHandlers(RpcRegistry &registry) {
    registry.add("QXWU HASKEY", hasKey);
}
