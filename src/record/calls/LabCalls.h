// The calls for the laboratory figures, each read by its answer's parser.
#pragma once

#include "FlowsheetRecord.h"
#include "LabResults.h"

#include <QDateTime>

TLastHct FetchLastHct(const QString &patientIen);
// "QXAM INR"; a broken connection comes out as EBrokerError.
QList<TInrReading> FetchInrs(const QString &patientIen);
// "QXAM1 OUTINR" of the outside INRs of the last six months.
QList<TInrReading> FetchOutsideInrs(const TFlowsheetRecord &flowsheet, const QDateTime &now);
// Of stable visits only (leaving out those of a complex patient), or of all.
TRateFigure FetchPercentInGoal(const QString &patientIen, bool stableOnly);
TRateFigure FetchShowRate(const QString &patientIen);
