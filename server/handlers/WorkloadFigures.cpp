/*
 * Works out three clinic reports from a roster passed in, each in one walk over the patients, and
 * returns lines ready to show. Nothing is stored between calls, and the dates come from the
 * caller, so the same roster and dates give the same lines. The two reports that name patients do
 * so through patientColumn, which keeps their columns aligned.
 */
#include "WorkloadFigures.h"

#include "FlowsheetFigures.h"

#include "WorkstationFormats.h"

#include <QLocale>
#include <QMap>

#include <cmath>

namespace ClinicWorkload {

namespace {

constexpr int NameWidth = 30;

// Skips dashes and other marks: "123-45-6789" gives "6789". With fewer than four digits, those
// there are come back.
QString lastFour(const QString &ssn) {
    QString digits;
    for (const QChar c : ssn)
        if (c.isDigit())
            digits += c;
    return digits.right(4);
}

// Why the last visit does not count as within goal, or nothing when it does.
std::optional<QString> notAtGoal(const RosterVisit &visit, const QString &currentGoal) {
    // The goal in force at the visit comes first, so a later change of goal does not judge an old
    // visit anew.
    const QString goalText = visit.goal.trimmed().isEmpty() ? currentGoal : visit.goal;
    const auto value = FlowsheetFigures::inrNumber(visit.inr);
    if (!value)
        return QStringLiteral("no INR");
    const auto goal = FlowsheetFigures::goalRange(goalText);
    if (!goal)
        return QStringLiteral("INR %1, no goal on file").arg(visit.inr.trimmed());
    if (*value >= goal->first && *value <= goal->second)
        return std::nullopt;
    return QStringLiteral("INR %1 %2 goal %3")
        .arg(visit.inr.trimmed(), *value < goal->first ? QStringLiteral("below") : QStringLiteral("above"),
             goalText.trimmed());
}

} // namespace

QString patientColumn(const RosterPatient &patient) {
    return patient.name.left(NameWidth).leftJustified(NameWidth) + u' ' + patient.name.left(1) +
           lastFour(patient.ssn);
}

QStringList percentInGoal(const QList<RosterPatient> &patients, QDate since) {
    int counted = 0;
    QStringList missed;
    for (const RosterPatient &patient : patients) {
        // A visit on the day `since` itself counts. Patients without a recent visit are left out
        // of the percentage altogether, not counted as missed.
        if (!patient.lastVisit || patient.lastVisit->date < since)
            continue;
        ++counted;
        if (const auto why = notAtGoal(*patient.lastVisit, patient.goal))
            missed << patientColumn(patient) + QStringLiteral("  ") +
                          WorkstationFormats::shortDate(patient.lastVisit->date) + QStringLiteral("  ") +
                          *why;
    }
    // Also keeps the division below from having a zero divisor.
    if (counted == 0)
        return {QString()};
    // Each missed line stands for one counted patient, including those without an INR. With 7
    // counted and 2 missed, 5 of 7 is 71.4, shown as 71.
    const int inGoal = counted - int(missed.size());
    return QStringList{QString::number(std::lround(100.0 * inGoal / counted))} + missed;
}

QStringList clinicLoad(const QList<RosterPatient> &patients, QDate today, int days) {
    // Today is the first of the days, so 7 days end at today plus 6.
    const QDate last = today.addDays(days - 1);
    // The map keeps its dates sorted, which gives the lines their order.
    QMap<QDate, int> booked;
    for (const RosterPatient &patient : patients)
        if (patient.nextDraw && *patient.nextDraw >= today && *patient.nextDraw <= last)
            ++booked[*patient.nextDraw];
    // A fixed locale keeps the day names English whatever the server's own settings.
    const QLocale english(QLocale::English);
    QStringList lines;
    for (auto day = booked.begin(); day != booked.end(); ++day)
        lines << WorkstationFormats::shortDate(day.key()) + QStringLiteral("  ") +
                     english.toString(day.key(), QStringLiteral("ddd")) + QStringLiteral("  ") +
                     QString::number(day.value()).rightJustified(4);
    return lines;
}

QStringList lostToFollowUp(const QList<RosterPatient> &patients, QDate since) {
    QStringList lines;
    for (const RosterPatient &patient : patients) {
        // An entry on `since` itself is recent enough; a patient with no entry at all is listed.
        if (patient.lastActivity && *patient.lastActivity >= since)
            continue;
        lines << patientColumn(patient) + QStringLiteral("  ") +
                     (patient.lastActivity ? QStringLiteral("last entry ") +
                                                 WorkstationFormats::shortDate(*patient.lastActivity)
                                           : QStringLiteral("no flowsheet entry"));
    }
    return lines;
}

} // namespace ClinicWorkload
