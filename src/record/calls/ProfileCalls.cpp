/*
 * Files the profile, takes a patient off a team list and looks up an appointment. Only the profile
 * goes through CallFiling; the team list answer has its own reader, TeamListProblem.
 */
#include "ProfileCalls.h"

#include "FilingAnswers.h"
#include "FilingCall.h"
#include "QXNet.h"

std::optional<QString> FileProfile(const TProfileFiling &profile) {
    return CallFiling(QStringLiteral("QXAM1 ADDTOP"), {ProfileFilingSubscripts(profile)});
}

std::optional<QString> EraseFromTeamList(const QString &patientIen, const QString &clinicName) {
    return TeamListProblem(CallRpcValue(QStringLiteral("QXAM1 TERASE"), {patientIen, clinicName}));
}

QString FetchAppointmentMatch(const QString &patientIen, const QString &clinicKey) {
    return CallRpcValue(QStringLiteral("QXAM APPTMTCH"), {patientIen, clinicKey});
}
