/*
 * Asks the server for a patient's disabilities, returned as the broker's result lines, and for the
 * visit's conditions, whose single answer value is read by ParseSCConditions.
 */
#include "ServiceConnectionCalls.h"

#include "QXNet.h"
#include "Trpcb.h"

QStringList FetchServiceConnectedDisabilities(const QString &patientIen) {
    CallRpc(QStringLiteral("QXWGVX SCDIS"), {patientIen});
    return SharedBroker()->Results();
}

TSCConditions FetchServiceConditions(const QString &patientIen, const QString &encounterDateTime,
                                     const QString &encounterLocation) {
    return ParseSCConditions(
        CallRpcValue(QStringLiteral("QXWGVX SCSEL"), {patientIen, encounterDateTime, encounterLocation}));
}
