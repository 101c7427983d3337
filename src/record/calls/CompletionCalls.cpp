#include "CompletionCalls.h"

#include "FilingAnswers.h"
#include "QXNet.h"
#include "Trpcb.h"

namespace {

// A call that lost the connection gets no answer, which must not pass for an older server's
// silent success: the program is ending and the user is told the visit may not be on file.
std::optional<QString> filingAnswer(const QString &answer) {
    if (!SharedBroker()->Connected())
        return QStringLiteral("The connection to the server was lost before it answered.");
    return FilingRefusal(answer);
}

} // namespace

std::optional<QString> FileVisitEntry(const TVisitFiling &visit) {
    return filingAnswer(CallRpcValue(QStringLiteral("QXAM1 COMPTEST"), {CompletionSubscripts(visit)}));
}

std::optional<QString> FileEncounter(const QStringList &parameters) {
    TRpcArgs args;
    for (const QString &parameter : parameters)
        args.append(parameter);
    return filingAnswer(CallRpcValue(QStringLiteral("QXAMX GVXSET"), args));
}

std::optional<QString> EnrolPatient(const QString &patientIen) {
    return filingAnswer(CallRpcValue(QStringLiteral("QXAM1 PTENTER"), {patientIen}));
}
