/*
 * Turns each filing request into the arguments of its call and leaves judging the answer to
 * CallFiling.
 */
#include "CompletionCalls.h"

#include "FilingCall.h"

std::optional<QString> FileVisitEntry(const TVisitFiling &visit) {
    return CallFiling(QStringLiteral("QXAM1 COMPTEST"), {CompletionSubscripts(visit)});
}

std::optional<QString> FileEncounter(const QStringList &parameters) {
    TRpcArgs args;
    // The arguments go in list order, so the caller's order matters.
    for (const QString &parameter : parameters)
        args.append(parameter);
    return CallFiling(QStringLiteral("QXAMX GVXSET"), args);
}

std::optional<QString> EnrolPatient(const QString &patientIen) {
    return CallFiling(QStringLiteral("QXAM1 PTENTER"), {patientIen});
}
