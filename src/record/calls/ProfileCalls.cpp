#include "ProfileCalls.h"

#include "FilingAnswers.h"
#include "QXNet.h"
#include "Trpcb.h"

std::optional<QString> FileProfile(const TProfileFiling &profile) {
    // One list parameter, which the one-line call form cannot carry.
    SetParam(QStringLiteral("QXAM1 ADDTOP"), {});
    TParamRecord &list = SharedBroker()->Param()[0];
    list.PType = TParamType::list;
    for (const auto &[subscript, value] : ProfileFilingSubscripts(profile))
        list.Mult[subscript] = value;
    QStringList answer;
    CallBroker(&answer);
    return FilingRefusal(answer.value(0));
}

std::optional<QString> EraseFromTeamList(const QString &patientIen, const QString &clinicName) {
    return TeamListProblem(CallRpcValue(QStringLiteral("QXAM1 TERASE"), {patientIen, clinicName}));
}

QString FetchAppointmentMatch(const QString &patientIen, const QString &clinicKey) {
    return CallRpcValue(QStringLiteral("QXAM APPTMTCH"), {patientIen, clinicKey});
}
