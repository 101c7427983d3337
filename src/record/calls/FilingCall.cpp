/*
 * Makes one filing call and reduces its outcome to a refusal reason or nothing.
 */
#include "FilingCall.h"

#include "FilingAnswers.h"
#include "QXNet.h"
#include "Trpcb.h"

std::optional<QString> CallFiling(const QString &procedure, const TRpcArgs &args) {
    const QString answer = CallRpcValue(procedure, args);
    // Tested after the call, so a connection dropped during it is noticed.
    if (!SharedBroker()->Connected())
        return QStringLiteral("The connection to the server was lost before it answered.");
    return FilingRefusal(answer);
}
