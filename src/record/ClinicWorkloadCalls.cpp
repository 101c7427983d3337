/*
 * Sends the QXAM2 calls about a clinic's workload, each with the number cut from the clinic key in
 * place of the whole key.
 */
#include "ClinicWorkloadCalls.h"

#include "QXFn.h"
#include "RpcLines.h"

namespace {

// The number is the key's first semicolon piece: "12;MAIN" sends "12".
QString clinicNumber(const QString &clinicKey) {
    return Piece(clinicKey, u';', 1);
}

} // namespace

std::optional<TClinicPercentInGoal> FetchClinicPercentInGoal(const QString &days, const QString &clinicKey) {
    return ParseClinicPercentInGoalAnswer(
        CallRpcLines(QStringLiteral("QXAM2 ALLGOAL"), {days, clinicNumber(clinicKey)}));
}

QStringList FetchClinicLoad(const QString &clinicKey) {
    return CallRpcLines(QStringLiteral("QXAM2 PTAPPT"), {clinicNumber(clinicKey)});
}

QStringList FetchLostToFollowUp(const QString &days, const QString &clinicKey) {
    return LostToFollowUpLines(CallRpcLines(QStringLiteral("QXAM2 NOACT"), {days, clinicNumber(clinicKey)}));
}
