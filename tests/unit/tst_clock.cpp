/*
 * Checks that a moment pinned on Clock is returned, moves with advanceNow and gives way to the
 * system time after resetNow. The pin outlasts a test, so cleanup lifts it.
 */
#include "Clock.h"

#include <QTest>

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Clock::resetNow(); }
    void pinnedMomentIsReturnedAndAdvances() {
        const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 30));
        Clock::setNow(moment);
        QCOMPARE(Clock::now(), moment);
        QCOMPARE(Clock::today(), QDate(2026, 12, 31));
        // 31,000 ms after 23:59:30 is 00:00:01, so day and year both change.
        Clock::advanceNow(31'000);
        QCOMPARE(Clock::today(), QDate(2027, 1, 1));
    }
    void resetReturnsToTheSystemClock() {
        Clock::setNow(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        Clock::resetNow();
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

QTEST_APPLESS_MAIN(TestClock)
#include "tst_clock.moc"
