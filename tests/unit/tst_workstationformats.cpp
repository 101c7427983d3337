/*
 * Checks how dates, times and numbers are turned into text and read back, both with nothing stored
 * and with overrides written to the machine settings store, and then checks the version details of
 * the running executable. Functions ending in _data fill a table, and Qt Test calls the function
 * of the same name once per row. Each row runs between init and cleanup, so it starts from new
 * temporary settings and a fixed clock, and no row depends on what another stored.
 */
#include "Clock.h"
#include "SettingsStore.h"
#include "TemporarySettings.h"
#include "VersionInfo.h"
#include "WorkstationFormats.h"
#include "WorkstationLocale.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

using namespace WorkstationFormats;

class TestWorkstationFormats : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so a format or separator
    // written by one row is gone before the next.
    void init() {
        settings = std::make_unique<TemporarySettings>();
        // The two-digit years in parseShortDate_data turn over 19 years after this one: 45 is read
        // as 2045 and 46 as 1946.
        Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    }
    // Qt Test also calls this after a failed check, which returns early from the test, so the
    // clock is still released.
    void cleanup() {
        Clock::resetNow();
        // Without this reset, the assignment in init would build the new settings before
        // destroying the old ones, and the two lifetimes would overlap instead of nesting.
        settings.reset();
    }

    void formatsAreFixed();
    void parseShortDate_data();
    void parseShortDate();
    void storedShortDateFormat();
    void parseStoredShortDate_data();
    void parseStoredShortDate();
    void separators_data();
    void separators();
    void recordNumbers_data();
    void recordNumbers();
    void typedNumbers_data();
    void typedNumbers();
    void ownVersionAndLinkDate();

private:
    // Held by pointer so that it lives for one row and not as long as the test object; null
    // between cleanup and the next init.
    std::unique_ptr<TemporarySettings> settings;
};

void TestWorkstationFormats::formatsAreFixed() {
    QCOMPARE(shortDate(QDate(2024, 1, 5)), "01/05/24");
    QCOMPARE(shortDate(QDate(1999, 12, 31)), "12/31/99");
    QCOMPARE(longDate(QDate(2024, 1, 5)), "Friday, January 5, 2024");
    QCOMPARE(longTime(QTime(13, 5, 9)), "1:05:09 PM");
    QCOMPARE(longTime(QTime(0, 0, 0)), "12:00:00 AM");
}

void TestWorkstationFormats::parseShortDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("this century") << "01/05/24" << QDate(2024, 1, 5);
    QTest::newRow("last year of the window ahead") << "12/31/45" << QDate(2045, 12, 31);
    QTest::newRow("past the window ahead") << "01/01/46" << QDate(1946, 1, 1);
    QTest::newRow("birth date") << "07/04/50" << QDate(1950, 7, 4);
    // Only 2000 works as the full year here: 1900 was no leap year, so a base of 1900 would lose
    // the day.
    QTest::newRow("leap day of 2000") << "02/29/00" << QDate(2000, 2, 29);
    QTest::newRow("one-digit month and day") << "1/5/24" << QDate(2024, 1, 5);
    QTest::newRow("four-digit year") << "03/15/1931" << QDate(1931, 3, 15);
    QTest::newRow("blanks around") << " 03/15/26 " << QDate(2026, 3, 15);
    // An invalid QDate as the expected value means that the text is refused, since the test turns
    // an empty result into QDate().
    QTest::newRow("no such day") << "02/30/24" << QDate();
    QTest::newRow("no such month") << "13/01/24" << QDate();
    QTest::newRow("three-digit year") << "01/01/123" << QDate();
    QTest::newRow("other separator") << "01-05-24" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestWorkstationFormats::parseShortDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The namespace must be spelled out, because inside this class the plain name finds the test
    // slot of the same name.
    QCOMPARE(WorkstationFormats::parseShortDate(text).value_or(QDate()), expected);
    // Read as a piece of a longer line, nothing beyond the piece counts.
    const QString line = QStringLiteral("7^") + text + QStringLiteral("9^x");
    // For 01/05/24 the line is "7^01/05/249^x" and the view covers only the date. A parser that
    // ran past the end of the view would take the 9 as another digit of the year. The line is a
    // named variable because the view does not own its characters.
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
    // A stored format replaces the default one and is not tried in addition to it.
    QCOMPARE(WorkstationFormats::parseShortDate("01/05/24").value_or(QDate()), QDate());
    {
        // A second set of temporary settings hides the stored format without any write, so a kept
        // format must also give way when the stores are switched. When the block ends the outer
        // value counts again.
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
    // The separator must match as a whole, blank included, while the fields around it may still be
    // short.
    QTest::newRow("separator of several characters") << "yyyy, MM, dd"
                                                     << "2024, 1, 5" << QDate(2024, 1, 5);
    QTest::newRow("separator missing") << "yyyy, MM, dd"
                                       << "2024,1,5" << QDate();
    QTest::newRow("no separators") << "MMddyy"
                                   << "010524" << QDate(2024, 1, 5);
    // The month cannot be 15 and the year cannot be one digit: only 1, 5, 24 fits.
    QTest::newRow("no separators, short fields") << "MMddyy"
                                                 << "1524" << QDate(2024, 1, 5);
    // No split fits: 01, 05, 241 has a three-digit year, and 01, 0, 5241 has day 0.
    QTest::newRow("digits left over") << "MMddyy"
                                      << "0105241" << QDate();
    QTest::newRow("month name") << "d MMM yyyy"
                                << "5 Jan 2024" << QDate(2024, 1, 5);
    // The first character is the Arabic-Indic digit five, which Unicode classes as a decimal
    // digit, so a general digit test would let it through.
    QTest::newRow("digits that are not ASCII") << "dd.MM.yyyy"
                                               << "\u0665.01.2024" << QDate();
}

void TestWorkstationFormats::parseStoredShortDate() {
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // Must come before the parse. Nothing is deleted afterwards, because cleanup drops the
    // settings with the value in them.
    QVERIFY(SettingsStore::writeValue(SettingsStore::Store::Machine, "Software\\Tarsa\\Anticoag",
                                      "ShortDateFormat", format));
    QCOMPARE(WorkstationFormats::parseShortDate(text).value_or(QDate()), expected);
}

void TestWorkstationFormats::separators_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("storedDecimal");
    QTest::addColumn<QString>("storedThousands");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QChar>("thousands");
    const QLocale comma = WorkstationLocale::decimalComma();
    // An empty stored text means that separators() writes nothing, so the locale alone decides.
    QTest::newRow("C locale") << QLocale::c() << ""
                              << "" << QChar(u'.') << QChar(u',');
    QTest::newRow("decimal comma locale") << comma << ""
                                          << "" << QChar(u',') << QChar(u'.');
    QTest::newRow("stored over the locale") << QLocale::c() << ","
                                            << " " << QChar(u',') << QChar(u' ');
    // The stored decimal point equals this locale's thousands separator. The two must differ, so
    // the stored one wins and the thousands separator becomes the comma.
    QTest::newRow("stored decimal meets the locale's thousands") << comma << "."
                                                                 << "" << QChar(u'.') << QChar(u',');
    // Neither a digit nor a text of two characters is accepted, and both separators fall back to
    // the locale's.
    QTest::newRow("a stored digit is no separator") << comma << "5"
                                                    << "--" << QChar(u',') << QChar(u'.');
}

void TestWorkstationFormats::separators() {
    QFETCH(QLocale, locale);
    QFETCH(QString, storedDecimal);
    QFETCH(QString, storedThousands);
    QFETCH(QChar, decimal);
    QFETCH(QChar, thousands);
    // Named so that it lasts to the end of the function; an unnamed object would be destroyed
    // before the separators are read.
    const WorkstationLocale workstation(locale);
    const QString key = QStringLiteral("Software\\Tarsa\\Anticoag");
    if (!storedDecimal.isEmpty())
        QVERIFY(
            SettingsStore::writeValue(SettingsStore::Store::Machine, key, "DecimalSeparator", storedDecimal));
    if (!storedThousands.isEmpty())
        QVERIFY(SettingsStore::writeValue(SettingsStore::Store::Machine, key, "ThousandSeparator",
                                          storedThousands));
    QCOMPARE(decimalSeparator(), decimal);
    QCOMPARE(thousandsSeparator(), thousands);
}

// The record's numbers read and written the same on every workstation, and shown in its format.
void TestWorkstationFormats::recordNumbers_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    const QLocale comma = WorkstationLocale::decimalComma();
    QTest::newRow("decimal") << QLocale::c() << "2.75" << true << 2.75 << "2.75";
    QTest::newRow("blanks") << QLocale::c() << "  7 " << true << 7.0 << "  7 ";
    // Where valid is false, the 0.0 is a filler that is never compared. The text must still be
    // shown unchanged.
    QTest::newRow("thousands") << QLocale::c() << "1,500" << false << 0.0 << "1,500";
    QTest::newRow("empty") << QLocale::c() << "" << false << 0.0 << "";
    QTest::newRow("text") << QLocale::c() << "two" << false << 0.0 << "two";
    QTest::newRow("decimal comma: a strength") << comma << "2.5" << true << 2.5 << "2,5";
    // The trailing zero stays, so the text is converted and not written anew from the parsed
    // number.
    QTest::newRow("decimal comma: a goal's bound") << comma << "2.0" << true << 2.0 << "2,0";
    QTest::newRow("decimal comma: a comma is no decimal") << comma << "2,5" << false << 0.0 << "2,5";
    QTest::newRow("decimal comma: a whole number") << comma << "35" << true << 35.0 << "35";
}

void TestWorkstationFormats::recordNumbers() {
    QFETCH(QLocale, locale);
    QFETCH(QString, record);
    QFETCH(bool, valid);
    QFETCH(double, value);
    QFETCH(QString, shown);
    const WorkstationLocale workstation(locale);
    const auto parsed = RecordNumbers::parse(record);
    // A failed QCOMPARE returns from the function, so the dereference below is reached only when
    // there is a value.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
    QCOMPARE(RecordNumbers::toWorkstation(record), shown);
    // Only valid records survive the round trip. With a decimal comma, the invalid record "2,5" is
    // shown as it is but would come back as "2.5".
    if (valid)
        QCOMPARE(RecordNumbers::fromWorkstation(shown), record);
}

// What the user types, in the workstation's format, and the record's form of what the boxes show.
void TestWorkstationFormats::typedNumbers_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("record");
    const QLocale comma = WorkstationLocale::decimalComma();
    QTest::newRow("point") << QLocale::c() << "2.5" << true << 2.5 << "2.5";
    // The two functions answer differently here: parseTypedNumber refuses grouped digits, while
    // fromWorkstation drops the thousands separator and turns the decimal separator into a point.
    QTest::newRow("point, grouped total") << QLocale::c() << "1,234.5" << false << 0.0 << "1234.5";
    // The comma is the thousands separator in this locale, so fromWorkstation drops it and 2,5
    // becomes 25, ten times the number probably meant. parseTypedNumber refuses the same text.
    QTest::newRow("point, a comma") << QLocale::c() << "2,5" << false << 0.0 << "25";
    QTest::newRow("comma") << comma << "2,5" << true << 2.5 << "2.5";
    QTest::newRow("comma, blanks") << comma << " 1,20 " << true << 1.2 << " 1.20 ";
    QTest::newRow("comma, grouped total") << comma << "1.234,5" << false << 0.0 << "1234.5";
    QTest::newRow("comma, a point") << comma << "2.5" << false << 0.0 << "25";
    // A range is not a single number, yet fromWorkstation converts both of its bounds and keeps
    // the hyphen.
    QTest::newRow("comma, a goal") << comma << "2,0-3,0" << false << 0.0 << "2.0-3.0";
}

void TestWorkstationFormats::typedNumbers() {
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(double, value);
    QFETCH(QString, record);
    const WorkstationLocale workstation(locale);
    const auto parsed = parseTypedNumber(typed);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
    // Checked for refused input too, since fromWorkstation converts text without requiring a valid
    // number.
    QCOMPARE(RecordNumbers::fromWorkstation(typed), record);
}

void TestWorkstationFormats::ownVersionAndLinkDate() {
    QCOMPARE(VersionInfo::ownValue("ProductName"), "Anticoagulation Management");
    QCOMPARE(VersionInfo::ownValue("FileVersion"),
             VersionInfo::fileValue(VersionInfo::executablePath(), "FileVersion"));
    QCOMPARE(VersionInfo::executablePath(), QCoreApplication::applicationFilePath());
    // Has to be checked first, because an invalid QDate sorts before every valid one and would
    // pass the next comparison.
    QVERIFY(VersionInfo::linkDate().isValid());
    // Compared with the system date and not with Clock, which init holds at 1 June 2026; an
    // executable linked later than that would fail against it.
    QVERIFY(VersionInfo::linkDate() <= QDate::currentDate());
}

// Creates a QCoreApplication without a GUI, which applicationFilePath needs. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWorkstationFormats)
#include "tst_workstationformats.moc"
