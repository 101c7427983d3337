// Broker services: application contexts, the server's time-out and the keep-alive.
#include "Handlers.h"

#include "RLQHash.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "store/Store.h"
#include "store/Users.h"

namespace {

// Opens a context in three outcomes: an empty name answers "0", an option the user does not hold
// is an error, and a held one is stored in the session and answered "1".
RpcAnswer createContext(RpcCall &call) {
    const QString name = UnscrambleText(call.text(0));
    // A failed attempt leaves no context open, as the workstation then assumes.
    call.session.context.clear();
    if (name.isEmpty())
        return RpcAnswer::value("0");
    if (!Users(call.store()).holdsOption(call.session.duz, name))
        return RpcAnswer::error(RpcFault::NotPermitted,
                                QStringLiteral("The user does not have access to option %1").arg(name));
    call.session.context = name;
    return RpcAnswer::value("1");
}

RpcAnswer brokerInfo(RpcCall &call) {
    return RpcAnswer::lines({QString::number(call.store().site().brokerTimeoutSeconds)});
}

// Answers without looking at the call, so the handler itself changes nothing in the session.
RpcAnswer imHere(RpcCall &) {
    return RpcAnswer::value("1");
}

} // namespace

// Creating a context needs a signed-on user because the option is looked up by the session's user
// number; the other two handlers use no user.
void registerRlqBrokerHandlers(RpcRegistry &registry) {
    registry.add("RLQ CREATE CONTEXT", createContext, {.access = RpcAccess::SignedOn});
    registry.add("RLQ GET BROKER INFO", brokerInfo, {.access = RpcAccess::Open});
    registry.add("RLQ IM HERE", imHere, {.access = RpcAccess::Open});
}
