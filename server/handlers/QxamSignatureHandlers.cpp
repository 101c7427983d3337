// Checking the signed-on user's electronic signature code before a note is created with it.
#include "Handlers.h"

#include "RpcRegistry.h"
#include "Session.h"
#include "store/Users.h"

namespace {

// The code comes as typed; "1" when it is the user's.
RpcAnswer signatureCheck(RpcCall &call) {
    const QString code = call.text(0);
    const bool valid = !code.isEmpty() && Users(call.store()).signatureCodeMatches(call.session.duz, code);
    return RpcAnswer::value(valid ? "1" : "0");
}

} // namespace

void registerQxamSignatureHandlers(RpcRegistry &registry) {
    registry.add("QXAM SIGCHECK", signatureCheck);
}
