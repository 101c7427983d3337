// What the tests and the benchmark of a generated clinic network share: the calls the tool makes
// to open a patient's chart, a visit it would file for one of the network's patients, and the
// clinic workload calls, each made through whichever client the caller has.
#pragma once

#include "VisitFilingLines.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>

namespace GeneratedNetwork {

// Makes one call with literal parameters; its answer lines.
using CallFunction = std::function<QStringList(const QString &procedure, const QStringList &literals)>;

// The chart's opening calls for its figures and pages: the patient, the profile, the last blood
// count, the laboratory INRs, the flowsheet, the outside INRs the tool picks from it, percent in goal
// and the show rate. The answers by procedure.
QStringList chartOpeningProcedures();
QHash<QString, QStringList> openChart(const CallFunction &call, qint64 patientIen, const QDateTime &now);

// The clinic workload of the "Utilities" page: in goal over 30 days, the draws of the coming days
// and the patients not seen for 60 days. The answers by procedure.
QStringList workloadProcedures();
QHash<QString, QStringList> clinicWorkload(const CallFunction &call, qint64 clinicIen);

// A visit today by the clinician: an INR of 2.4 in the clinic, 5 mg tablets, 35 mg a week, the next
// draw in four weeks.
TVisitFiling visitToday(qint64 patientIen, const QString &clinicKey, qint64 clinicianDuz, QDate today);

} // namespace GeneratedNetwork
