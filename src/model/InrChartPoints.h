// The points of the INR chart and the text each one shows: the value as it was reported, with
// its ">" or "<", or several reports of one day and value joined by " / ".
#pragma once

#include "LabResults.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <utility>

// One point's bookkeeping.
struct tSeriesValues {
    int SeriesIndex = 0;
    QString SeriesValue; // mark text
    QString SeriesDTH;   // day number text as received
    QString SeriesFloat; // numeric value text
};

struct TInrPoint {
    double day = 0; // days since 30 December 1899; a fraction is a time of day
    double inr = 0;
    QString label; // the date text received with it
};

class TInrChartPoints {
public:
    // Adds a report, or joins it to the point of the same day number and value. Returns false
    // when the day number or the value is no number.
    bool Add(const QString &dayText, const QString &numericText, const QString &reportedText,
             const QString &dateText);
    // Adds the readings of an INR answer, the clinic's or an outside lab's, oldest first, as the
    // server sends the newest first. A reading without a value, or whose value is no number or
    // below 0, gives no point.
    void AddReadings(const QList<TInrReading> &readings);
    void Clear();

    // The points in ascending order of their day.
    const QList<TInrPoint> &Points() const { return FPoints; }
    // The text of the point at an index; empty when no record has that index.
    QString MarkText(int index) const;
    // Every point's text, by index, in one pass.
    QStringList MarkTexts() const;
    // The point whose day is nearest the given one; -1 without points.
    int NearestPoint(double day) const;

    QList<tSeriesValues> SeriesValues;

private:
    QList<TInrPoint> FPoints;
    // Where in SeriesValues the record of a day number and value text is, so that a long history
    // is not searched for every report.
    QHash<std::pair<QString, QString>, qsizetype> FRecordOf;
};

// Days since 30 December 1899 as a moment, local time unless a zone is given (a chart of
// thousands of points converts through one zone object rather than the C library's local time,
// which looks at the zone file on every call).
QDateTime DayNumberToDateTime(double day, const QTimeZone &zone = QTimeZone::systemTimeZone());
// The calendar day of a day number.
QDate DayNumberToDate(double day);
// A day number as the server answers it, from the first day of the year 1 to the last of 9999; a
// day beyond those years counts as no number, as text that holds none does, so that no point or
// day of the time in range lies where no date is.
std::optional<double> DayNumberOf(QStringView text);

// Day numbers as milliseconds since the epoch, the same moments DayNumberToDateTime gives, for a
// chart's thousands of points: the zone's offset is looked up once for each stretch between its
// transitions instead of building a date and time for every point. Fastest for days in order.
class TChartMoments {
public:
    explicit TChartMoments(const QTimeZone &zone = QTimeZone::systemTimeZone());
    qint64 MSecsOf(double day);

private:
    QTimeZone FZone;
    // The zone's offset from UTC holds for the moments from FFrom up to FUntil.
    qint64 FOffsetMSecs = 0;
    qint64 FFrom = 0;
    qint64 FUntil = 0;
};
