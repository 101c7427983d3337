/*
 * Works out the percent of days a patient's INR spent within the goal. InrValuesOf makes dated
 * numbers of the readings; TimeInTherapeuticRange reduces them to one value per day in a map
 * sorted by date, then walks neighbouring pairs and tests an interpolated value for each day
 * between them. Both goal readers share one parser that keeps the order written, so ValidGoalRange
 * can reject a reversed range that GoalRangeOf puts in order.
 */
#include "TimeInRange.h"

#include "InrChartPoints.h"
#include "LastInr.h"
#include "WorkstationFormats.h"

#include <QDateTime>

#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LongestInterpolatedGap = 56;
constexpr double HighestCountedInr = 10;
constexpr double LowestGoalBound = 1.0;
constexpr double HighestGoalBound = 5.0;
// Interpolated values land on a bound only up to rounding; a bound is in range.
constexpr double BoundTolerance = 1e-9;

// The cap is applied before the comparison, and on a tie the value listed first stays. With goal
// 2.0-3.0 the middle is 2.5, so of 3.4 and 2.2 on one day 2.2 is kept (0.3 off against 0.9).
QMap<QDate, double> oneValuePerDay(const QList<TInrValue> &values, TGoalRange goal) {
    const double middle = (goal.low + goal.high) / 2;
    QMap<QDate, double> byDay;
    for (const TInrValue &v : values) {
        if (!v.date.isValid())
            continue;
        const double value = std::min(v.value, HighestCountedInr);
        const auto known = byDay.constFind(v.date);
        if (known == byDay.cend() || std::fabs(value - middle) < std::fabs(*known - middle))
            byDay.insert(v.date, value);
    }
    return byDay;
}

bool inRange(double value, TGoalRange goal) {
    return value >= goal.low - BoundTolerance && value <= goal.high + BoundTolerance;
}

// The two numbers of "low-high" in the order written, whatever they are.
std::optional<TGoalRange> writtenGoalRange(const QString &goal) {
    const qsizetype dash = goal.indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    const auto first = RecordNumbers::parse(goal.left(dash));
    const auto second = RecordNumbers::parse(goal.mid(dash + 1));
    if (!first || !second)
        return std::nullopt;
    return TGoalRange{*first, *second};
}

} // namespace

std::optional<TGoalRange> GoalRangeOf(const QString &goal) {
    const auto written = writtenGoalRange(goal);
    if (!written)
        return std::nullopt;
    return TGoalRange{std::min(written->low, written->high), std::max(written->low, written->high)};
}

std::optional<TGoalRange> ValidGoalRange(const QString &goal) {
    const auto written = writtenGoalRange(goal);
    if (!written || written->low < LowestGoalBound || written->high > HighestGoalBound ||
        written->low >= written->high)
        return std::nullopt;
    return written;
}

std::optional<TTimeInRange> TimeInTherapeuticRange(const QList<TInrValue> &values, TGoalRange goal) {
    const QMap<QDate, double> byDay = oneValuePerDay(values, goal);
    if (byDay.isEmpty())
        return std::nullopt;
    const QDate newest = byDay.lastKey();
    // A value dated exactly one year before the newest still belongs to the period, since
    // lowerBound includes its key.
    const QDate periodStart = newest.addYears(-1);

    TTimeInRange result;
    result.to = newest;
    int daysInRange = 0;
    int valuesInPeriod = 0;
    std::optional<QPair<QDate, double>> previous;
    for (auto it = byDay.lowerBound(periodStart); it != byDay.cend(); ++it) {
        ++valuesInPeriod;
        if (!result.from.isValid())
            result.from = it.key();
        if (previous) {
            const int gap = int(previous->first.daysTo(it.key()));
            if (gap <= LongestInterpolatedGap) {
                // Counts from the earlier value's day up to, but not including, the later one's,
                // so a measured day is not counted by two gaps. From 2.0 to 4.0 over 4 days the
                // values are 2.0, 2.5, 3.0 and 3.5: with goal 2.0-3.0, three of four are in range.
                // Map keys are distinct, so gap is at least 1 and the division holds.
                for (int day = 0; day < gap; ++day) {
                    const double value = previous->second + (it.value() - previous->second) * day / gap;
                    daysInRange += inRange(value, goal) ? 1 : 0;
                }
                result.daysCounted += gap;
            }
        }
        // Moves on after a skipped gap too, so the next pair starts from this value.
        previous = qMakePair(it.key(), it.value());
    }
    // Two values more than 56 days apart leave daysCounted at 0, which must not reach the division
    // below.
    if (valuesInPeriod < 2 || result.daysCounted == 0)
        return std::nullopt;
    result.percent = 100.0 * daysInRange / result.daysCounted;
    return result;
}

QList<TInrValue> InrValuesOf(const QList<TInrReading> &readings) {
    QList<TInrValue> values;
    values.reserve(readings.size());
    for (const TInrReading &reading : readings) {
        const auto value = RecordNumbers::parse(InrNumberText(reading.reported));
        const auto day = DayNumberOf(reading.day);
        if (value && *value >= 0 && day)
            values.append({DayNumberToDate(*day), *value});
    }
    return values;
}
