#include "InrChartPoints.h"

#include "WorkstationFormats.h"

#include <QDateTime>

#include <algorithm>

bool TInrChartPoints::Add(const QString &dayText, const QString &numericText, const QString &reportedText,
                          const QString &dateText) {
    for (tSeriesValues &record : SeriesValues) {
        if (record.SeriesDTH == dayText && record.SeriesFloat == numericText) {
            if (record.SeriesValue != reportedText)
                record.SeriesValue += QStringLiteral(" / ") + reportedText;
            return true;
        }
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
    for (tSeriesValues &record : SeriesValues)
        if (record.SeriesIndex >= index)
            ++record.SeriesIndex;
    SeriesValues.append({index, reportedText, dayText, numericText});
    return true;
}

void TInrChartPoints::Clear() {
    SeriesValues.clear();
    FPoints.clear();
}

QString TInrChartPoints::MarkText(int index) const {
    for (const tSeriesValues &record : SeriesValues)
        if (record.SeriesIndex == index)
            return record.SeriesValue;
    return QString();
}

QDateTime DayNumberToDateTime(double day) {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(day * 86400000.0 + 0.5));
}
