/*
 * Keeps the chart's points sorted by day and, beside them, a record with the mark text of each.
 * AddReadings passes usable readings to Add, which either joins a report to a known point or
 * inserts a new one. SeriesValues stays in order of arrival while FPoints is in order of day;
 * SeriesIndex ties them, so an insertion has to renumber records. FRecordOf holds positions in
 * SeriesValues, so records must not be removed or reordered on their own. The remaining functions
 * convert day numbers, whose whole part is the day and whose fraction is the time.
 */
#include "InrChartPoints.h"

#include "LastInr.h"
#include "WorkstationFormats.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

bool TInrChartPoints::Add(const QString &dayText, const QString &numericText, const QString &reportedText,
                          const QString &dateText) {
    // The key is made of the texts as received, so "2.5" and "2.50" on one day become two points.
    const std::pair key{dayText, numericText};
    if (const auto known = FRecordOf.constFind(key); known != FRecordOf.cend()) {
        tSeriesValues &record = SeriesValues[*known];
        if (record.SeriesValue != reportedText)
            record.SeriesValue += QStringLiteral(" / ") + reportedText;
        return true;
    }
    const auto day = DayNumberOf(dayText);
    const auto inr = RecordNumbers::parse(numericText);
    if (!day || !inr)
        return false;
    // After the points of the same day, as a series keeps points added in ascending order.
    const auto at = std::upper_bound(FPoints.begin(), FPoints.end(), *day,
                                     [](double d, const TInrPoint &p) { return d < p.day; });
    // With points on days 10, 20 and 30, a new one on day 20 gets index 2, and the record that
    // held 2 moves to 3. The new record is appended after this shift, so it is not moved itself.
    const int index = int(at - FPoints.begin());
    FPoints.insert(index, TInrPoint{*day, *inr, dateText});
    // A point added after all others, as a history in date order is, moves none.
    if (index < FPoints.size() - 1)
        for (tSeriesValues &record : SeriesValues)
            if (record.SeriesIndex >= index)
                ++record.SeriesIndex;
    // Must come before the append: the size is then the position the new record is about to take.
    FRecordOf.insert(key, SeriesValues.size());
    SeriesValues.append({index, reportedText, dayText, numericText});
    return true;
}

void TInrChartPoints::AddReadings(const QList<TInrReading> &readings) {
    for (qsizetype i = readings.size() - 1; i >= 0; --i) {
        const TInrReading &reading = readings[i];
        // A report of ">8.0" is placed at 8.0 but keeps ">8.0" as its mark; a plain "8.0" on the
        // same day joins that point.
        const QString numeric = InrNumberText(reading.reported);
        // Add accepts negative values, so they have to be turned away here.
        const auto value = RecordNumbers::parse(numeric);
        if (value && *value >= 0)
            Add(reading.day, numeric, reading.reported, reading.date);
    }
}

void TInrChartPoints::Clear() {
    SeriesValues.clear();
    FPoints.clear();
    FRecordOf.clear();
}

QStringList TInrChartPoints::MarkTexts() const {
    QStringList texts(FPoints.size());
    for (const tSeriesValues &record : SeriesValues)
        if (record.SeriesIndex >= 0 && record.SeriesIndex < texts.size())
            texts[record.SeriesIndex] = record.SeriesValue;
    return texts;
}

QString TInrChartPoints::MarkText(int index) const {
    for (const tSeriesValues &record : SeriesValues)
        if (record.SeriesIndex == index)
            return record.SeriesValue;
    return QString();
}

QDateTime DayNumberToDateTime(double day, const QTimeZone &zone) {
    // Floor rather than truncation keeps the fraction positive before day 0: -1.25 is day -2 plus
    // 0.75, that is 18:00. The 0.5 rounds to the nearest millisecond.
    const double whole = std::floor(day);
    // Where a change to summer time skips midnight, the day begins when the clocks go forward.
    return DayNumberToDate(day).startOfDay(zone).addMSecs(qint64((day - whole) * 86400000.0 + 0.5));
}

QDate DayNumberToDate(double day) {
    return QDate(1899, 12, 30).addDays(qint64(std::floor(day)));
}

std::optional<double> DayNumberOf(QStringView text) {
    // 1 January 1 and 31 December 9999.
    constexpr double first = -693593, last = 2958465;
    const auto day = RecordNumbers::parse(text);
    // The bound of last + 1 admits times on the last day, such as 2958465.75. The negated form
    // also rejects NaN, for which both comparisons are false.
    if (!day || !(*day >= first && *day < last + 1))
        return std::nullopt;
    return day;
}

namespace {

constexpr qint64 MSecsPerDay = 86400000;
// Day number of 1 January 1970.
constexpr qint64 EpochDay = 25569;

} // namespace

TChartMoments::TChartMoments(const QTimeZone &zone) : FZone(zone) {}

qint64 TChartMoments::MSecsOf(double day) {
    const double whole = std::floor(day);
    // In UTC, day 25570.5 has its midnight at 86400000 and 43200000 ms since then, 129600000 in
    // all.
    const qint64 sinceMidnight = qint64((day - whole) * 86400000.0 + 0.5);
    // Midnight by the offset in hand is the zone's midnight where that offset holds; keeping a
    // day away from either end of its stretch leaves out the midnights a transition skips or
    // repeats.
    const qint64 midnight = (qint64(whole) - EpochDay) * MSecsPerDay - FOffsetMSecs;
    // FFrom and FUntil both start at 0, an empty stretch, so the first call goes on to the exact
    // lookup below, which fills them.
    if (midnight - MSecsPerDay >= FFrom && midnight + MSecsPerDay < FUntil)
        return midnight + sinceMidnight;
    const QDateTime exact = DayNumberToDate(day).startOfDay(FZone);
    FOffsetMSecs = qint64(FZone.offsetFromUtc(exact)) * 1000;
    // previousTransition looks strictly before the moment given; the extra millisecond lets a
    // transition at this very midnight count as the start of the stretch.
    const QDateTime from = FZone.previousTransition(exact.addMSecs(1)).atUtc;
    const QDateTime until = FZone.nextTransition(exact).atUtc;
    // A zone without a transition on one side gets a bound far beyond any day number in use, so
    // its offset holds on that side without end.
    FFrom = from.isValid() ? from.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min() / 2;
    FUntil = until.isValid() ? until.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max() / 2;
    return exact.addMSecs(sinceMidnight).toMSecsSinceEpoch();
}

// A binary search finds the first point on or after the day, which is then compared with the one
// before it. A tie goes to the earlier point: day 15 between 10 and 20 picks 10. Past the last
// point, the last is taken.
int TInrChartPoints::NearestPoint(double day) const {
    if (FPoints.isEmpty())
        return -1;
    const auto after = std::lower_bound(FPoints.begin(), FPoints.end(), day,
                                        [](const TInrPoint &p, double d) { return p.day < d; });
    const int index = int(after - FPoints.begin());
    if (index == FPoints.size())
        return index - 1;
    if (index > 0 && day - FPoints[index - 1].day <= FPoints[index].day - day)
        return index - 1;
    return index;
}
