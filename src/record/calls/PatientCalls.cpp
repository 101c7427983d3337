/*
 * Asks about the patient and the provider with single-value calls and passes each answer on to its
 * parser. FetchPatient needs session.PatientIEN set beforehand, because that is the only argument
 * it sends and the parser fills that same session.
 */
#include "PatientCalls.h"

#include "QXNet.h"

bool FetchPatient(TPatientSession &session) {
    return ParsePatientAnswer(session, CallRpcValue(QStringLiteral("QXAM PATIENT"), {session.PatientIEN}));
}

int FetchPatientCheck(const QString &patientIen) {
    return PatientCheckValue(CallRpcValue(QStringLiteral("QXAM1 PTCHECK"), {patientIen}));
}

void FetchProvider(TPatientSession &session) {
    ApplyProviderLine(session, CallRpcValue(QStringLiteral("QXAM PROVIDER")));
}

TPatientAddress FetchAddress(const QString &patientIen) {
    return ParseAddressAnswer(CallRpcValue(QStringLiteral("QXAM3 PTADR"), {patientIen}));
}

TPatientPhones FetchPhones(const QString &patientIen) {
    return ParsePhoneAnswer(CallRpcValue(QStringLiteral("QXAM3 PTFONE"), {patientIen}));
}
