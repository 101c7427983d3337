// The figures the server works out from a patient's flowsheet: percent of INR values within
// goal, show rate, and the outside INR lines for the chart. Plain functions over stored entries.
#pragma once

#include "store/AnticoagFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace FlowsheetFigures {

// The number in a reported INR: what follows ">" and then "<" when present (">8.0" is 8).
std::optional<double> inrNumber(const QString &reported);
// "2.0-3.0" as its bounds, the lower first whatever order they were written in.
std::optional<std::pair<double, double>> goalRange(const QString &goal);

struct Share {
    int percent = 0; // rounded to a whole number
    int count = 0;
};

// Completed entries dated from `since` on that have a numeric INR and a goal (the entry's own,
// else the patient's current goal); stableOnly leaves out visits at which the patient counted as
// complex. The bounds are within goal.
Share percentInGoal(const QList<FlowsheetEntry> &entries, const QString &currentGoal, QDate since,
                    bool stableOnly);
// Completed visits dated from `since` on, and the share of them that were not missed
// appointments (show code 3). None when there were no visits.
std::optional<Share> showRate(const QList<FlowsheetEntry> &entries, QDate since);

// The lines for the outside INR values of a recent-entry list as the tool builds it: "^", then
// "^value^date" for each value ("^^2.1^08/03/26^2.4^09/01/26"), dates in the short date form.
// Answers "value^day number^date", newest first, one line per value and day; pairs that do not
// read are left out.
QStringList outsideInrLines(const QString &recentEntries);

} // namespace FlowsheetFigures
