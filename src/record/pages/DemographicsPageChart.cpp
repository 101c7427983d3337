// The INR chart of the "Demographics" page: laboratory and outside INRs over time, each point
// showing the value as it was reported, over a band of the patient's goal range.
#include "DemographicsPage.h"

#include "Clock.h"
#include "InrChartLayout.h"
#include "ScreenReader.h"
#include "WorkstationFormats.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTimeAxis>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineSeries>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <utility>

namespace {

// Two pixels on either side of the point.
constexpr int MarkerSize = 5;
constexpr int AboveMarkerSize = 11;

QImage squareMarker() {
    QImage square(MarkerSize, MarkerSize, QImage::Format_ARGB32);
    square.fill(Qt::black);
    return square;
}

double dayOfChartX(double x) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(x));
    return double(QDate(1899, 12, 30).daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

QChart *TDemographicsPage::CreateChart() {
    auto *chart = new QChart;
    QFont title = chart->titleFont();
    title.setBold(true);
    chart->setTitleFont(title);
    chart->setTitle(QStringLiteral("INR"));
    chart->legend()->hide();
    QFont markFont = FMarkMeasure.font();
    markFont.setPointSizeF(markFont.pointSizeF() * 0.85);
    FMarkMeasure.setFont(markFont);

    FBandLow = new QLineSeries(chart);
    FBandHigh = new QLineSeries(chart);
    serGoalBand = new QAreaSeries(FBandHigh, FBandLow);
    serGoalBand->setObjectName(QStringLiteral("serGoalBand"));
    serGoalBand->setPen(Qt::NoPen);
    serGoalBand->setBrush(QColor(0x9C, 0xD6, 0x9C, 0x60));
    chart->addSeries(serGoalBand);

    serINR = new QLineSeries(chart);
    serINR->setObjectName(QStringLiteral("serINR"));
    serINR->setPen(QPen(Qt::black, 1));
    serINR->setLightMarker(squareMarker());
    serINR->setMarkerSize(MarkerSize);
    chart->addSeries(serINR);

    serINRAbove = new QScatterSeries(chart);
    serINRAbove->setObjectName(QStringLiteral("serINRAbove"));
    serINRAbove->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    serINRAbove->setMarkerSize(AboveMarkerSize);
    serINRAbove->setColor(QColor(0xC0, 0, 0));
    serINRAbove->setBorderColor(Qt::black);
    chart->addSeries(serINRAbove);

    FDateAxis = new QDateTimeAxis(chart);
    FDateAxis->setFormat(QStringLiteral("M/d/yyyy"));
    // No tick marks under the dates: the grid lines already lead the eye to them.
    FDateAxis->setLineVisible(false);
    FInrAxis = new QValueAxis(chart);
    FInrAxis->setRange(0, InrAxisTop);
    FInrAxis->setTickType(QValueAxis::TicksDynamic);
    FInrAxis->setTickAnchor(0);
    FInrAxis->setTickInterval(1);
    FInrAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(FDateAxis, Qt::AlignBottom);
    chart->addAxis(FInrAxis, Qt::AlignLeft);
    for (QAbstractSeries *series :
         {static_cast<QAbstractSeries *>(serGoalBand), static_cast<QAbstractSeries *>(serINR),
          static_cast<QAbstractSeries *>(serINRAbove)}) {
        series->attachAxis(FDateAxis);
        series->attachAxis(FInrAxis);
    }
    // Where points crowd each other out of their marks, the pointer still tells each value.
    connect(serINR, &QLineSeries::hovered, this, [this](const QPointF &at, bool entered) {
        const int index = SeriesPoints.NearestPoint(dayOfChartX(at.x()));
        if (!entered || index < 0) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(),
                           RecordNumbers::toWorkstation(SeriesPoints.MarkText(index)) +
                               QStringLiteral(" on ") + SeriesPoints.Points()[index].label,
                           chrtINREnter);
    });
    serGoalBand->hide();
    PlaceDateAxis();
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        PlaceDateAxis();
        PlaceChartMarks();
    });
    return chart;
}

// Oldest first: the server sends the newest first, and points are added in the order taken.
void TDemographicsPage::ChartLabInrs(const QList<TInrReading> &readings) {
    AddChartPoints(readings);
}

void TDemographicsPage::ChartOutsideInrs(const QList<TInrReading> &readings) {
    FInrAxis->setMax(InrAxisMaximum(readings));
    AddChartPoints(readings);
}

void TDemographicsPage::AddChartPoints(const QList<TInrReading> &readings) {
    SeriesPoints.AddReadings(readings);
    RefreshChart();
}

void TDemographicsPage::ClearChart() {
    SeriesPoints.Clear();
    RefreshChart();
}

void TDemographicsPage::RefreshChart() {
    QList<QPointF> points;
    points.reserve(SeriesPoints.Points().size());
    TChartMoments moments;
    for (const TInrPoint &p : SeriesPoints.Points())
        points << QPointF(double(moments.MSecsOf(p.day)), p.inr);
    serINR->replace(points);
    chrtINREnter->setAccessibleDescription(ChartSpeech(SeriesPoints.Points()));
    // A mark joins the chart's scene only once it has a place: thousands of crowded-out marks in
    // the scene would be sorted and visited on every paint and every activation of the window.
    while (FMarks.size() < points.size()) {
        auto *mark = new QGraphicsSimpleTextItem;
        mark->setFont(FMarkMeasure.font());
        mark->setZValue(10);
        mark->hide();
        FMarks << mark;
    }
    while (FMarks.size() > points.size())
        delete FMarks.takeLast();
    FPlacedAnchors.clear();
    PlaceDateAxis();
    PlaceGoalBand();
    PlaceChartMarks();
}

void TDemographicsPage::PlaceDateAxis() {
    const QChart *chart = serINR->chart();
    PlaceDateAxis(chart && chart->plotArea().width() > 0 ? chart->plotArea().width() : 400);
}

void TDemographicsPage::PlaceDateAxis(double width) {
    const QList<TInrPoint> &all = SeriesPoints.Points();
    const double today = double(QDate(1899, 12, 30).daysTo(Clock::today()));
    const double first = all.isEmpty() ? today : all.first().day;
    const double last = all.isEmpty() ? today : all.last().day;
    // Room for each date label and a gap.
    const QFontMetrics metrics(FDateAxis->labelsFont());
    const double room = metrics.horizontalAdvance(QStringLiteral("12/28/2026")) + 16;
    const TDateAxisSteps steps = DateAxisSteps(first, last, std::max(1, int(width / room)));
    const QDateTime from = DayNumberToDateTime(steps.startDay), to = DayNumberToDateTime(steps.endDay);
    if (FDateAxis->min() != from || FDateAxis->max() != to)
        FDateAxis->setRange(from, to);
    if (FDateAxis->tickCount() != steps.tickCount)
        FDateAxis->setTickCount(steps.tickCount);
}

void TDemographicsPage::SetChartGoal(const QString &goal) {
    serINR->chart()->setTitle(QStringLiteral("INR  (Goal: ") + RecordNumbers::toWorkstation(goal) + u')');
    // A goal that is no goal draws no band to be read as one.
    FGoal = ValidGoalRange(goal);
    PlaceGoalBand();
    PlaceChartMarks();
}

void TDemographicsPage::PlaceGoalBand() {
    serGoalBand->setVisible(FGoal.has_value());
    if (!FGoal)
        return;
    const double from = double(FDateAxis->min().toMSecsSinceEpoch());
    const double to = double(FDateAxis->max().toMSecsSinceEpoch());
    FBandLow->replace({QPointF(from, FGoal->low), QPointF(to, FGoal->low)});
    FBandHigh->replace({QPointF(from, FGoal->high), QPointF(to, FGoal->high)});
}

void TDemographicsPage::PlaceChartMarks() {
    QChart *chart = serINR->chart();
    const QRectF plot = chart->plotArea();
    const QList<QPointF> points = serINR->points();
    // A value above the axis is drawn whole just inside its top edge, where the line leaves.
    const double top = FInrAxis->max();
    const double inside =
        plot.height() > 0 ? AboveMarkerSize / 2.0 * (top - FInrAxis->min()) / plot.height() : 0;
    QList<QPointF> above, line, anchors;
    line.reserve(points.size());
    anchors.reserve(points.size());
    for (int i = 0; i < points.size() && i < FMarks.size(); ++i) {
        QPointF at = chart->mapToPosition(points[i], serINR);
        line << at;
        if (points[i].y() > top) {
            above << QPointF(points[i].x(), top - inside);
            at = chart->mapToPosition(above.last(), serINR);
        }
        anchors << at;
    }
    if (serINRAbove->points() != above)
        serINRAbove->replace(above);
    // Laying out thousands of marks for a chart no one sees is wasted: showing it places them.
    if (!FChartShown || !chrtINREnter->isVisible())
        return;
    QStringList texts = SeriesPoints.MarkTexts();
    for (QString &text : texts)
        text = RecordNumbers::toWorkstation(std::move(text));
    // Showing the chart and giving it its size both ask for the same places.
    if (plot == FPlacedPlot && anchors == FPlacedAnchors && texts == FPlacedTexts)
        return;
    QList<TMarkRequest> requests;
    requests.reserve(anchors.size());
    for (int i = 0; i < anchors.size(); ++i)
        requests << TMarkRequest{anchors[i], MarkSize(texts.value(i))};
    const QList<std::optional<QPointF>> corners = PlaceMarks(requests, line, plot);
    for (int i = 0; i < corners.size(); ++i) {
        QGraphicsSimpleTextItem *mark = FMarks[i];
        if (!corners[i]) {
            mark->hide();
            if (mark->scene())
                mark->scene()->removeItem(mark);
            continue;
        }
        mark->setText(texts.value(i));
        mark->setPos(*corners[i]);
        if (!mark->scene())
            mark->setParentItem(chart);
        mark->show();
    }
    FPlacedPlot = plot;
    FPlacedAnchors = anchors;
    FPlacedTexts = texts;
}

QSizeF TDemographicsPage::MarkSize(const QString &text) {
    // A history has a few dozen distinct values: each is measured once, as a mark draws it.
    auto known = FMarkSizes.constFind(text);
    if (known == FMarkSizes.cend()) {
        FMarkMeasure.setText(text);
        known = FMarkSizes.insert(text, FMarkMeasure.boundingRect().size());
    }
    return *known;
}

TDemographicsPage::~TDemographicsPage() {
    // Crowded-out marks are outside the chart's scene, so the page deletes every mark itself.
    qDeleteAll(FMarks);
}

bool TDemographicsPage::event(QEvent *event) {
    if (event->type() == QEvent::LayoutRequest && std::exchange(FMarksAsked, false))
        PlaceChartMarks();
    return QWidget::event(event);
}

bool TDemographicsPage::eventFilter(QObject *watched, QEvent *event) {
    // A window coming up lays its pages out more than once: the tabs first size their pages as the
    // pages ask, then to the room the tabs leave them. The marks are placed once that has settled,
    // and on each change of the chart's size after.
    if (watched == chrtINREnter && event->type() == QEvent::Show) {
        FChartShown = true;
        FMarksAsked = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    if (watched == chrtINREnter && event->type() == QEvent::Hide)
        FChartShown = false;
    // The dates for a new width are set before the chart lays itself out for it, taking the plot
    // to keep its margins: set after, they would have it laid out a second time.
    if (watched == chrtINREnter && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        const double plotWidth = serINR->chart()->plotArea().width();
        const int widening = resize->size().width() - resize->oldSize().width();
        if (plotWidth > 0 && resize->oldSize().isValid() && widening != 0)
            PlaceDateAxis(plotWidth + widening);
    }
    if (watched == chrtINREnter && event->type() == QEvent::FocusIn && ScreenReader::isRunning())
        ScreenReader::speak(ChartSpeech(SeriesPoints.Points()));
    return QWidget::eventFilter(watched, event);
}
