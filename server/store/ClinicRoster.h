// The patients a clinic follows, as its workload is counted: each active patient (not discharged)
// with his goal, next draw, last completed visit and last flowsheet activity of any kind.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Store;

struct RosterVisit {
    QDate date;
    QString inr;  // as reported; empty for a missed appointment
    QString goal; // the goal at the visit, empty when none was recorded
};

struct RosterPatient {
    qint64 ien = 0;
    QString name;
    QString ssn;
    QString goal; // the profile's current goal
    std::optional<QDate> nextDraw;
    std::optional<RosterVisit> lastVisit; // the newest completed entry
    std::optional<QDate> lastActivity;    // the newest entry, a temporarily saved one too
};

class ClinicRoster {
public:
    explicit ClinicRoster(Store &store) : store(store) {}

    // By name, the active patients whose last completed visit was on `since` or later, with their
    // name, SSN, current goal and that visit only. A discharged patient (complexity 2, or a stop
    // date of "Inactive") is left out.
    QList<RosterPatient> lastVisitedSince(qint64 clinicIen, QDate since);
    // The active patients whose next draw falls from `from` to `to`, both included, with their number
    // and next draw only: found by clinic and day, without reading the rest of the roster.
    QList<RosterPatient> bookedBetween(qint64 clinicIen, QDate from, QDate to);
    // By name, the active patients with no flowsheet entry of any kind on `since` or later, with their
    // name, SSN and last activity only; no one else's visit is read.
    QList<RosterPatient> notSeenSince(qint64 clinicIen, QDate since);

private:
    Store &store;
};
