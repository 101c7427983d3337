// Numbers in the server's answers that no field can hold: a day number past any date, a count
// past an int. Each reader takes them as no number, by the rule it has for text that holds none.
#include "ClinicParameters.h"
#include "InrChartPoints.h"
#include "LabResults.h"
#include "TimeInRange.h"

#include <QTest>

// Qt Test runs outOfRange once for each row that outOfRange_data adds. The field column picks the
// reader to call, so the readers share one table and one final comparison.
class TestModelAnswerNumbers : public QObject {
    Q_OBJECT
private slots:
    void outOfRange_data();
    void outOfRange();
};

void TestModelAnswerNumbers::outOfRange_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // What the reader made of it: the value kept, or "none".
    QTest::addColumn<QString>("read");

    QTest::newRow("chart day far past any date") << "chart day"
                                                 << "8.9e20"
                                                 << "none";
    QTest::newRow("chart day far before any date") << "chart day"
                                                   << "-8.9e20"
                                                   << "none";
    // Day 2958465 is 9999-12-31, so 2958466 would already be 10000-01-01. It is the first whole
    // day past the upper limit.
    QTest::newRow("chart day after the year 9999") << "chart day"
                                                   << "2958466"
                                                   << "none";
    // The fraction is a time of day, here noon. The limit has to let the whole last day through: a
    // test for "greater than 2958465" would lose this point.
    QTest::newRow("chart day on the last day of 9999") << "chart day"
                                                       << "2958465.5"
                                                       << "9999-12-31";
    // Day 0 is 1899-12-30, so earlier dates have negative numbers. A minus sign alone must not
    // turn a day away.
    QTest::newRow("chart day on the first day of the year 1") << "chart day"
                                                              << "-693593"
                                                              << "0001-01-01";
    QTest::newRow("chart day of a visit") << "chart day"
                                          << "46237"
                                          << "2026-08-03";

    QTest::newRow("time in range day far past any date") << "time in range day"
                                                         << "8.9e20"
                                                         << "none";
    QTest::newRow("time in range day of a visit") << "time in range day"
                                                  << "46237"
                                                  << "2026-08-03";

    // Anything but 1 leaves consults off; a number that is none counts as the 999 of no setting.
    QTest::newRow("consults piece past an int") << "consults"
                                                << "2.22e9"
                                                << "999";
    // An int ends at -2147483648, so this value has to be caught before it is converted.
    QTest::newRow("consults piece below an int") << "consults"
                                                 << "-2.22e9"
                                                 << "999";
    // The limit itself still fits and is kept as it stands, not replaced by 999.
    QTest::newRow("consults piece at the largest int") << "consults"
                                                       << "2147483647"
                                                       << "2147483647";
    // Decimals are cut off, not rounded: 1.9 becomes 1, which is the value that turns consults on,
    // where rounding would give 2.
    QTest::newRow("consults piece with decimals") << "consults"
                                                  << "1.9"
                                                  << "1";
    QTest::newRow("consults piece on") << "consults"
                                       << "1"
                                       << "1";
}

void TestModelAnswerNumbers::outOfRange() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, read);

    QString result;
    if (field == QLatin1String("chart day")) {
        TInrChartPoints points;
        // The other arguments are the same in every row, so the date expected for the year 1 or
        // 9999 can come only from the day number, not from the 08/03/26 beside it.
        const bool added = points.Add(text, "2.5", "2.5", "08/03/26");
        // A refused point must leave nothing behind: what Add returns and what the list holds have
        // to agree.
        QCOMPARE(added, !points.Points().isEmpty());
        result = added ? DayNumberToDate(points.Points().value(0).day).toString(Qt::ISODate) : "none";
        if (added) {
            // The chart draws it at a moment of that day.
            TChartMoments moments(QTimeZone::utc());
            // The moment is made and read back in UTC, so the workstation's own offset cannot push
            // it over midnight into a neighbouring date.
            const qint64 at = moments.MSecsOf(points.Points().value(0).day);
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc()).date().toString(Qt::ISODate),
                     result);
        }
    } else if (field == QLatin1String("time in range day")) {
        TInrReading reading;
        reading.reported = "2.5";
        reading.day = text;
        // The reported 2.5 is a readable value, so an empty list here is due to the day.
        const QList<TInrValue> values = InrValuesOf({reading});
        result = values.isEmpty() ? "none" : values.first().date.toString(Qt::ISODate);
    } else if (field == QLatin1String("consults")) {
        // Eleven carets put the text in piece 12, counting from 1. The six after it add empty
        // pieces up to 18.
        const QString line0 = QString(11, u'^') + text + QString(6, u'^');
        TClinicParameters parameters;
        ApplyClinicParameters(parameters, {line0, "^^^^HEADING"});
        result = QString::number(parameters.ConsultsEnabled);
    } else {
        // A misspelt field name in the table stops here instead of comparing an empty result.
        QFAIL("no such field");
    }
    QCOMPARE(result, read);
}

// This main creates no application object, so the readers called here must work without one and
// without an event loop.
QTEST_APPLESS_MAIN(TestModelAnswerNumbers)
#include "tst_model_answernumbers.moc"
