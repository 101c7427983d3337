// The INR chart's points and the text each one shows.
#include "InrChartPoints.h"

#include <QDateTime>
#include <QTest>

class TestRecordChartPoints : public QObject {
    Q_OBJECT
private slots:
    void sameDayAndValueMakeOnePoint_data();
    void sameDayAndValueMakeOnePoint();
    void qualifiedValueIsPlottedAtItsNumber();
    void marksFollowPointsArrivingOutOfOrder();
    void notANumberIsNotPlotted();
    void dayNumbers();
};

void TestRecordChartPoints::sameDayAndValueMakeOnePoint_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("mark");
    QTest::newRow("with and without a qualifier") << ">8"
                                                  << "8"
                                                  << ">8 / 8";
    QTest::newRow("identical reports") << "2.5"
                                       << "2.5"
                                       << "2.5";
}

void TestRecordChartPoints::sameDayAndValueMakeOnePoint() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, mark);
    TInrChartPoints points;
    QVERIFY(points.Add("46000", "8", first, "12/10/25"));
    QVERIFY(points.Add("46000", "8", second, "12/10/25"));
    QCOMPARE(points.Points().size(), 1);
    QCOMPARE(points.MarkText(0), mark);
}

void TestRecordChartPoints::qualifiedValueIsPlottedAtItsNumber() {
    TInrChartPoints points;
    points.Add("46000", "1.1", "<1.1", "12/10/25");
    QCOMPARE(points.Points().value(0).inr, 1.1);
    QCOMPARE(points.MarkText(0), QStringLiteral("<1.1"));
    QCOMPARE(points.Points().value(0).label, QStringLiteral("12/10/25"));
}

void TestRecordChartPoints::marksFollowPointsArrivingOutOfOrder() {
    TInrChartPoints points;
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
    QCOMPARE(points.MarkText(4), QString());
}

void TestRecordChartPoints::notANumberIsNotPlotted() {
    TInrChartPoints points;
    QVERIFY(!points.Add("46000", "x", "x", "a"));
    QVERIFY(!points.Add("", "2", "2", "a"));
    QVERIFY(points.Points().isEmpty());
    QVERIFY(points.SeriesValues.isEmpty());
}

void TestRecordChartPoints::dayNumbers() {
    QCOMPARE(DayNumberToDateTime(2), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    QCOMPARE(DayNumberToDateTime(46000.5), QDateTime(QDate(2025, 12, 9), QTime(12, 0)));
}

QTEST_APPLESS_MAIN(TestRecordChartPoints)
#include "tst_record_chartpoints.moc"
