// Time in therapeutic range by linear interpolation between INR values.
#include "TimeInRange.h"

#include <QTest>

// Checks the share of days in the goal range, from parsing the goal and the readings to the final
// percentage. Values are joined by straight lines and each day between two of them is judged by
// its interpolated value. A day is counted from the earlier value up to, but not including, the
// later one, so values on days 0 and 14 give 14 days. Most tables place their values with inr(),
// as day offsets from Day0.
Q_DECLARE_METATYPE(QList<TInrValue>)

namespace {
const QDate Day0(2026, 1, 5);
TInrValue inr(int day, double value) {
    return {Day0.addDays(day), value};
}
} // namespace

class TestTimeInRange : public QObject {
    Q_OBJECT
private slots:
    void goalRange_data();
    void goalRange();
    void validGoalRange_data();
    void validGoalRange();
    void figures_data();
    void figures();
    void notEnoughValues_data();
    void notEnoughValues();
    void periodIsTheLastYear();
    void valuesOfTheReadings();
};

void TestTimeInRange::goalRange_data() {
    QTest::addColumn<QString>("goal");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("2.0-3.0") << "2.0-3.0" << true << 2.0 << 3.0;
    // GoalRangeOf puts swapped bounds in order, while ValidGoalRange below refuses "3.0-2.0"; the
    // two are not interchangeable.
    QTest::newRow("swapped bounds") << "3-2" << true << 2.0 << 3.0;
    QTest::newRow("Other") << "Other" << false << 0.0 << 0.0;
    QTest::newRow("half a range") << "2.5-" << false << 0.0 << 0.0;
}

void TestTimeInRange::goalRange() {
    QFETCH(QString, goal);
    QFETCH(bool, valid);
    QFETCH(double, low);
    QFETCH(double, high);
    const auto range = GoalRangeOf(goal);
    QCOMPARE(range.has_value(), valid);
    if (range) {
        QCOMPARE(range->low, low);
        QCOMPARE(range->high, high);
    }
}

// This is the stricter reading of a goal: exactly two parts, both within 1.0 to 5.0 with the ends
// allowed, and the low one truly below the high one, so "2.0-2.0" fails.
void TestTimeInRange::validGoalRange_data() {
    QTest::addColumn<QString>("goal");
    QTest::addColumn<bool>("valid");
    QTest::newRow("2.0-3.0") << "2.0-3.0" << true;
    QTest::newRow("whole numbers") << "2-3" << true;
    QTest::newRow("1.0 and 5.0 are the widest") << "1.0-5.0" << true;
    QTest::newRow("a single number") << "25" << false;
    QTest::newRow("Other") << "Other" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("half a range") << "2.5-" << false;
    QTest::newRow("below 1.0") << "0.9-2.0" << false;
    QTest::newRow("above 5.0") << "2.0-5.1" << false;
    QTest::newRow("high before low") << "3.0-2.0" << false;
    QTest::newRow("one value") << "2.0-2.0" << false;
    QTest::newRow("three parts") << "1.5-2.5-3.5" << false;
}

void TestTimeInRange::validGoalRange() {
    QFETCH(QString, goal);
    QFETCH(bool, valid);
    QCOMPARE(ValidGoalRange(goal).has_value(), valid);
}

void TestTimeInRange::figures_data() {
    QTest::addColumn<QList<TInrValue>>("values");
    QTest::addColumn<QString>("goal");
    QTest::addColumn<int>("daysCounted");
    QTest::addColumn<double>("percent");

    QTest::newRow("always in range") << QList<TInrValue>{inr(0, 2.5), inr(14, 2.8)} << "2.0-3.0" << 14
                                     << 100.0;
    // From 1.0 to 3.0 over 10 days: days 5 to 9 (2.0 .. 2.8) are in range.
    QTest::newRow("crossing into range")
        << QList<TInrValue>{inr(0, 1.0), inr(10, 3.0)} << "2.0-3.0" << 10 << 50.0;
    // The value rises by 0.2 a day, so days 0 to 5 (1.0 to 2.0) are in range: 6 of 10, or 60
    // percent. Day 5 sits exactly on the bound and counts.
    QTest::newRow("the same values, a changed goal")
        << QList<TInrValue>{inr(0, 1.0), inr(10, 3.0)} << "1.0-2.0" << 10 << 60.0;
    // The 70 days from day 10 to day 80 drop out of both the days counted and the percentage, so
    // the 1.0 at the end has no effect.
    QTest::newRow("a gap over 56 days is not counted")
        << QList<TInrValue>{inr(0, 2.5), inr(10, 2.5), inr(80, 1.0)} << "2.0-3.0" << 10 << 100.0;
    QTest::newRow("a gap of exactly 56 days is")
        << QList<TInrValue>{inr(0, 2.5), inr(56, 2.5)} << "2.0-3.0" << 56 << 100.0;
    // 14 counted as 10: from 2.0 to 10 over 8 days, days 0 and 1 (2.0, 3.0) are in range; taken
    // as 14, day 1 would be 3.5.
    QTest::newRow("a value above 10 counts as 10")
        << QList<TInrValue>{inr(0, 2.0), inr(8, 14.0)} << "2.0-3.0" << 8 << 25.0;
    // The middle is 2.5, so 2.6 wins over 4.0. With 4.0 the line would rise by 0.15 a day and
    // leave the range after day 3, giving 40 percent.
    QTest::newRow("two values on one day: the one nearer the middle")
        << QList<TInrValue>{inr(0, 2.5), inr(10, 4.0), inr(10, 2.6)} << "2.0-3.0" << 10 << 100.0;
    QTest::newRow("order of the values does not matter")
        << QList<TInrValue>{inr(10, 3.0), inr(0, 1.0)} << "2.0-3.0" << 10 << 50.0;
}

void TestTimeInRange::figures() {
    QFETCH(QList<TInrValue>, values);
    QFETCH(QString, goal);
    QFETCH(int, daysCounted);
    QFETCH(double, percent);
    // The optional is dereferenced unchecked, so a row in this table needs a goal that GoalRangeOf
    // can read.
    const auto ttr = TimeInTherapeuticRange(values, *GoalRangeOf(goal));
    QVERIFY(ttr);
    QCOMPARE(ttr->daysCounted, daysCounted);
    QCOMPARE(ttr->percent, percent);
}

// In each row no countable stretch between two days is left, and the result must be empty instead
// of 0 percent. Two values on one day merge into one, and a gap of 60 days is over the limit of
// 56.
void TestTimeInRange::notEnoughValues_data() {
    QTest::addColumn<QList<TInrValue>>("values");
    QTest::newRow("none") << QList<TInrValue>{};
    QTest::newRow("one") << QList<TInrValue>{inr(0, 2.5)};
    QTest::newRow("two on one day") << QList<TInrValue>{inr(0, 2.5), inr(0, 2.7)};
    QTest::newRow("only a long gap") << QList<TInrValue>{inr(0, 2.5), inr(60, 2.5)};
    QTest::newRow("the older one more than a year back") << QList<TInrValue>{inr(0, 2.5), inr(400, 2.5)};
}

void TestTimeInRange::notEnoughValues() {
    QFETCH(QList<TInrValue>, values);
    QVERIFY(!TimeInTherapeuticRange(values, {2.0, 3.0}));
}

void TestTimeInRange::periodIsTheLastYear() {
    // An out-of-range value 40 days before a chain of in-range values every 20 days: it lies more
    // than a year before the newest value, so its days are not counted.
    const QDate newest(2026, 12, 22);
    // The gap to the next value is 40 days, below the 56-day limit, so only the one-year rule can
    // leave this value out.
    QList<TInrValue> values{{newest.addDays(-380), 1.0}};
    for (int day = -340; day <= 0; day += 20)
        values.append({newest.addDays(day), 2.5});
    const auto ttr = TimeInTherapeuticRange(values, {2.0, 3.0});
    QVERIFY(ttr);
    QCOMPARE(ttr->from, newest.addDays(-340));
    QCOMPARE(ttr->to, newest);
    // The chain has 18 values and so 17 stretches of 20 days, which makes 340.
    QCOMPARE(ttr->daysCounted, 340);
    QCOMPARE(ttr->percent, 100.0);
}

void TestTimeInRange::valuesOfTheReadings() {
    // Laboratory and outside readings as they come: day numbers, qualifiers, a time of day.
    const QList<TInrValue> values = InrValuesOf({{">10", "46000.35", "12/09/25"},
                                                 {"<1.0", "46001", "12/10/25"},
                                                 {"2.4", "46002", "12/11/25"},
                                                 {"hemolyzed", "46003", "12/12/25"},
                                                 {"2.6", "", "12/13/25"}});
    // The last two readings are dropped: one has no number as its result, the other has no day
    // number, and its date text does not make up for that. Of the others, ">10" is read as 10 and
    // "<1.0" as 1, and day 46000.35 loses its fraction and becomes 12/09/25.
    QCOMPARE(values.size(), 3);
    QCOMPARE(values[0].date, QDate(2025, 12, 9));
    QCOMPARE(values[0].value, 10.0);
    QCOMPARE(values[1].value, 1.0);
    QCOMPARE(values[2].date, QDate(2025, 12, 11));
    // Laboratory and outside values of one day: the one nearer the goal's middle counts.
    const auto ttr = TimeInTherapeuticRange(
        InrValuesOf({{"4.0", "46010", "a"}, {"2.6", "46010.5", "b"}, {"2.5", "46000", "c"}}), {2.0, 3.0});
    // Days 46010 and 46010.5 are the same date, so 2.6 replaces 4.0 and the ten days from 46000
    // run from 2.5 to 2.6, all in range.
    QVERIFY(ttr);
    QCOMPARE(ttr->percent, 100.0);
}

QTEST_GUILESS_MAIN(TestTimeInRange)
#include "tst_model_timeinrange.moc"
