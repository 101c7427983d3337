/*
 * Sends the QXAMSET calls for the clinic list, one clinic's parameters and the indications, and
 * leaves reading the last two answers to shared parsers.
 */
#include "ClinicCalls.h"

#include "RpcLines.h"

QStringList FetchClinicLines() {
    return CallRpcLines(QStringLiteral("QXAMSET GETCLINS"));
}

bool FetchClinicParameters(TClinicParameters &parameters, const QString &clinicKey,
                           const QString &encounterDateTime) {
    const QStringList lines = CallRpcLines(QStringLiteral("QXAMSET GET"), {clinicKey, encounterDateTime});
    // Tested before anything is applied, so a false return leaves the caller's parameters as they
    // were.
    if (!ClinicParametersAreSet(lines))
        return false;
    ApplyClinicParameters(parameters, lines);
    return true;
}

TIndicationList FetchIndications(const QString &encounterDateTime, const TClinicParameters &parameters) {
    return ParseIndicationsAnswer(CallRpcLines(QStringLiteral("QXAMSET INDICS"), {encounterDateTime}),
                                  parameters);
}
