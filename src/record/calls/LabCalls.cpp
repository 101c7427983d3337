/*
 * Fetches the laboratory figures by handing the server's raw answer straight to the matching
 * parser, so callers get typed values and a thrown error passes through uncaught.
 */
#include "LabCalls.h"

#include "QXNet.h"
#include "RpcLines.h"

TLastHct FetchLastHct(const QString &patientIen) {
    return ParseHctAnswer(CallRpcValue(QStringLiteral("QXAM HCT"), {patientIen}));
}

QList<TInrReading> FetchInrs(const QString &patientIen) {
    return ParseInrAnswer(CallRpcLines(QStringLiteral("QXAM INR"), {patientIen}));
}

QList<TInrReading> FetchOutsideInrs(const TFlowsheetRecord &flowsheet, const QDateTime &now) {
    return ParseOutsideInrAnswer(
        CallRpcLines(QStringLiteral("QXAM1 OUTINR"), {RecentOutsideEntries(flowsheet, now)}));
}

// True sends "1" as the second argument, while false sends an empty argument and not "0". The
// patient stays first in both cases.
TRateFigure FetchPercentInGoal(const QString &patientIen, bool stableOnly) {
    return ParsePercentInGoalAnswer(CallRpcValue(QStringLiteral("QXAM1 PCGOAL"),
                                                 {patientIen, stableOnly ? QStringLiteral("1") : QString()}));
}

TRateFigure FetchShowRate(const QString &patientIen) {
    return ParseShowRateAnswer(CallRpcValue(QStringLiteral("QXAM2 SHOWRATE"), {patientIen}));
}
