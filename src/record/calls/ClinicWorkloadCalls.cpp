/*
 * Sends the workload queries, each reducing the clinic key to the clinic's number first. Two
 * answers go through a reader, while the clinic load is returned as the call's lines, unread.
 */
#include "ClinicWorkloadCalls.h"

#include "ClinicParameters.h"
#include "RpcLines.h"

std::optional<TClinicPercentInGoal> FetchClinicPercentInGoal(const QString &days, const QString &clinicKey) {
    return ParseClinicPercentInGoalAnswer(
        CallRpcLines(QStringLiteral("QXAM2 ALLGOAL"), {days, ClinicNumber(clinicKey)}));
}

QStringList FetchClinicLoad(const QString &clinicKey) {
    return CallRpcLines(QStringLiteral("QXAM2 PTAPPT"), {ClinicNumber(clinicKey)});
}

QStringList FetchLostToFollowUp(const QString &days, const QString &clinicKey) {
    return LostToFollowUpLines(CallRpcLines(QStringLiteral("QXAM2 NOACT"), {days, ClinicNumber(clinicKey)}));
}
