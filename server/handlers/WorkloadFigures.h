// The clinic workload a clinic lead reads every morning, worked out from the clinic's roster:
// the share of patients within goal at their last visit, the draws booked over the coming days,
// and the patients the clinic has not seen for a while. Plain functions; the lines are what the
// tool shows as they are.
#pragma once

#include "store/ClinicRoster.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace ClinicWorkload {

// The patient as the clinic's lists name him: the name in a 30-character column and the initial
// of the last name with the last four digits of the SSN ("SMITH,JOHN  S1234").
QString patientColumn(const RosterPatient &patient);

// Of the patients whose last completed visit was on `since` or later: the percent (rounded) who
// were within the goal at that visit (the visit's goal, else the current one, bounds included),
// then one line for each who was not or had no INR. One empty line when there was no such visit.
QStringList percentInGoal(const QList<RosterPatient> &patients, QDate since);

// The number of patients whose next draw falls on each of the `days` days from `today` on, one
// line a day that has any: "12/23/26  Wed    3", oldest first.
QStringList clinicLoad(const QList<RosterPatient> &patients, QDate today, int days);

// The patients with no flowsheet entry of any kind on `since` or later, with their last one.
QStringList lostToFollowUp(const QList<RosterPatient> &patients, QDate since);

} // namespace ClinicWorkload
