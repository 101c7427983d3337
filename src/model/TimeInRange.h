// Time in therapeutic range by Rosendaal's method: the INR is taken to move in a straight line
// between two measured values, and the days it spends within the goal are counted. Unlike the
// percent of INR values in goal it weighs each value by the days it stands for.
#pragma once

#include "LabResults.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct TInrValue {
    QDate date;
    double value = 0;
};

struct TGoalRange {
    double low = 0;
    double high = 0;
};
// "2.0-3.0" (either order); none for a text that is not two numbers.
std::optional<TGoalRange> GoalRangeOf(const QString &goal);
// A goal the clinic can work to: "low-high" (the record's form) with 1.0 <= low < high <= 5.0.
// Anything else ("25", "3.0-2.0", "0.5-9") is no goal, and nothing is counted against it.
std::optional<TGoalRange> ValidGoalRange(const QString &goal);

struct TTimeInRange {
    double percent = 0;
    QDate from; // the first value of the period counted
    QDate to;   // the newest value
    int daysCounted = 0;
};

// Over the 12 months ending at the newest value: one value per calendar day (of several, the one
// closest to the goal's middle), values above 10 taken as 10, no interpolation across a gap of
// more than 56 days (its days are not counted), the goal's bounds in range. None with fewer than
// two values in the period or no day counted.
std::optional<TTimeInRange> TimeInTherapeuticRange(const QList<TInrValue> &values, TGoalRange goal);

// The INRs of the laboratory and of outside labs as values on their calendar days: a reported
// ">10" counts as 10; a report that is no number, or has no day, is left out.
QList<TInrValue> InrValuesOf(const QList<TInrReading> &readings);
