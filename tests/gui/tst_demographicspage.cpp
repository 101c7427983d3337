// The "Demographics" page: the INR chart with its marks, its axis and goal band, the percent in
// goal and its switch, and the time in therapeutic range.
#include "Controls.h"
#include "DemographicsPage.h"
#include "ScreenReader.h"
#include "Screenshot.h"
#include "WorkstationLocale.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

namespace {

// Newest first, as the server sends them: a value every two weeks from day 46000 on.
QList<TInrReading> labReadings(const QList<QString> &values) {
    QList<TInrReading> readings;
    for (int i = 0; i < values.size(); ++i) {
        // Three values get days 46000, 46014 and 46028. Prepending then puts day 46028 at index 0,
        // so callers write values oldest first and the page receives them newest first.
        const int day = 46000 + 14 * i;
        readings.prepend({values[i], QString::number(day), QStringLiteral("day %1").arg(day)});
    }
    return readings;
}

QChartView *chartView(const TDemographicsPage &page) {
    return control<QChartView>(page, "chrtINREnter");
}

// The chart's series of that name: the chart, not the page, holds its series.
template <class T> T *series(const TDemographicsPage &page, const char *name) {
    // The first series with the name wins. If it is of another type than T, qobject_cast makes the
    // result null.
    for (QAbstractSeries *s : chartView(page)->chart()->series())
        if (s->objectName() == QLatin1String(name))
            return qobject_cast<T *>(s);
    // QFAIL leaves with a bare return, which a function returning a pointer cannot use, so the
    // failure is recorded directly.
    QTest::qFail(qPrintable(QStringLiteral("no series named ") + QLatin1String(name)), __FILE__, __LINE__);
    return nullptr;
}

// Takes the first vertical axis. For a chart without one, value(0) is null and the cast passes
// that null on.
QValueAxis *inrAxis(TDemographicsPage &page) {
    return qobject_cast<QValueAxis *>(chartView(page)->chart()->axes(Qt::Vertical).value(0));
}

QDateTimeAxis *dateAxis(TDemographicsPage &page) {
    return qobject_cast<QDateTimeAxis *>(chartView(page)->chart()->axes(Qt::Horizontal).value(0));
}

// Hidden marks are left out, so the size of the result tells how many are on show. Scene
// coordinates let the rectangles of different marks be compared with one another.
QList<QRectF> shownMarks(const TDemographicsPage &page) {
    QList<QRectF> rects;
    for (const QGraphicsSimpleTextItem *mark : page.ChartMarks())
        if (mark->isVisible())
            rects << mark->sceneBoundingRect();
    return rects;
}

} // namespace

class TestDemographicsPage : public QObject {
    Q_OBJECT
private slots:
    void marksAreReadable();
    void dateAxisFollowsTheWidth_data();
    void dateAxisFollowsTheWidth();
    void axisTop_data();
    void axisTop();
    void goalBandFollowsTheGoal();
    void pointerTellsTheValue();
    void focusSpeech();
    void switchRefreshesThePercentInGoal();
    void timeInRange();
    void decimalCommaWorkstation();
};

void TestDemographicsPage::marksAreReadable() {
    TDemographicsPage page;
    page.resize(900, 460);
    page.ChartLabInrs(labReadings({"2.1", "2.6", "3.4", ">10", "1.8", "2.4", "2.5", "<1.0", "2.9", "3.1"}));
    page.SetChartGoal("2.0-3.0");
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Waits for the marks to be laid out through the event loop. Ten means that at this width no
    // mark had to be hidden.
    QTRY_COMPARE(shownMarks(page).size(), 10);
    const QList<QRectF> marks = shownMarks(page);
    const QRectF plot = chartView(page)->chart()->plotArea();
    for (int i = 0; i < marks.size(); ++i) {
        QVERIFY(plot.contains(marks[i]));
        // With j below i each pair is tested once, 45 pairs for ten marks.
        for (int j = 0; j < i; ++j)
            QVERIFY(!marks[i].intersects(marks[j]));
    }
    QStringList texts;
    // ChartMarks also holds hidden marks, and its order is oldest first, the reverse of the list
    // handed to ChartLabInrs.
    for (const QGraphicsSimpleTextItem *mark : page.ChartMarks())
        texts << mark->text();
    QCOMPARE(texts, (QStringList{"2.1", "2.6", "3.4", ">10", "1.8", "2.4", "2.5", "<1.0", "2.9", "3.1"}));
    // The laboratory's ">10" lies above the axis: it is drawn on the top edge with its own marker.
    QCOMPARE(series<QScatterSeries>(page, "serINRAbove")->points().size(), 1);
    // The two bounds pin the marker to the strip between 6.8 and 7.0: inside the axis, yet right
    // at its top.
    QVERIFY(series<QScatterSeries>(page, "serINRAbove")->points()[0].y() <= 7.0);
    QVERIFY(series<QScatterSeries>(page, "serINRAbove")->points()[0].y() > 6.8);
    QVERIFY(!saveScreenshot(&page, "demographics_chart").isEmpty());

    // Marks stay with their points when the chart changes size.
    page.resize(640, 380);
    // The old plot area is the yardstick: until it has changed, a mapped position would still
    // belong to the old size.
    QTRY_VERIFY(chartView(page)->chart()->plotArea() != plot);
    // Index 2 is the third reading, "3.4" on day 46028. The same index into ChartMarks gives its
    // mark, so the two can be measured against each other.
    const QPointF fourth = chartView(page)->chart()->mapToPosition(
        series<QLineSeries>(page, "serINR")->points()[2], series<QLineSeries>(page, "serINR"));
    const QGraphicsSimpleTextItem *mark = page.ChartMarks()[2];
    // The smaller chart may hide this mark, and then there is nothing to measure. A shown mark
    // sits beside its point, not on it, hence a tolerance of 40 instead of equality.
    if (mark->isVisible())
        QVERIFY(QLineF(mark->sceneBoundingRect().center(), fourth).length() < 40);
}

void TestDemographicsPage::dateAxisFollowsTheWidth_data() {
    QTest::addColumn<int>("shownWidth");
    // Both directions are run, since dates could be thinned out on narrowing and yet not be added
    // again on widening.
    QTest::addColumn<int>("resizedWidth");
    QTest::newRow("narrowed") << 1400 << 640;
    QTest::newRow("widened") << 640 << 1400;
}

// The dates of a chart given a new width are those of a chart shown at that width at once.
void TestDemographicsPage::dateAxisFollowsTheWidth() {
    QFETCH(int, shownWidth);
    QFETCH(int, resizedWidth);
    QList<QString> values;
    for (int i = 0; i < 60; ++i)
        values << QString::number(2 + i % 10 / 10.0);
    // One page is shown at the first width and resized; the other has the final width from the
    // start and supplies the expected axis. The 60 values cycle from 2.0 to 2.9 and span 59 x 14 =
    // 826 days.
    TDemographicsPage resized, direct;
    resized.resize(shownWidth, 460);
    direct.resize(resizedWidth, 460);
    for (TDemographicsPage *page : {&resized, &direct}) {
        page->ChartLabInrs(labReadings(values));
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
    }
    // Read before the resize, so that the test can prove the tick count really changed. Without
    // that check, an axis that ignores the width could pass if both widths gave the same count.
    const int shownTicks = dateAxis(resized)->tickCount();
    resized.resize(resizedWidth, 460);
    // The axes are comparable only once both plot areas are equal, which the resized page reaches
    // after its layout has run.
    QTRY_COMPARE(chartView(resized)->chart()->plotArea(), chartView(direct)->chart()->plotArea());
    QVERIFY(dateAxis(resized)->tickCount() != shownTicks);
    QCOMPARE(dateAxis(resized)->tickCount(), dateAxis(direct)->tickCount());
    QCOMPARE(dateAxis(resized)->min(), dateAxis(direct)->min());
    QCOMPARE(dateAxis(resized)->max(), dateAxis(direct)->max());
}

void TestDemographicsPage::axisTop_data() {
    QTest::addColumn<bool>("outside");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("aboveTheAxis");
    // The same 9.5 is given from two sources. From outside it lifts the axis to 9.5 and needs no
    // marker; from the laboratory the top stays 7.0 and the value is marked as lying above.
    QTest::newRow("an outside 9.5 raises the top") << true << 9.5 << 0;
    QTest::newRow("a laboratory 9.5 does not") << false << 7.0 << 1;
}

void TestDemographicsPage::axisTop() {
    QFETCH(bool, outside);
    QFETCH(double, top);
    QFETCH(int, aboveTheAxis);
    TDemographicsPage page;
    const QList<TInrReading> readings = labReadings({"2.5", "9.5"});
    // The list is newest first, so index 0 is the 9.5. In the outside case mid(1) leaves the 2.5
    // for the laboratory, and mid(0, 1) hands over the 9.5 separately.
    page.ChartLabInrs(outside ? readings.mid(1) : readings);
    if (outside)
        page.ChartOutsideInrs(readings.mid(0, 1));
    QCOMPARE(inrAxis(page)->max(), top);
    // Two points in both rows: outside and laboratory values join one line, and a value above the
    // axis still has its place in it.
    QCOMPARE(series<QLineSeries>(page, "serINR")->points().size(), 2);
    QCOMPARE(series<QScatterSeries>(page, "serINRAbove")->points().size(), aboveTheAxis);
}

void TestDemographicsPage::goalBandFollowsTheGoal() {
    TDemographicsPage page;
    page.ChartLabInrs(labReadings({"2.5", "2.7"}));
    // Readings alone do not bring up the band; it needs a goal.
    QVERIFY(!series<QAreaSeries>(page, "serGoalBand")->isVisible());
    page.SetChartGoal("2.0-3.0");
    QCOMPARE(chartView(page)->chart()->title(), QStringLiteral("INR  (Goal: 2.0-3.0)"));
    QVERIFY(series<QAreaSeries>(page, "serGoalBand")->isVisible());
    QCOMPARE(series<QAreaSeries>(page, "serGoalBand")->lowerSeries()->points().value(0).y(), 2.0);
    QCOMPARE(series<QAreaSeries>(page, "serGoalBand")->upperSeries()->points().value(0).y(), 3.0);
    page.SetChartGoal("2.5-3.5");
    // A second goal must move the band that is already there. The upper edge is read at its other
    // end this time, so both ends are known to follow.
    QCOMPARE(series<QAreaSeries>(page, "serGoalBand")->lowerSeries()->points().value(0).y(), 2.5);
    QCOMPARE(series<QAreaSeries>(page, "serGoalBand")->upperSeries()->points().value(1).y(), 3.5);
    // The band reaches across the whole date axis.
    const QList<QPointF> low = series<QAreaSeries>(page, "serGoalBand")->lowerSeries()->points();
    QVERIFY(low[0].x() < series<QLineSeries>(page, "serINR")->points().first().x());
    QVERIFY(low[1].x() > series<QLineSeries>(page, "serINR")->points().last().x());
    // A goal with no numeric range has no limits to draw, so the earlier band must disappear and
    // not stay at 2.5-3.5.
    page.SetChartGoal("Other");
    QVERIFY(!series<QAreaSeries>(page, "serGoalBand")->isVisible());
}

void TestDemographicsPage::pointerTellsTheValue() {
    TDemographicsPage page;
    page.ChartLabInrs(labReadings({"2.5", ">10", "2.7"}));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Near the second point, a little after it.
    const QPointF near = series<QLineSeries>(page, "serINR")->points()[1] + QPointF(3600000.0, 0);
    // The signal is emitted by the test itself, so no mouse movement has to hit the line. True
    // means the pointer came onto the series, false that it left.
    emit series<QLineSeries>(page, "serINR")->hovered(near, true);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral(">10 on day 46014"));
    emit series<QLineSeries>(page, "serINR")->hovered(near, false);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestDemographicsPage::focusSpeech() {
    QStringList spoken;
    ScreenReader::setListener([&spoken](const QString &text) { spoken << text; });
    TDemographicsPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    chartView(page)->setFocus();
    QTRY_COMPARE(spoken.size(), 1);
    QVERIFY(spoken[0].endsWith("There are no INR values to report."));
    // The chart has the focus already, and setting it again would raise no focus event. Moving it
    // to a button first makes the next setFocus count.
    control<QPushButton>(page, "btnRemind")->setFocus();
    page.ChartLabInrs(labReadings({"2.5"}));
    chartView(page)->setFocus();
    // Exactly two texts: neither the button's focus nor the new readings may add speech of their
    // own.
    QTRY_COMPARE(spoken.size(), 2);
    QCOMPARE(
        spoken[1],
        QStringLiteral("This chart plots INR as a function of time. The INR value was 2.5 on day 46000."));
    // The listener holds a reference to the local list, so it is removed before that list goes out
    // of scope.
    ScreenReader::setListener({});
}

void TestDemographicsPage::switchRefreshesThePercentInGoal() {
    QStringList spoken;
    ScreenReader::setListener([&spoken](const QString &text) { spoken << text; });
    TDemographicsPage page;
    page.ShowFigures({"80", "10"}, {"90", "12"});
    QList<bool> asked;
    // The test plays the page's owner: the page asks by signal which figure it wants, and the
    // answer comes back through ShowPercentInGoal while the click is still being handled.
    connect(&page, &TDemographicsPage::percentInGoalWanted, &page, [&](bool stableOnly) {
        asked << stableOnly;
        page.ShowPercentInGoal(stableOnly ? TRateFigure{"80", "10"} : TRateFigure{"75", "16"});
    });
    REQUIRE_CONTROL(button, QPushButton, page, "btnSwitch");
    QCOMPARE(button->text(), QStringLiteral("&Switch"));
    button->click();
    QCOMPARE(control<QGroupBox>(page, "gbxPGoal")->title(), QStringLiteral("Percent in Goal (ALL):"));
    QCOMPARE(control<QLabel>(page, "lblPGoal")->text(), QStringLiteral("75%"));
    QCOMPARE(control<QLabel>(page, "lblPGoalCount")->text(), QStringLiteral("of 16 INR values:"));
    button->click();
    QCOMPARE(control<QGroupBox>(page, "gbxPGoal")->title(), QStringLiteral("Percent in Goal (stable):"));
    QCOMPARE(control<QLabel>(page, "lblPGoal")->text(), QStringLiteral("80%"));
    QCOMPARE(control<QLabel>(page, "lblPGoalCount")->text(), QStringLiteral("of 10 INR values:"));
    // The page starts on the stable figure, so the first click asks for all values (false) and the
    // second for the stable ones again (true).
    QCOMPARE(asked, (QList<bool>{false, true}));
    // One text for each click; the figures first put up by ShowFigures are not spoken.
    QCOMPARE(spoken, (QStringList{"Percent in Goal (ALL): of 16 INR values: 75%",
                                  "Percent in Goal (stable): of 10 INR values: 80%"}));
    // The switch concerns the percent in goal alone, so the show rate keeps the 90 given at the
    // start.
    QCOMPARE(control<QLabel>(page, "lblShowRate")->text(), QStringLiteral("90%"));
    ScreenReader::setListener({});
}

void TestDemographicsPage::timeInRange() {
    TDemographicsPage page;
    REQUIRE_CONTROL(box, QGroupBox, page, "gbxTTR");
    QCOMPARE(box->title(), QStringLiteral("TTR (Rosendaal):"));
    QVERIFY(box->toolTip().contains("percent in goal"));
    // 62.5 is shown rounded up as 63%. The 353 days are the distance between the two dates, 365
    // less the 12 days missing to a full year.
    page.ShowTimeInRange("2.0-3.0", TTimeInRange{62.5, QDate(2025, 12, 22), QDate(2026, 12, 10), 353});
    QCOMPARE(control<QLabel>(page, "lblTTR")->text(), QStringLiteral("63% (goal 2.0-3.0)"));
    QCOMPARE(control<QLabel>(page, "lblTTRPeriod")->text(),
             QStringLiteral("12/22/25 to 12/10/26, 353 days counted"));
    // Too few values still names the goal in the message, but the period of the former figure must
    // be cleared.
    page.ShowTimeInRange("2.5-3.5", std::nullopt);
    QCOMPARE(control<QLabel>(page, "lblTTR")->text(), QStringLiteral("not enough INR values (goal 2.5-3.5)"));
    QCOMPARE(control<QLabel>(page, "lblTTRPeriod")->text(), QString());
    // Without a goal to count against there is no figure, and no old one stays up.
    page.ShowTimeInRange("2.0-3.0", TTimeInRange{62.5, QDate(2025, 12, 22), QDate(2026, 12, 10), 353});
    page.ShowTimeInRange(QString(), std::nullopt);
    QCOMPARE(control<QLabel>(page, "lblTTR")->text(), QStringLiteral("no valid INR goal"));
    QCOMPARE(control<QLabel>(page, "lblTTRPeriod")->text(), QString());
}

// The chart's title and marks, the pointer's value and the last HCT read with the workstation's
// decimal comma; the values kept for the figures stay the record's.
void TestDemographicsPage::decimalCommaWorkstation() {
    // Created before the page and kept to the end of the test, so that every text below is formed
    // under the decimal comma.
    const WorkstationLocale comma(WorkstationLocale::decimalComma());
    TDemographicsPage page;
    page.resize(900, 460);
    page.ChartLabInrs(labReadings({"2.1", ">10", "2.65"}));
    page.SetChartGoal("2.0-3.0");
    page.ShowLastHct({QStringLiteral("41.5"), QStringLiteral("12/01/26"), false});
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(chartView(page)->chart()->title(), QStringLiteral("INR  (Goal: 2,0-3,0)"));
    QCOMPARE(control<QLabel>(page, "lblHCT")->text(), QStringLiteral("41,5"));
    QTRY_COMPARE(shownMarks(page).size(), 3);
    QStringList texts;
    for (const QGraphicsSimpleTextItem *mark : page.ChartMarks())
        texts << mark->text();
    // Only the decimal sign changes: ">10" has none and stays as it is, and "2.65" keeps both its
    // decimals.
    QCOMPARE(texts, (QStringList{"2,1", ">10", "2,65"}));
    // The plotted value must still be the number 2.65; a comma text fed back into the conversion
    // would spoil the point.
    QCOMPARE(series<QLineSeries>(page, "serINR")->points()[2].y(), 2.65);
    emit series<QLineSeries>(page, "serINR")->hovered(series<QLineSeries>(page, "serINR")->points()[0], true);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("2,1 on day 46000"));
}

QTEST_MAIN(TestDemographicsPage)
#include "tst_demographicspage.moc"
