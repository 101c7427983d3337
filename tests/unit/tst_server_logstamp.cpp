// The log's time stamps read exactly as Qt's own ISO form of the same UTC moment, across the
// boundaries where hand-made digits go wrong.
#include "LogStamp.h"

#include <QDateTime>
#include <QTest>

// Qt supplies the expected text, so the table lists moments and no strings: each moment goes to
// logStamp as milliseconds since the epoch and must give the same characters as Qt's own
// conversion.
class TestServerLogStamp : public QObject {
    Q_OBJECT

private slots:
    void stampIsTheIsoFormOfTheMoment_data() {
        QTest::addColumn<QDateTime>("moment");
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        QTest::newRow("the epoch") << utc(1970, 1, 1, 0, 0, 0, 0);
        QTest::newRow("a millisecond before midnight") << utc(2026, 12, 22, 23, 59, 59, 999);
        QTest::newRow("midnight after it") << utc(2026, 12, 23, 0, 0, 0, 0);
        QTest::newRow("leap day") << utc(2028, 2, 29, 12, 0, 0, 5);
        QTest::newRow("new year's eve") << utc(1999, 12, 31, 23, 59, 59, 990);
        QTest::newRow("single digits everywhere") << utc(2001, 2, 3, 4, 5, 6, 7);
        // This moment is -1 ms. Division that truncates toward zero would put it on day 0
        // (1970-01-01) with a negative time of day; it has to round down to day -1 with 86399999
        // ms left.
        QTest::newRow("before the epoch") << utc(1969, 12, 31, 23, 59, 59, 999);
        QTest::newRow("the same day again, another time") << utc(2026, 12, 22, 8, 30, 1, 100);
    }
    void stampIsTheIsoFormOfTheMoment() {
        QFETCH(QDateTime, moment);
        QCOMPARE(logStamp(moment.toMSecsSinceEpoch()), moment.toString(Qt::ISODateWithMs));
    }
};

QTEST_GUILESS_MAIN(TestServerLogStamp)
#include "tst_server_logstamp.moc"
