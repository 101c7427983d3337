// The INR chart's points and the text each one shows.
#include "InrChartPoints.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

// Checks how INR reports become chart points: one point per day and value, kept in day order, with
// the reported texts joined into a mark. It also checks how day numbers turn into moments of a
// time zone. Tests that need points build their own TInrChartPoints, so nothing carries over from
// one test or data row to the next.
class TestRecordChartPoints : public QObject {
    Q_OBJECT
private slots:
    void sameDayAndValueMakeOnePoint_data();
    void sameDayAndValueMakeOnePoint();
    void qualifiedValueIsPlottedAtItsNumber();
    void marksFollowPointsArrivingOutOfOrder();
    void notANumberIsNotPlotted();
    void readingsAreAddedOldestFirst_data();
    void readingsAreAddedOldestFirst();
    void dayNumbers();
    void chartMomentsAreTheZonesMoments_data();
    void chartMomentsAreTheZonesMoments();
    void nearestPoint_data();
    void nearestPoint();
};

void TestRecordChartPoints::sameDayAndValueMakeOnePoint_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("mark");
    // Both reports carry the number 8, so they share one point and their differing texts are
    // joined in order of arrival: ">8 / 8".
    QTest::newRow("with and without a qualifier") << ">8"
                                                  << "8"
                                                  << ">8 / 8";
    // A text already in the mark is not repeated, so two reports of "2.5" read "2.5" and not "2.5
    // / 2.5".
    QTest::newRow("identical reports") << "2.5"
                                       << "2.5"
                                       << "2.5";
}

void TestRecordChartPoints::sameDayAndValueMakeOnePoint() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, mark);
    TInrChartPoints points;
    // Add takes the day number, the plain number, the text as reported and the label. It returns
    // true for the second call too, although that one only extends the mark of the existing point.
    QVERIFY(points.Add("46000", "8", first, "12/10/25"));
    QVERIFY(points.Add("46000", "8", second, "12/10/25"));
    QCOMPARE(points.Points().size(), 1);
    QCOMPARE(points.MarkText(0), mark);
}

void TestRecordChartPoints::qualifiedValueIsPlottedAtItsNumber() {
    TInrChartPoints points;
    // The number is plotted and the qualifier survives only in the mark, so the two are passed
    // separately.
    points.Add("46000", "1.1", "<1.1", "12/10/25");
    QCOMPARE(points.Points().value(0).inr, 1.1);
    QCOMPARE(points.MarkText(0), QStringLiteral("<1.1"));
    QCOMPARE(points.Points().value(0).label, QStringLiteral("12/10/25"));
}

void TestRecordChartPoints::marksFollowPointsArrivingOutOfOrder() {
    TInrChartPoints points;
    // The days arrive as 46010, 46000, 46005, 46020. Inserting a point in the middle has to move
    // the marks along with the points, or a reading would show another day's text.
    points.Add("46010", "2.1", "2.1", "c");
    points.Add("46000", "3.2", "3.2", "a");
    points.Add("46005", "2.7", "2.7", "b");
    points.Add("46020", "1.9", "1.9", "d");
    QStringList labels, marks;
    for (int i = 0; i < points.Points().size(); ++i) {
        labels << points.Points()[i].label;
        marks << points.MarkText(i);
    }
    QCOMPARE(labels, (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(marks, (QStringList{"3.2", "2.7", "2.1", "1.9"}));
    QCOMPARE(points.MarkTexts(), marks);
    // Index 4 is one past the last of the four points; an index without a point gives an empty
    // text.
    QCOMPARE(points.MarkText(4), QString());
}

void TestRecordChartPoints::notANumberIsNotPlotted() {
    TInrChartPoints points;
    // A value or a day that is no number is refused with false, and neither the points nor
    // SeriesValues may grow, so the two stay in step.
    QVERIFY(!points.Add("46000", "x", "x", "a"));
    QVERIFY(!points.Add("", "2", "2", "a"));
    QVERIFY(points.Points().isEmpty());
    QVERIFY(points.SeriesValues.isEmpty());
}

void TestRecordChartPoints::readingsAreAddedOldestFirst_data() {
    QTest::addColumn<QStringList>("readings"); // reported|day|date, newest first as the server sends
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("newest first") << QStringList{"2.5|46000|b", "3.1|45990|a"} << QStringList{"a", "b"}
                                  << QStringList{"3.1", "2.5"};
    // The list is walked from its end, so "3" comes before ">3" in the mark. The shared point
    // keeps the label of the older report, "a".
    QTest::newRow("one day's reports joined oldest first")
        << QStringList{">3|46000|b", "3|46000|a"} << QStringList{"a"} << QStringList{"3 / >3"};
    // Three of the four readings are dropped without stopping the walk: a word, a negative number
    // and an empty value. Only the 2 of day 46000 is left.
    QTest::newRow("no number, below 0, no value")
        << QStringList{"abc|46003|w", "-1|46002|x", "|46001|y", "2|46000|z"} << QStringList{"z"}
        << QStringList{"2"};
    // AddReadings gets just the reported text, so it has to find the number 1.2 behind the "<"
    // itself.
    QTest::newRow("an outside lab's qualified value, and one without a value")
        << QStringList{"|46001|y", "<1.2|46000|z"} << QStringList{"z"} << QStringList{"<1.2"};
}

void TestRecordChartPoints::readingsAreAddedOldestFirst() {
    QFETCH(QStringList, readings);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, marks);
    QList<TInrReading> answer;
    for (const QString &reading : readings) {
        // Empty fields are kept by split, so "|46001|y" still gives three fields and the indexes
        // below stay valid.
        const QStringList fields = reading.split(u'|');
        answer.append({fields[0], fields[1], fields[2]});
    }
    TInrChartPoints points;
    points.AddReadings(answer);
    QStringList shownLabels;
    for (const TInrPoint &point : points.Points())
        shownLabels << point.label;
    QCOMPARE(shownLabels, labels);
    QCOMPARE(points.MarkTexts(), marks);
}

void TestRecordChartPoints::dayNumbers() {
    // Day 0 is 30 December 1899, which makes day 2 the first of January 1900. The fraction is the
    // part of the day gone by: 46000.5 is noon.
    QCOMPARE(DayNumberToDateTime(2), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    QCOMPARE(DayNumberToDateTime(46000.5), QDateTime(QDate(2025, 12, 9), QTime(12, 0)));
    // São Paulo went to summer time at midnight: 4 November 2018 began at one o'clock.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    // The fraction counts time elapsed since the day began and not the clock's reading: 0.25 is
    // six hours, and six hours after one o'clock is seven.
    QCOMPARE(DayNumberToDateTime(43408.25, saoPaulo), QDateTime(QDate(2018, 11, 4), QTime(7, 0), saoPaulo));
}

void TestRecordChartPoints::chartMomentsAreTheZonesMoments_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // In days; below zero runs from `to` back to `from`.
    QTest::addColumn<double>("step");
    QTest::newRow("UTC, two years") << QByteArray("UTC") << QDate(2024, 1, 1) << QDate(2025, 12, 31) << 1.0;
    QTest::newRow("Berlin, both changes of a year, four times a day")
        << QByteArray("Europe/Berlin") << QDate(2025, 3, 1) << QDate(2025, 11, 30) << 0.25;
    // The walk runs backwards here, so a TChartMoments that relied on days arriving in ascending
    // order would fail.
    QTest::newRow("Berlin, days in descending order")
        << QByteArray("Europe/Berlin") << QDate(2024, 1, 1) << QDate(2025, 12, 31) << -1.0;
    // A step of 0.125 is three hours, fine enough to land on both sides of a change within the
    // same day.
    QTest::newRow("Sao Paulo, a midnight skipped and an hour repeated")
        << QByteArray("America/Sao_Paulo") << QDate(2018, 10, 1) << QDate(2019, 3, 31) << 0.125;
    QTest::newRow("Havana, midnight skipped in spring and repeated in autumn")
        << QByteArray("America/Havana") << QDate(2023, 3, 1) << QDate(2023, 11, 30) << 0.25;
    // A change of half an hour catches code that takes the shift to be a whole hour.
    QTest::newRow("Lord Howe, half-hour changes")
        << QByteArray("Australia/Lord_Howe") << QDate(2024, 3, 1) << QDate(2024, 10, 31) << 0.5;
    QTest::newRow("New York, a fifteen-year history weekly")
        << QByteArray("America/New_York") << QDate(2011, 1, 3) << QDate(2026, 12, 21) << 7.0;
}

// DayNumberToDateTime is the reference: TChartMoments must give the same millisecond for each day
// of the walk. One object serves the whole walk, so whatever it keeps between calls must not alter
// a later answer.
void TestRecordChartPoints::chartMomentsAreTheZonesMoments() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(double, step);
    const QTimeZone tz(zone);
    // A system without this zone's data gives an invalid zone, so the test stops here and names
    // it.
    QVERIFY2(tz.isValid(), zone.constData());
    const QDate base(1899, 12, 30);
    // Whole day numbers count from 30 December 1899: 1 January 2024 is 45292.
    const double first = double(base.daysTo(from)), last = double(base.daysTo(to));
    TChartMoments moments(tz);
    // Both bounds are tested because the walk may run either way. The steps are whole numbers or
    // halves, quarters and eighths, which a double holds exactly, so the day does not drift and
    // the last one is reached.
    for (double day = step > 0 ? first : last; day >= first && day <= last; day += step) {
        const QDateTime expected = DayNumberToDateTime(day, tz);
        const qint64 got = moments.MSecsOf(day);
        QVERIFY2(got == expected.toMSecsSinceEpoch(),
                 qPrintable(QStringLiteral("day %1 (%2): %3 instead of %4")
                                .arg(day)
                                .arg(expected.toString(Qt::ISODate))
                                .arg(got)
                                .arg(expected.toMSecsSinceEpoch())));
    }
}

void TestRecordChartPoints::nearestPoint_data() {
    QTest::addColumn<double>("day");
    QTest::addColumn<int>("index");
    QTest::newRow("before the first") << 45000.0 << 0;
    QTest::newRow("on a point") << 46007.0 << 1;
    // The points lie at 46000, 46007 and 46014. Day 46010 is three days from the second and four
    // from the third, so index 1 wins; 46011 turns it round and gives 2.
    QTest::newRow("nearer the earlier") << 46010.0 << 1;
    QTest::newRow("nearer the later") << 46011.0 << 2;
    QTest::newRow("after the last") << 47000.0 << 2;
}

void TestRecordChartPoints::nearestPoint() {
    QFETCH(double, day);
    QFETCH(int, index);
    TInrChartPoints points;
    // Without points there is no nearest one, and -1 says so; a caller must check for it before
    // using the index.
    QCOMPARE(points.NearestPoint(day), -1);
    // The points are added out of order on purpose: the index returned counts in day order, not in
    // order of arrival.
    points.Add("46014", "2.0", "2.0", "c");
    points.Add("46000", "2.4", "2.4", "a");
    points.Add("46007", "3.1", "3.1", "b");
    QCOMPARE(points.NearestPoint(day), index);
}

// The tests need no application object. The .moc file is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_APPLESS_MAIN(TestRecordChartPoints)
#include "tst_record_chartpoints.moc"
