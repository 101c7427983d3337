// The INR chart of the "Demographics" page: laboratory and outside INRs over time, each point
// showing the value as it was reported.
#include "DemographicsPage.h"

#include "LastInr.h"
#include "WorkstationFormats.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

// Keeps the series and both axes in members, because later points, and a raised maximum, change
// them in place. The series and the axes must be in the chart before attachAxis ties them
// together.
QChart *TDemographicsPage::CreateChart() {
    auto *chart = new QChart;
    QFont title = chart->titleFont();
    title.setBold(true);
    chart->setTitleFont(title);
    chart->setTitle(QStringLiteral("INR"));
    chart->legend()->hide();
    serINR = new QLineSeries(chart);
    serINR->setObjectName(QStringLiteral("serINR"));
    serINR->setPen(QPen(Qt::black, 1));
    serINR->setPointsVisible(true);
    serINR->setMarkerSize(4);
    chart->addSeries(serINR);
    FDateAxis = new QDateTimeAxis(chart);
    FDateAxis->setFormat(QStringLiteral("M/d/yyyy"));
    FDateAxis->setTickCount(6);
    FInrAxis = new QValueAxis(chart);
    FInrAxis->setRange(0, 7);
    // Eight ticks from 0 to 7 fall on the whole numbers, which suits the whole-number labels.
    FInrAxis->setTickCount(8);
    FInrAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(FDateAxis, Qt::AlignBottom);
    chart->addAxis(FInrAxis, Qt::AlignLeft);
    serINR->attachAxis(FDateAxis);
    serINR->attachAxis(FInrAxis);
    // The marks are plain graphics items that do not follow the plot by themselves, so each change
    // of its area, such as a resize, places them again.
    connect(chart, &QChart::plotAreaChanged, this, [this] { PlaceChartMarks(); });
    return chart;
}

// SeriesPoints decides whether a point is taken. The series is then rebuilt whole from it, so that
// index i means the same point in the series, in FMarks and in MarkText(i).
void TDemographicsPage::AddChartPoint(const QString &dayText, const QString &numericText,
                                      const QString &reportedText, const QString &dateText) {
    if (!SeriesPoints.Add(dayText, numericText, reportedText, dateText))
        return;
    QList<QPointF> points;
    // A date axis measures in milliseconds since the epoch, so the day numbers are converted
    // first.
    for (const TInrPoint &p : SeriesPoints.Points())
        points << QPointF(double(DayNumberToDateTime(p.day).toMSecsSinceEpoch()), p.inr);
    serINR->replace(points);
    const QList<TInrPoint> &all = SeriesPoints.Points();
    // A week on either side, so the first and last marks stay inside the plot.
    FDateAxis->setRange(DayNumberToDateTime(all.first().day - 7), DayNumberToDateTime(all.last().day + 7));
    // Marks already there are reused, since PlaceChartMarks gives every mark its text and place
    // anew; only the shortfall is created, as children of the chart, which deletes them with
    // itself.
    while (FMarks.size() < all.size()) {
        auto *mark = new QGraphicsSimpleTextItem(chrtINREnter->chart());
        QFont font = mark->font();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        mark->setFont(font);
        FMarks << mark;
    }
    PlaceChartMarks();
}

void TDemographicsPage::PlaceChartMarks() {
    QChart *chart = chrtINREnter->chart();
    const QList<QPointF> points = serINR->points();
    for (int i = 0; i < FMarks.size(); ++i) {
        QGraphicsSimpleTextItem *mark = FMarks[i];
        mark->setText(SeriesPoints.MarkText(i));
        // value(i) gives a default point when the series is shorter than the marks; the index test
        // below then hides that mark.
        const QPointF at = chart->mapToPosition(points.value(i), serINR);
        // Centred over the point with a gap of 3: a mark 20 wide and 12 high for a point at (100,
        // 80) goes to (90, 65).
        mark->setPos(at.x() - mark->boundingRect().width() / 2, at.y() - mark->boundingRect().height() - 3);
        // A mark is not clipped to the plot, so it is hidden when its point lies outside.
        mark->setVisible(i < points.size() && chart->plotArea().contains(at));
    }
}

void TDemographicsPage::SetChartGoal(const QString &goal) {
    // The whole title is written anew, so a changed goal replaces the earlier one.
    chrtINREnter->chart()->setTitle(QStringLiteral("INR  (Goal: ") + goal + u')');
}

void TDemographicsPage::SetChartMaximum(double maximum) {
    FInrAxis->setMax(maximum);
}

// Oldest first: the server sends the newest first, and marks are placed in the order added.
void TDemographicsPage::ChartLabInrs(const QList<TInrReading> &readings) {
    for (qsizetype i = readings.size() - 1; i >= 0; --i) {
        const TInrReading &reading = readings[i];
        const QString numeric = InrNumberText(reading.reported);
        const auto value = WorkstationFormats::parseNumber(numeric);
        // Text that gives no number is passed over, and so is a negative value; zero is charted.
        if (value && *value >= 0)
            AddChartPoint(reading.day, numeric, reading.reported, reading.date);
    }
}

void TDemographicsPage::ChartOutsideInrs(const QList<TInrReading> &readings) {
    for (qsizetype i = readings.size() - 1; i >= 0; --i) {
        const TInrReading &reading = readings[i];
        if (reading.reported.isEmpty())
            continue;
        const QString numeric = InrNumberText(reading.reported);
        const auto inr = WorkstationFormats::parseNumber(numeric);
        if (!inr)
            continue;
        if (*inr > 7)
            SetChartMaximum(*inr);
        AddChartPoint(reading.day, numeric, reading.reported, reading.date);
    }
}
