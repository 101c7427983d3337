// The weekly schedule's arithmetic and the next draw's date rules, as the visit's boxes use them.
#include "DosingArithmetic.h"
#include "DrawDates.h"
#include "WorkstationLocale.h"

#include <QTest>

// Checks the conversions between tablets and milligrams, the texts of day boxes and totals, the
// warnings about partial tablets and high doses, and the rules that choose or question a draw date
// and time. Numbers are read and written with the workstation's separators, so many tests run in
// point and comma notation by creating a WorkstationLocale before they call the functions. The
// date tests need no locale and work on fixed dates, so the day of the run does not matter.
Q_DECLARE_METATYPE(TWeekDoses)
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

const QLocale point = QLocale::c();
const QLocale comma = WorkstationLocale::decimalComma();

} // namespace

class TestDosing : public QObject {
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void dayValues_data();
    void dayValues();
    void dayBoxChangeRule_data();
    void dayBoxChangeRule();
    void totals_data();
    void totals();
    void doseChecks_data();
    void doseChecks();
    void excessiveScheduleQuestion_data();
    void excessiveScheduleQuestion();
    void seedMilligrams_data();
    void seedMilligrams();
    void pillStrengthEntry_data();
    void pillStrengthEntry();

    void weekendQuestions_data();
    void weekendQuestions();
    void noDrawDays_data();
    void noDrawDays();
    void fixedIntervals_data();
    void fixedIntervals();
    void appointmentTimes_data();
    void appointmentTimes();
};

// A result passes through two texts: "written" is the float in up to 15 significant digits,
// "shown" is what the day box makes of it. 3 / 2.5 has no exact float, so it is written as
// 1.20000004768372, and the box cuts it to 1.20.
void TestDosing::conversions_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("toMilligrams");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("strength");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1.5 tablets of 5 mg") << point << true << 1.5f << 5.0f << "7.5"
                                         << "7.5";
    QTest::newRow("3 mg of 2.5 mg tablets") << point << false << 3.0f << 2.5f << "1.20000004768372"
                                            << "1.20";
    QTest::newRow("whole tablets") << point << false << 10.0f << 5.0f << "2"
                                   << "2";
    QTest::newRow("a third of a tablet") << point << false << 1.0f << 3.0f << "0.333333343267441"
                                         << "0.33";
    // A strength of 0 has to give 0 tablets; a plain division would put infinity in the box.
    QTest::newRow("no strength gives no tablets") << point << false << 5.0f << 0.0f << "0"
                                                  << "0";
    QTest::newRow("decimal comma: 1,5 tablets of 5 mg") << comma << true << 1.5f << 5.0f << "7,5"
                                                        << "7,5";
    QTest::newRow("decimal comma: 3 mg of 2,5 mg tablets")
        << comma << false << 3.0f << 2.5f << "1,20000004768372"
        << "1,20";
}

void TestDosing::conversions() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(bool, toMilligrams);
    QFETCH(float, value);
    QFETCH(float, strength);
    QFETCH(QString, written);
    QFETCH(QString, shown);
    const float result = toMilligrams ? MilligramsOf(value, strength) : TabletsOf(value, strength);
    QCOMPARE(FloatText(result), written);
    // Feeds the text just checked back into the box rule, so the two functions are also tested as
    // a pair: the rule must be able to read what FloatText writes in the same locale.
    QCOMPARE(DayBoxChangeRule(written).text, shown);
}

// The locale decides what a separator means, so the same text can give different values: "0.5" is
// a half with the point, but 5 with the decimal comma, where the point only groups thousands. A
// text with a fixed decimal point therefore has to be converted before it goes through DayValue.
void TestDosing::dayValues_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("point") << point << "1.5" << 1.5f;
    QTest::newRow("point, thousands") << point << "1,234.5" << 1234.5f;
    QTest::newRow("point, a lone separator") << point << "." << 0.0f;
    QTest::newRow("comma") << comma << "1,5" << 1.5f;
    QTest::newRow("comma, thousands") << comma << "1.234,5" << 1234.5f;
    QTest::newRow("comma, a lone separator") << comma << "," << 0.0f;
    QTest::newRow("comma, the point groups thousands") << comma << "0.5" << 5.0f;
}

void TestDosing::dayValues() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(QString, text);
    QFETCH(float, value);
    QCOMPARE(DayValue(text), value);
}

// The rule runs on what has been typed so far. An empty box becomes 0 with everything selected, so
// the next key replaces it. Up to two decimals such as 1.5 or 1.25 are left alone, and a third is
// rounded away: 1.256 becomes 1.26.
void TestDosing::dayBoxChangeRule_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("selectAll");
    QTest::newRow("empty becomes a selected 0") << point << ""
                                                << "0" << true;
    QTest::newRow("one decimal stays") << point << "1.5"
                                       << "1.5" << false;
    // Rewriting this as 2 would take the separator away before its decimals could be typed.
    QTest::newRow("trailing separator stays") << point << "2."
                                              << "2." << false;
    QTest::newRow("two decimals stay two") << point << "1.25"
                                           << "1.25" << false;
    QTest::newRow("a third decimal cannot stay") << point << "1.256"
                                                 << "1.26" << false;
    QTest::newRow("first decimal 0 drops them") << point << "1.05"
                                                << "1" << false;
    QTest::newRow("thousands separators") << point << "1234.567"
                                          << "1,234.57" << false;
    QTest::newRow("decimal comma: one decimal stays") << comma << "1,5"
                                                      << "1,5" << false;
    QTest::newRow("decimal comma: a third decimal cannot stay") << comma << "1,256"
                                                                << "1,26" << false;
    QTest::newRow("decimal comma: first decimal 0 drops them") << comma << "1,05"
                                                               << "1" << false;
    QTest::newRow("decimal comma: thousands separators") << comma << "1234,567"
                                                         << "1.234,57" << false;
}

void TestDosing::dayBoxChangeRule() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, selectAll);
    const TDayBoxText result = DayBoxChangeRule(typed);
    QCOMPARE(result.text, shown);
    QCOMPARE(result.selectAll, selectAll);
}

// The sum is shown with two decimals at most and without a closing zero, so 7.5 and not 7.50. This
// differs from the day box, which shows 1.20 with its zero.
void TestDosing::totals_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TWeekDoses>("days");
    QTest::addColumn<QString>("total");
    QTest::newRow("seven tablets") << point << TWeekDoses{1, 1, 1, 1, 1, 1, 1} << "7";
    QTest::newRow("7.5") << point << TWeekDoses{1, 1.5f, 1, 1, 1, 1, 1} << "7.5";
    QTest::newRow("7.25") << point << TWeekDoses{1, 1.25f, 1, 1, 1, 1, 1} << "7.25";
    QTest::newRow("37.5 mg") << point << TWeekDoses{5, 7.5f, 5, 5, 5, 5, 5} << "37.5";
    QTest::newRow("5 cents keep both decimals") << point << TWeekDoses{1, 1.05f, 1, 1, 1, 1, 1} << "7.05";
    QTest::newRow("thousands") << point << TWeekDoses{1000, 234.5f, 0, 0, 0, 0, 0} << "1,234.5";
    // The sum is about 0.999999, which two decimals round to 1.
    QTest::newRow("thirds add up in single precision")
        << point << TWeekDoses{0.333333f, 0.333333f, 0.333333f, 0, 0, 0, 0} << "1";
    QTest::newRow("decimal comma: seven tablets") << comma << TWeekDoses{1, 1, 1, 1, 1, 1, 1} << "7";
    QTest::newRow("decimal comma: 7,5") << comma << TWeekDoses{1, 1.5f, 1, 1, 1, 1, 1} << "7,5";
    QTest::newRow("decimal comma: 7,25") << comma << TWeekDoses{1, 1.25f, 1, 1, 1, 1, 1} << "7,25";
    QTest::newRow("decimal comma: 37,5 mg") << comma << TWeekDoses{5, 7.5f, 5, 5, 5, 5, 5} << "37,5";
    QTest::newRow("decimal comma: thousands")
        << comma << TWeekDoses{1000, 234.5f, 0, 0, 0, 0, 0} << "1.234,5";
}

void TestDosing::totals() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(TWeekDoses, days);
    QFETCH(QString, total);
    QCOMPARE(TotalText(WeekSum(days)), total);
}

// A tablet count is partial when its fraction is neither nothing nor a half: 0.75 and 2.25 are,
// 1.50 is not. A dose is excessive above 30 mg, with 30 itself allowed and 30.01 not. The two
// columns are judged separately, so a row's tablets and milligrams need not match.
void TestDosing::doseChecks_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("tablets");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("milligrams");
    QTest::addColumn<bool>("excessive");
    QTest::newRow("three quarters, 30 mg") << point << "0.75" << true << "30" << false;
    QTest::newRow("a half, 30.01 mg") << point << "0.5" << false << "30.01" << true;
    QTest::newRow("one tablet, 31 mg") << point << "1" << false << "31" << true;
    QTest::newRow("a half written 0.50") << point << "1.50" << false << "7.5" << false;
    QTest::newRow("a lone separator") << point << "2." << false << "0" << false;
    QTest::newRow("a quarter") << point << "2.25" << true << "11.25" << false;
    QTest::newRow("decimal comma: three quarters, 30 mg") << comma << "0,75" << true << "30" << false;
    QTest::newRow("decimal comma: a half, 30,01 mg") << comma << "0,5" << false << "30,01" << true;
    QTest::newRow("decimal comma: a half written 1,50") << comma << "1,50" << false << "7,5" << false;
}

void TestDosing::doseChecks() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(QString, tablets);
    QFETCH(bool, partial);
    QFETCH(QString, milligrams);
    QFETCH(bool, excessive);
    QCOMPARE(IsPartialTablet(tablets), partial);
    QCOMPARE(IsExcessiveDose(DayValue(milligrams)), excessive);
}

// The days run from Sunday, so the second value is Monday and the fourth Wednesday. The question
// names each day above 30 mg, with a comma between the earlier ones and "and" before the last. A
// week at exactly 30 mg a day raises no question.
void TestDosing::excessiveScheduleQuestion_data() {
    QTest::addColumn<TWeekDoses>("milligrams");
    QTest::addColumn<QString>("days");
    const QString max = " is above the daily maximum of 30 mg.\r\nAccept this dosing?";
    QTest::newRow("every day at the maximum") << TWeekDoses{30, 30, 30, 30, 30, 30, 30} << QString();
    QTest::newRow("one day above") << TWeekDoses{5, 35, 5, 5, 5, 5, 5} << "The dose on Monday (35 mg)" + max;
    QTest::newRow("the 5000 mg of 1000 tablets on another day")
        << TWeekDoses{5, 35, 5, 5000, 5, 5, 5} << "The dose on Monday (35 mg) and Wednesday (5,000 mg)" + max;
    QTest::newRow("three days, Sunday and Saturday at the ends")
        << TWeekDoses{30.5f, 5, 5, 5, 40, 5, 37.5f}
        << "The dose on Sunday (30.5 mg), Thursday (40 mg) and Saturday (37.5 mg)" + max;
}

void TestDosing::excessiveScheduleQuestion() {
    QFETCH(TWeekDoses, milligrams);
    QFETCH(QString, days);
    // No question is an empty optional, which value_or turns into the empty text of the first row.
    QCOMPARE(ExcessiveScheduleQuestion(milligrams).value_or(QString()), days);
}

// The record separates the days with | and writes decimals with a point whatever the workstation
// uses, while the seeded texts follow the workstation. Without that step 7.5 would be read as 75
// in a comma locale. Empty, negative and absent days become 0, so the result has seven entries
// even for "5|5".
void TestDosing::seedMilligrams_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("lastDailyDoses");
    QTest::addColumn<QStringList>("seeded");
    QTest::newRow("a week") << point << "5|7.5|5|5|5|5|5" << QStringList{"5", "7.5", "5", "5", "5", "5", "5"};
    QTest::newRow("empty and negative parts become 0")
        << point << "5||-2|5|5|5|5" << QStringList{"5", "0", "0", "5", "5", "5", "5"};
    QTest::newRow("a short list fills with 0")
        << point << "5|5" << QStringList{"5", "5", "0", "0", "0", "0", "0"};
    QTest::newRow("decimal comma: the record's points shown as commas")
        << comma << "5|7.5|2.25||-2.5|5|5" << QStringList{"5", "7,5", "2,25", "0", "0", "5", "5"};
}

void TestDosing::seedMilligrams() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(QString, lastDailyDoses);
    QFETCH(QStringList, seeded);
    QCOMPARE(SeedMilligrams(lastDailyDoses), seeded);
}

// The index is a position in the list of strengths offered, counted from 0, and -1 means the
// strength is not in it. The comma rows expect the same positions as the point rows, so the match
// must not depend on how the strength is written.
void TestDosing::pillStrengthEntry_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("strength");
    QTest::addColumn<int>("index");
    QTest::newRow("1 mg") << point << 1.0f << 0;
    QTest::newRow("2.5 mg") << point << 2.5f << 2;
    QTest::newRow("7.5 mg") << point << 7.5f << 7;
    QTest::newRow("10 mg") << point << 10.0f << 8;
    QTest::newRow("not offered") << point << 1.25f << -1;
    QTest::newRow("decimal comma: 2,5 mg") << comma << 2.5f << 2;
    QTest::newRow("decimal comma: 7,5 mg") << comma << 7.5f << 7;
}

void TestDosing::pillStrengthEntry() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(float, strength);
    QFETCH(int, index);
    QCOMPARE(PillStrengthIndex(strength), index);
}

// An empty caption marks a date that raises no question. For the others movedTo is the Monday
// after: two days from Saturday the 26th, one from Sunday the 27th.
void TestDosing::weekendQuestions_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QDate>("movedTo");
    QTest::newRow("Saturday") << QDate(2026, 12, 26) << "Saturday Draw Date" << QDate(2026, 12, 28);
    QTest::newRow("Sunday") << QDate(2026, 12, 27) << "Sunday Draw Date" << QDate(2026, 12, 28);
    QTest::newRow("Friday") << QDate(2026, 12, 25) << "" << QDate();
}

void TestDosing::weekendQuestions() {
    QFETCH(QDate, date);
    QFETCH(QString, caption);
    QFETCH(QDate, movedTo);
    const auto question = WeekendQuestion(date);
    QCOMPARE(question.has_value(), !caption.isEmpty());
    if (!question)
        return;
    QCOMPARE(question->caption, caption);
    QVERIFY(
        question->text.endsWith("Are you sure?\r\n\r\n(If not, we'll increment the draw date to Monday)."));
    QCOMPARE(date.addDays(question->daysToMonday), movedTo);
    // Guards the table itself: a wrong date in a row would otherwise pass as long as daysToMonday
    // agreed with it.
    QCOMPARE(movedTo.dayOfWeek(), int(Qt::Monday));
}

// The five boxes become a string of weekday numbers, 1 for Monday to 5 for Friday, so Wednesday
// and Friday give "35". IsNoDrawDay looks the weekday up in that string, and no ticked box gives
// an empty string that bars nothing.
void TestDosing::noDrawDays_data() {
    QTest::addColumn<QList<bool>>("boxes"); // M, T, W, Th, F
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<bool>("noDraw");
    QTest::newRow("Wednesday and Friday, a Wednesday")
        << QList<bool>{false, false, true, false, true} << "35" << 3 << true;
    QTest::newRow("Wednesday and Friday, a Thursday")
        << QList<bool>{false, false, true, false, true} << "35" << 4 << false;
    // The weekday is judged as given. A Saturday is not barred by a Monday rule, so a date has to
    // be moved off the weekend first and checked again afterwards.
    QTest::newRow("Monday, a Saturday before its move to Monday")
        << QList<bool>{true, false, false, false, false} << "1" << 6 << false;
    QTest::newRow("none") << QList<bool>{false, false, false, false, false} << "" << 1 << false;
}

void TestDosing::noDrawDays() {
    QFETCH(QList<bool>, boxes);
    QFETCH(QString, digits);
    QFETCH(int, weekday);
    QFETCH(bool, noDraw);
    QCOMPARE(NoDrawDays(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]), digits);
    QCOMPARE(IsNoDrawDay(weekday, digits), noDraw);
}

// The interval counts from the last INR unless that lands before today. An INR 3 days old plus 14
// gives 11 days from now; one 21 days old would give a date a week ago, so the count starts from
// today. Landing exactly on today is accepted, as the 28-day row shows.
void TestDosing::fixedIntervals_data() {
    QTest::addColumn<std::optional<QDate>>("lastInr");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("drawDate");
    const QDate today(2026, 12, 22);
    QTest::newRow("14 days from a recent INR") << std::optional(today.addDays(-3)) << 14 << today.addDays(11);
    QTest::newRow("INR three weeks old: from today")
        << std::optional(today.addDays(-21)) << 14 << today.addDays(14);
    QTest::newRow("28 days from an INR 28 days old") << std::optional(today.addDays(-28)) << 28 << today;
    QTest::newRow("no INR: from today") << std::optional<QDate>() << 28 << today.addDays(28);
}

void TestDosing::fixedIntervals() {
    QFETCH(std::optional<QDate>, lastInr);
    QFETCH(int, days);
    QFETCH(QDate, drawDate);
    // This date has to stay the same as today in the data slot, because the expected dates are
    // counted from it.
    QCOMPARE(DrawDateAfter(lastInr, QDate(2026, 12, 22), days), drawDate);
}

// The day opens at 7:00 inclusive and closes before 18:00, so the two limits are treated
// differently.
void TestDosing::appointmentTimes_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("6:59") << QTime(6, 59) << false;
    QTest::newRow("7:00") << QTime(7, 0) << true;
    QTest::newRow("17:45") << QTime(17, 45) << true;
    QTest::newRow("18:00") << QTime(18, 0) << false;
}

void TestDosing::appointmentTimes() {
    QFETCH(QTime, time);
    QFETCH(bool, accepted);
    QCOMPARE(IsAppointmentTimeAccepted(time), accepted);
}

QTEST_GUILESS_MAIN(TestDosing)
#include "tst_model_dosing.moc"
