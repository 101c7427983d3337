/*
 * Files a visit, its encounter data or a new enrolment, and returns what FilingRefusal makes of
 * the server's answer.
 */
#include "CompletionCalls.h"

#include "FilingAnswers.h"
#include "QXNet.h"
#include "Trpcb.h"

std::optional<QString> FileVisitEntry(const TVisitFiling &visit) {
    // An earlier call's lines must not pass for this one's answer.
    SharedBroker()->SetResults({});
    SetParam(QStringLiteral("QXAM1 COMPTEST"), {});
    // The visit travels as one list parameter, filled after SetParam has named the call and before
    // CallBroker sends it.
    TParamRecord &list = SharedBroker()->Param()[0];
    list.PType = TParamType::list;
    for (const auto &[subscript, value] : CompletionSubscripts(visit))
        list.Mult[subscript] = value;
    QStringList answer;
    CallBroker(&answer);
    // value(0) is an empty string when no line came back, so a missing answer is judged too.
    return FilingRefusal(answer.value(0));
}

std::optional<QString> FileEncounter(const QStringList &parameters) {
    TRpcArgs args;
    for (const QString &parameter : parameters)
        args.append(parameter);
    return FilingRefusal(CallRpcValue(QStringLiteral("QXAMX GVXSET"), args));
}

std::optional<QString> EnrolPatient(const QString &patientIen) {
    return FilingRefusal(CallRpcValue(QStringLiteral("QXAM1 PTENTER"), {patientIen}));
}
