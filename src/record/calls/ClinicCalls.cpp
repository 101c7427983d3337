/*
 * Asks the server for the clinics, a clinic's parameters and the indications; each function makes
 * one call and hands the lines to the matching parser.
 */
#include "ClinicCalls.h"

#include "RpcLines.h"

TClinicList FetchClinics() {
    return ParseClinicsAnswer(CallRpcLines(QStringLiteral("QXAMSET GETCLINS")));
}

bool FetchClinicParameters(TClinicParameters &parameters, const QString &clinicKey,
                           const QString &encounterDateTime) {
    return ParseClinicParametersAnswer(
        parameters, CallRpcLines(QStringLiteral("QXAMSET GET"), {clinicKey, encounterDateTime}));
}

// The parameters are not sent; only the parser uses them, so they have to be fetched first.
TIndicationList FetchIndications(const QString &encounterDateTime, const TClinicParameters &parameters) {
    return ParseIndicationsAnswer(CallRpcLines(QStringLiteral("QXAMSET INDICS"), {encounterDateTime}),
                                  parameters);
}
