/*
 * Reads the patient's profile and flowsheet as lines for their parsers, and takes, releases and
 * lists record locks.
 */
#include "RecordCalls.h"

#include "QXNet.h"
#include "RpcLines.h"

TProfileRecord FetchProfile(const QString &patientIen, const QString &encounterDateTime) {
    return ParseProfile(CallRpcLines(QStringLiteral("QXAM1 ACDATA"), {patientIen, encounterDateTime}));
}

TFlowsheetRecord FetchFlowsheet(const QString &patientIen) {
    return ParseFlowsheet(CallRpcLines(QStringLiteral("QXAM1 FLOWTT"), {patientIen}));
}

// Patient and provider travel as one argument joined by a caret: patient 123 and provider 45 are
// sent as "123^45".
TLockAnswer TakeRecordLock(const QString &patientIen, const QString &providerIen) {
    return ParseLockAnswer(CallRpcValue(QStringLiteral("QXAM1 LOCK"), {patientIen + u'^' + providerIen}));
}

void ReleaseRecordLock(const QString &patientIen) {
    CallRpcValue(QStringLiteral("QXAM1 UNLOCK"), {patientIen});
}

QStringList FetchLockedRecords() {
    return CallRpcLines(QStringLiteral("QXAM1 GETPT"));
}
