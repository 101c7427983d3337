#include "Clock.h"
#include "SettingsStore.h"
#include "TemporarySettings.h"
#include "VersionInfo.h"
#include "WorkstationFormats.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

using namespace WorkstationFormats;

class TestWorkstationFormats : public QObject {
    Q_OBJECT
private slots:
    void init() {
        settings = std::make_unique<TemporarySettings>();
        Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    }
    void cleanup() {
        Clock::resetNow();
        settings.reset();
    }

    void formatsAreFixed();
    void parseShortDate_data();
    void parseShortDate();
    void storedShortDateFormat();
    void parseStoredShortDate_data();
    void parseStoredShortDate();
    void parseNumber_data();
    void parseNumber();
    void ownVersionAndLinkDate();

private:
    std::unique_ptr<TemporarySettings> settings;
};

void TestWorkstationFormats::formatsAreFixed() {
    QCOMPARE(shortDate(QDate(2024, 1, 5)), "01/05/24");
    QCOMPARE(shortDate(QDate(1999, 12, 31)), "12/31/99");
    QCOMPARE(longDate(QDate(2024, 1, 5)), "Friday, January 5, 2024");
    QCOMPARE(longTime(QTime(13, 5, 9)), "1:05:09 PM");
    QCOMPARE(longTime(QTime(0, 0, 0)), "12:00:00 AM");
    QCOMPARE(decimalSeparator(), u'.');
    QCOMPARE(thousandsSeparator(), u',');
}

void TestWorkstationFormats::parseShortDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("this century") << "01/05/24" << QDate(2024, 1, 5);
    QTest::newRow("last year of the window ahead") << "12/31/45" << QDate(2045, 12, 31);
    QTest::newRow("past the window ahead") << "01/01/46" << QDate(1946, 1, 1);
    QTest::newRow("birth date") << "07/04/50" << QDate(1950, 7, 4);
    QTest::newRow("leap day of 2000") << "02/29/00" << QDate(2000, 2, 29);
    QTest::newRow("one-digit month and day") << "1/5/24" << QDate(2024, 1, 5);
    QTest::newRow("four-digit year") << "03/15/1931" << QDate(1931, 3, 15);
    QTest::newRow("blanks around") << " 03/15/26 " << QDate(2026, 3, 15);
    QTest::newRow("no such day") << "02/30/24" << QDate();
    QTest::newRow("no such month") << "13/01/24" << QDate();
    QTest::newRow("three-digit year") << "01/01/123" << QDate();
    QTest::newRow("other separator") << "01-05-24" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestWorkstationFormats::parseShortDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(WorkstationFormats::parseShortDate(text).value_or(QDate()), expected);
    // Read as a piece of a longer line, nothing beyond the piece counts.
    const QString line = QStringLiteral("7^") + text + QStringLiteral("9^x");
    QCOMPARE(WorkstationFormats::parseShortDate(QStringView(line).sliced(2, text.size())).value_or(QDate()),
             expected);
}

void TestWorkstationFormats::storedShortDateFormat() {
    // The format is kept between calls, so each change must reach the next call.
    QCOMPARE(shortDate(QDate(2024, 1, 5)), "01/05/24");
    QVERIFY(SettingsStore::writeValue(SettingsStore::Store::Machine, "Software\\Tarsa\\Anticoag",
                                      "ShortDateFormat", "dd.MM.yyyy"));
    QCOMPARE(shortDate(QDate(2024, 1, 5)), "05.01.2024");
    QCOMPARE(WorkstationFormats::parseShortDate("5.1.2024").value_or(QDate()), QDate(2024, 1, 5));
    QCOMPARE(WorkstationFormats::parseShortDate("01/05/24").value_or(QDate()), QDate());
    {
        const TemporarySettings otherStores;
        QCOMPARE(shortDate(QDate(2024, 1, 5)), "01/05/24");
        QCOMPARE(WorkstationFormats::parseShortDate("01/05/24").value_or(QDate()), QDate(2024, 1, 5));
    }
    QCOMPARE(shortDate(QDate(2024, 1, 5)), "05.01.2024");
    QVERIFY(SettingsStore::deleteValue(SettingsStore::Store::Machine, "Software\\Tarsa\\Anticoag",
                                       "ShortDateFormat"));
    QCOMPARE(shortDate(QDate(2024, 1, 5)), "01/05/24");
    QCOMPARE(WorkstationFormats::parseShortDate("5.1.2024").value_or(QDate()), QDate());
}

void TestWorkstationFormats::parseStoredShortDate_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("day first, two-digit year") << "dd.MM.yyyy"
                                               << "05.01.24" << QDate(2024, 1, 5);
    QTest::newRow("separator of several characters") << "yyyy, MM, dd"
                                                     << "2024, 1, 5" << QDate(2024, 1, 5);
    QTest::newRow("separator missing") << "yyyy, MM, dd"
                                       << "2024,1,5" << QDate();
    QTest::newRow("no separators") << "MMddyy"
                                   << "010524" << QDate(2024, 1, 5);
    // The month cannot be 15 and the year cannot be one digit: only 1, 5, 24 fits.
    QTest::newRow("no separators, short fields") << "MMddyy"
                                                 << "1524" << QDate(2024, 1, 5);
    QTest::newRow("digits left over") << "MMddyy"
                                      << "0105241" << QDate();
    QTest::newRow("month name") << "d MMM yyyy"
                                << "5 Jan 2024" << QDate(2024, 1, 5);
    QTest::newRow("digits that are not ASCII") << "dd.MM.yyyy"
                                               << "\u0665.01.2024" << QDate();
}

void TestWorkstationFormats::parseStoredShortDate() {
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QVERIFY(SettingsStore::writeValue(SettingsStore::Store::Machine, "Software\\Tarsa\\Anticoag",
                                      "ShortDateFormat", format));
    QCOMPARE(WorkstationFormats::parseShortDate(text).value_or(QDate()), expected);
}

void TestWorkstationFormats::parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    QTest::newRow("decimal") << "2.75" << true << 2.75;
    QTest::newRow("blanks") << "  7 " << true << 7.0;
    QTest::newRow("thousands") << "1,500" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("text") << "two" << false << 0.0;
}

void TestWorkstationFormats::parseNumber() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    const auto value = WorkstationFormats::parseNumber(text);
    QCOMPARE(value.has_value(), valid);
    if (valid)
        QCOMPARE(*value, expected);
}

void TestWorkstationFormats::ownVersionAndLinkDate() {
    QCOMPARE(VersionInfo::ownValue("ProductName"), "Anticoagulation Management");
    QCOMPARE(VersionInfo::ownValue("FileVersion"),
             VersionInfo::fileValue(VersionInfo::executablePath(), "FileVersion"));
    QCOMPARE(VersionInfo::executablePath(), QCoreApplication::applicationFilePath());
    QVERIFY(VersionInfo::linkDate().isValid());
    QVERIFY(VersionInfo::linkDate() <= QDate::currentDate());
}

QTEST_GUILESS_MAIN(TestWorkstationFormats)
#include "tst_workstationformats.moc"
