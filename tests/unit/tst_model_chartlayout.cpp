// Where the INR chart puts its axis top, its date labels and its marks, and what it says to a
// screen reader.
#include "InrChartLayout.h"
#include "WorkstationLocale.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<TInrReading>)

namespace {

QRectF markRect(const std::optional<QPointF> &corner, QSizeF size) {
    return QRectF(*corner, size);
}

bool lineCrosses(const QRectF &rect, const QList<QPointF> &line) {
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        // Sampled finely enough for segments a few hundred pixels long.
        for (int step = 0; step <= 400; ++step) {
            const QPointF p = line[i] + (line[i + 1] - line[i]) * (step / 400.0);
            if (rect.contains(p))
                return true;
        }
    }
    return false;
}

} // namespace

class TestChartLayout : public QObject {
    Q_OBJECT
private slots:
    void axisMaximum_data();
    void axisMaximum();
    void dateSteps_data();
    void dateSteps();
    void marksKeepClear();
    void markAvoidsALineThatOnlyGrazesItsPlace_data();
    void markAvoidsALineThatOnlyGrazesItsPlace();
    void pointAboveTheAxisHasItsMarkBelow();
    void crowdedMarksAreLeftOut();
    void speech_data();
    void speech();
};

void TestChartLayout::axisMaximum_data() {
    QTest::addColumn<QList<TInrReading>>("outside");
    QTest::addColumn<double>("maximum");
    QTest::newRow("none") << QList<TInrReading>{} << 7.0;
    QTest::newRow("an outside 9.5") << QList<TInrReading>{{"9.5", "46000", "12/10/25"}} << 9.5;
    QTest::newRow("within the axis") << QList<TInrReading>{{"6.9", "46000", "12/10/25"}} << 7.0;
    QTest::newRow("qualified") << QList<TInrReading>{{">8", "46000", "12/10/25"}} << 8.0;
    // Newest first: the newest value above 7 decides, even when an older one is higher.
    QTest::newRow("the newest above 7 decides")
        << QList<TInrReading>{{"2.5", "46020", "c"}, {"8.5", "46010", "b"}, {"12", "46000", "a"}} << 8.5;
    QTest::newRow("no number") << QList<TInrReading>{{"high", "46000", "12/10/25"}} << 7.0;
}

void TestChartLayout::axisMaximum() {
    QFETCH(QList<TInrReading>, outside);
    QFETCH(double, maximum);
    QCOMPARE(InrAxisMaximum(outside), maximum);
}

void TestChartLayout::dateSteps_data() {
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<int>("mostSteps");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("ticks");
    QTest::newRow("one point") << 46000.0 << 46000.0 << 10 << 45993.0 << 46007.0 << 3;
    QTest::newRow("a week apart every week") << 46000.0 << 46007.0 << 10 << 45993.0 << 46014.0 << 4;
    // 372 days in at most 8 steps: 7 weeks a step.
    QTest::newRow("a year in few steps") << 46000.0 << 46358.0 << 8 << 45993.0 << 46385.0 << 9;
    QTest::newRow("a time of day") << 46000.6 << 46006.2 << 10 << 45993.0 << 46014.0 << 4;
}

void TestChartLayout::dateSteps() {
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(int, mostSteps);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, ticks);
    const TDateAxisSteps steps = DateAxisSteps(first, last, mostSteps);
    QCOMPARE(steps.startDay, start);
    QCOMPARE(steps.endDay, end);
    QCOMPARE(steps.tickCount, ticks);
    const double step = (steps.endDay - steps.startDay) / (steps.tickCount - 1);
    QCOMPARE(std::fmod(step, 7.0), 0.0);
    QVERIFY(steps.endDay >= last + 7);
}

void TestChartLayout::marksKeepClear() {
    // A zigzag whose points are close enough that a mark centred above each would touch the next.
    const QSizeF size(30, 12);
    QList<QPointF> line;
    QList<TMarkRequest> marks;
    for (int i = 0; i < 8; ++i) {
        line << QPointF(40 + 36.0 * i, i % 2 ? 80 : 120);
        marks << TMarkRequest{line.last(), size};
    }
    const QRectF area(0, 0, 400, 200);
    const auto placed = PlaceMarks(marks, line, area);
    QCOMPARE(placed.size(), marks.size());
    for (int i = 0; i < placed.size(); ++i) {
        QVERIFY2(placed[i], qPrintable(QString::number(i)));
        const QRectF rect = markRect(placed[i], size);
        QVERIFY(area.contains(rect));
        QVERIFY2(!lineCrosses(rect, line), qPrintable(QString::number(i)));
        for (int j = 0; j < i; ++j)
            QVERIFY(!rect.intersects(markRect(placed[j], size)));
        // Near its own point, so a reader knows whose value it is.
        QVERIFY(QLineF(rect.center(), line[i]).length() < 2 * size.width());
    }
}

void TestChartLayout::markAvoidsALineThatOnlyGrazesItsPlace_data() {
    // The point is at (200, 100); each line cuts a corner or an edge of the place just above it
    // with neither end inside that place.
    QTest::addColumn<QList<QPointF>>("line");
    QTest::newRow("rising out through the top from the left")
        << QList<QPointF>{{100, 100}, {184, 92}, {204, 62}, {300, 62}};
    QTest::newRow("falling in through the top to the right")
        << QList<QPointF>{{100, 62}, {196, 62}, {216, 92}, {300, 100}};
    QTest::newRow("falling through the bottom from the left")
        << QList<QPointF>{{100, 60}, {184, 90}, {204, 120}, {300, 120}};
    QTest::newRow("level with the top edge") << QList<QPointF>{{100, 85}, {300, 85}};
}

void TestChartLayout::markAvoidsALineThatOnlyGrazesItsPlace() {
    QFETCH(QList<QPointF>, line);
    const QSizeF size(30, 12);
    const auto placed = PlaceMarks({{QPointF(200, 100), size}}, line, QRectF(0, 0, 400, 200));
    QVERIFY(placed[0]);
    QVERIFY(!lineCrosses(markRect(placed[0], size), line));
}

void TestChartLayout::pointAboveTheAxisHasItsMarkBelow() {
    // The line runs to the value itself, above the plot; the point is drawn where it leaves.
    const QRectF area(0, 20, 400, 200);
    const QPointF atTop(200, 20);
    const auto placed = PlaceMarks({{atTop, QSizeF(24, 12)}},
                                   {QPointF(150, 150), QPointF(200, -60), QPointF(250, 150)}, area);
    QVERIFY(placed[0]);
    QVERIFY(placed[0]->y() > atTop.y());
}

void TestChartLayout::crowdedMarksAreLeftOut() {
    // Forty points on two pixels: one mark fits at each place around them, the rest do not.
    QList<TMarkRequest> marks;
    QList<QPointF> line;
    for (int i = 0; i < 40; ++i) {
        line << QPointF(200 + i * 0.05, 100);
        marks << TMarkRequest{line.last(), QSizeF(30, 12)};
    }
    const auto placed = PlaceMarks(marks, line, QRectF(0, 0, 400, 200));
    QList<QRectF> shown;
    for (const auto &corner : placed)
        if (corner)
            shown << markRect(corner, QSizeF(30, 12));
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.size() < 40);
    for (int i = 0; i < shown.size(); ++i)
        for (int j = 0; j < i; ++j)
            QVERIFY(!shown[i].intersects(shown[j]));
}

void TestChartLayout::speech_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("values");
    QTest::newRow("decimal point") << QLocale::c() << "2.5";
    QTest::newRow("decimal comma") << WorkstationLocale::decimalComma() << "2,5";
}

void TestChartLayout::speech() {
    QFETCH(QLocale, locale);
    QFETCH(QString, values);
    const WorkstationLocale workstation(locale);
    QCOMPARE(
        ChartSpeech({}),
        QStringLiteral("This chart plots INR as a function of time. There are no INR values to report."));
    QCOMPARE(ChartSpeech({{46000, 2.5, "12/10/25"}, {46007, 10, "12/17/25"}}),
             QStringLiteral("This chart plots INR as a function of time. The INR value was ") + values +
                 QStringLiteral(" on 12/10/25. The INR value was 10 on 12/17/25."));
}

QTEST_APPLESS_MAIN(TestChartLayout)
#include "tst_model_chartlayout.moc"
