// Whether the banner's last INR lies in the goal, and the INR texts behind it.
#include "LastInr.h"

#include <QTest>

// Checks how a banner INR is judged against its goal, how its digits are separated from a leading
// sign, and how its date is read. Each table function fills rows that Qt Test hands one at a time
// to the slot of the same name, which fetches the columns by name and makes one comparison.
// TInrStanding needs its metatype declared because table cells are stored by type. The date checks
// use no table.
Q_DECLARE_METATYPE(TInrStanding)

class TestRecordLastInr : public QObject {
    Q_OBJECT
private slots:
    void standing_data();
    void standing();
    void numberText_data();
    void numberText();
    void dates();
};

void TestRecordLastInr::standing_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("goal");
    QTest::addColumn<TInrStanding>("standing");
    QTest::newRow("lower bound is in goal") << "2.0"
                                            << "2.0-3.0" << TInrStanding::InGoal;
    QTest::newRow("upper bound is in goal") << "3.0"
                                            << "2.0-3.0" << TInrStanding::InGoal;
    // 3.01 lies just past the inclusive bound 3.0; rounding to one decimal before comparing would
    // wrongly put it in goal.
    QTest::newRow("above") << "3.01"
                           << "2.0-3.0" << TInrStanding::OutOfGoal;
    QTest::newRow("below") << "1.9"
                           << "2.0-3.0" << TInrStanding::OutOfGoal;
    // 10 alone would lie within 1.5-20, so this row passes only if the sign decides before the
    // bounds are looked at.
    QTest::newRow("greater-than is out whatever the goal") << ">10"
                                                           << "1.5-20" << TInrStanding::OutOfGoal;
    QTest::newRow("less-than") << "<1.0"
                               << "" << TInrStanding::OutOfGoal;
    QTest::newRow("two blanks leave it alone") << "  2.5"
                                               << "2.0-3.0" << TInrStanding::Unchanged;
    // A cleared INR: the panel must not keep the colour of the value it replaced.
    QTest::newRow("no value") << ""
                              << "2.0-3.0" << TInrStanding::NoInr;
    // The empty value takes precedence over the empty goal: 2.5 without a goal is Unchanged, but
    // no value is NoInr either way.
    QTest::newRow("no value, no goal") << ""
                                       << "" << TInrStanding::NoInr;
    QTest::newRow("no goal") << "2.5"
                             << "" << TInrStanding::Unchanged;
    QTest::newRow("not a number") << "high"
                                  << "2.0-3.0" << TInrStanding::Unchanged;
    QTest::newRow("goal without bounds") << "2.5"
                                         << "Other" << TInrStanding::Unchanged;
}

void TestRecordLastInr::standing() {
    QFETCH(QString, value);
    QFETCH(QString, goal);
    QFETCH(TInrStanding, standing);
    QCOMPARE(LastInrStanding(value, goal), standing);
}

void TestRecordLastInr::numberText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("number");
    QTest::newRow("plain") << "2.4"
                           << "2.4";
    QTest::newRow("greater than") << ">10"
                                  << "10";
    QTest::newRow("less than") << "<0.9"
                               << "0.9";
}

void TestRecordLastInr::numberText() {
    QFETCH(QString, value);
    QFETCH(QString, number);
    QCOMPARE(InrNumberText(value), number);
}

void TestRecordLastInr::dates() {
    QCOMPARE(InrDate("12/21/26"), std::optional<QDate>(QDate(2026, 12, 21)));
    // A time after the date, joined by "@" or a blank, is dropped, and two- and four-digit years
    // give the same day.
    QCOMPARE(InrDate("12/21/26@08:30"), std::optional<QDate>(QDate(2026, 12, 21)));
    QCOMPARE(InrDate("12/21/2026 08:30"), std::optional<QDate>(QDate(2026, 12, 21)));
    QVERIFY(!InrDate("").has_value());
}

QTEST_APPLESS_MAIN(TestRecordLastInr)
#include "tst_record_lastinr.moc"
