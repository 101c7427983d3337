#include "InrChartPoints.h"

#include "WorkstationFormats.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

bool TInrChartPoints::Add(const QString &dayText, const QString &numericText, const QString &reportedText,
                          const QString &dateText) {
    const QString key = dayText + u'\x1f' + numericText;
    if (const auto known = FRecordOf.constFind(key); known != FRecordOf.cend()) {
        tSeriesValues &record = SeriesValues[*known];
        if (record.SeriesValue != reportedText)
            record.SeriesValue += QStringLiteral(" / ") + reportedText;
        return true;
    }
    const auto day = WorkstationFormats::parseNumber(dayText);
    const auto inr = WorkstationFormats::parseNumber(numericText);
    if (!day || !inr)
        return false;
    // After the points of the same day, as a series keeps points added in ascending order.
    const auto at = std::upper_bound(FPoints.begin(), FPoints.end(), *day,
                                     [](double d, const TInrPoint &p) { return d < p.day; });
    const int index = int(at - FPoints.begin());
    FPoints.insert(index, TInrPoint{*day, *inr, dateText});
    // A point added after all others, as a history in date order is, moves none.
    if (index < FPoints.size() - 1)
        for (tSeriesValues &record : SeriesValues)
            if (record.SeriesIndex >= index)
                ++record.SeriesIndex;
    FRecordOf.insert(key, SeriesValues.size());
    SeriesValues.append({index, reportedText, dayText, numericText});
    return true;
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
    const double whole = std::floor(day);
    return QDateTime(DayNumberToDate(day), QTime(0, 0), zone)
        .addMSecs(qint64((day - whole) * 86400000.0 + 0.5));
}

QDate DayNumberToDate(double day) {
    return QDate(1899, 12, 30).addDays(qint64(std::floor(day)));
}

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
