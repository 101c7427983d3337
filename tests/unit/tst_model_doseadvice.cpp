// Dose advice from a maintenance protocol: the band of an INR for a goal, exactly at every edge;
// the weekly target in half tablets with its tie and minimum step; the week spread evenly; the next
// INR check moved off weekends and no-draw days; what the advice offers and when it offers none.
#include "DoseAdvice.h"
#include "DoseProtocol.h"
#include "WorkstationLocale.h"

#include <QTest>

// Follows a visit to its dose advice: the INR is placed in a band around the goal, the band's
// percentage turns the weekly dose into a number of half tablets, these are spread over seven
// days, and the recheck interval becomes a draw date. The steps are tested first through their own
// functions, then together through AdviseDose, both where it offers advice and where it refuses.
// The last tests cover the protocol itself, built in or read from the server's lines. Visits are
// set on one fixed Monday, so the expected dates do not depend on the day of the run.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(TNoAdvice)
Q_DECLARE_METATYPE(TDoseAdviceInput)

namespace {

using Week = QList<int>;

Week weekOf(const std::array<int, 7> &days) {
    return Week(days.begin(), days.end());
}

// Because this is a Monday, an interval maps directly to a weekday: 5 days on is Saturday the 9th,
// 7 days on is Monday again. Another date would send the rows to other draw-day rules.
const QDate monday(2027, 1, 4);

// Builds a complete visit from texts with decimal points, the days running from Sunday to
// Saturday. newPatient keeps its default; noAdvice_data sets it for the one row that needs it.
TDoseAdviceInput visit(const QString &inr, const QString &goal, const QStringList &milligrams,
                       const QString &strength) {
    TDoseAdviceInput input;
    input.inr = inr;
    input.goal = goal;
    input.dayMilligrams = milligrams;
    input.pillStrength = strength;
    input.visitDate = monday;
    return input;
}

QStringList everyDay(const QString &milligrams) {
    return QStringList(7, milligrams);
}

// The 30 mg a week of 5 mg tablets of the worked case.
const QStringList thirtyMg{"5", "5", "5", "5", "5", "2.5", "2.5"};

} // namespace

class TestDoseAdvice : public QObject {
    Q_OBJECT
private slots:
    void exactHundredths_data();
    void exactHundredths();
    void bandOfAnInr_data();
    void bandOfAnInr();
    void halfTabletsOfTheTarget_data();
    void halfTabletsOfTheTarget();
    void weekSpreadEvenly_data();
    void weekSpreadEvenly();
    void nextCheckMovedByTheDrawDayRules_data();
    void nextCheckMovedByTheDrawDayRules();
    void adviceOffered_data();
    void adviceOffered();
    void dayMilligramsFollowTheDosingBox_data();
    void dayMilligramsFollowTheDosingBox();
    void noAdvice_data();
    void noAdvice();
    void protocolNamedOrBuiltIn();
    void protocolFromTheServersAnswer_data();
    void protocolFromTheServersAnswer();
};

void TestDoseAdvice::exactHundredths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("hundredths");
    QTest::newRow("one decimal") << "1.7" << std::optional<int>(170);
    QTest::newRow("whole") << "2" << std::optional<int>(200);
    QTest::newRow("two decimals") << "2.35" << std::optional<int>(235);
    QTest::newRow("zeros past the second decimal") << "2.500" << std::optional<int>(250);
    QTest::newRow("blanks around") << " 3.1 " << std::optional<int>(310);
    QTest::newRow("no whole part") << ".5" << std::optional<int>(50);
    QTest::newRow("a third decimal") << "2.125" << std::optional<int>();
    QTest::newRow("a reported limit") << ">10" << std::optional<int>();
    QTest::newRow("empty") << "" << std::optional<int>();
    QTest::newRow("negative") << "-1" << std::optional<int>();
    QTest::newRow("the workstation's comma") << "1,5" << std::optional<int>();
    QTest::newRow("a lone point") << "." << std::optional<int>();
}

void TestDoseAdvice::exactHundredths() {
    QFETCH(QString, text);
    QFETCH(std::optional<int>, hundredths);
    QCOMPARE(ExactHundredths(text), hundredths);
}

// The loop probes the edges at a hundredth's distance: 0.5 below the goal's low end, the low end,
// the high end, and 1.5 above the high end. An INR exactly on an edge gets the milder of the two
// bands. For 2.0-3.0, 1.5 gives 10% more and not 20%, 2.0 and 3.0 give no change, and 4.5 gives
// 10% less and not 20%.
void TestDoseAdvice::bandOfAnInr_data() {
    QTest::addColumn<QString>("goal");
    QTest::addColumn<QString>("inr");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("omit");
    QTest::addColumn<std::optional<int>>("recheck");
    const std::optional<int> usual;
    for (const char *goal : {"2.0-3.0", "2.5-3.5"}) {
        const bool lower = QByteArray(goal) == "2.0-3.0";
        // The parameter type turns a plain 7 into a std::optional<int>, the type the column was
        // declared with. Qt Test rejects a streamed value of another type, which is why the rows
        // after the loop spell the optional out.
        const auto row = [&](const char *inr, int change, int omit, std::optional<int> recheck) {
            QTest::addRow("%s at %s", goal, inr) << goal << inr << change << omit << recheck;
        };
        row(lower ? "1.49" : "1.99", 20, 0, 7);
        row(lower ? "1.5" : "2.0", 10, 0, 14);
        row(lower ? "1.99" : "2.49", 10, 0, 14);
        row(lower ? "2.0" : "2.5", 0, 0, usual);
        row(lower ? "3.0" : "3.5", 0, 0, usual);
        row(lower ? "3.01" : "3.51", -10, 0, 14);
        row(lower ? "4.5" : "5.0", -10, 0, 14);
        row(lower ? "4.51" : "5.01", -20, 1, 3);
    }
    QTest::newRow("far below") << "2.0-3.0"
                               << "0.9" << 20 << 0 << std::optional<int>(7);
    QTest::newRow("far above") << "2.0-3.0"
                               << "12" << -20 << 1 << std::optional<int>(3);
    // 2.2 - 0.5 in binary floating point lies above 1.7, which would put it in the band below.
    QTest::newRow("on an edge binary fractions miss") << "2.2-3.2"
                                                      << "1.7" << 10 << 0 << std::optional<int>(14);
    QTest::newRow("an INR written with two decimals") << "2.0-3.0"
                                                      << "1.50" << 10 << 0 << std::optional<int>(14);
}

void TestDoseAdvice::bandOfAnInr() {
    QFETCH(QString, goal);
    QFETCH(QString, inr);
    QFETCH(int, change);
    QFETCH(int, omit);
    QFETCH(std::optional<int>, recheck);
    const TDoseAdvice advice = AdviseDose(BuiltInDoseProtocol(), visit(inr, goal, thirtyMg, "5"));
    // This check comes first because the comparisons after it dereference the optional.
    QVERIFY2(advice.band.has_value(), qPrintable(NoAdviceText(advice)));
    QCOMPARE(advice.band->changePercent, change);
    QCOMPARE(advice.band->omitDoses, omit);
    QCOMPARE(advice.band->recheckDays, recheck);
}

// The strength is in hundredths of a milligram too. In the first row 3000 plus 10% is 3300, half a
// 5 mg tablet is 250, and 3300 / 250 = 13.2 rounds to 13. The same percentage is tried on several
// strengths because the half tablet sets the size of the rounding step.
void TestDoseAdvice::halfTabletsOfTheTarget_data() {
    QTest::addColumn<int>("weekly"); // hundredths of a milligram
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("halves");
    QTest::newRow("5 mg: 33 mg is 13.2 halves") << 3000 << 10 << 500 << 13;
    QTest::newRow("5 mg: 36 mg is 14.4 halves") << 3000 << 20 << 500 << 14;
    QTest::newRow("5 mg: 31.5 mg is 12.6 halves") << 3500 << -10 << 500 << 13;
    QTest::newRow("1 mg: 15.4 mg is 30.8 halves") << 1400 << 10 << 100 << 31;
    QTest::newRow("1 mg: 12.6 mg is 25.2 halves") << 1400 << -10 << 100 << 25;
    QTest::newRow("2 mg: 30.8 mg is 30.8 halves") << 2800 << 10 << 200 << 31;
    QTest::newRow("2.5 mg: 19.25 mg is 15.4 halves") << 1750 << 10 << 250 << 15;
    QTest::newRow("2.5 mg: 15.75 mg is 12.6 halves") << 1750 << -10 << 250 << 13;
    QTest::newRow("3 mg: 23.1 mg is 15.4 halves") << 2100 << 10 << 300 << 15;
    QTest::newRow("3 mg: 16.8 mg is 11.2 halves") << 2100 << -20 << 300 << 11;
    QTest::newRow("7.5 mg: 57.75 mg is 15.4 halves") << 5250 << 10 << 750 << 15;
    QTest::newRow("7.5 mg: 47.25 mg is 12.6 halves") << 5250 << -10 << 750 << 13;
    // 35.75 mg is 71.5 halves of 1 mg: 35.5 is the smaller change; binary fractions make it 71.50...03.
    QTest::newRow("a tie on an increase") << 3250 << 10 << 100 << 71;
    // 29.25 mg is 58.5 halves of 0.5 mg. Here the tie goes up to 59, while the increase goes down
    // to 71: in both directions it leans towards the dose in force.
    QTest::newRow("a tie on a decrease") << 3250 << -10 << 100 << 59;
    // 11 mg rounds to 10 mg, the dose in force: one half tablet more.
    QTest::newRow("the least increase") << 1000 << 10 << 500 << 5;
    QTest::newRow("the least decrease") << 1000 << -10 << 500 << 3;
    // 2.25 mg is 0.9 of a half tablet and rounds back to 1, the dose in force, so the least step
    // of one half takes the week to 0.
    QTest::newRow("a decrease to nothing") << 250 << -10 << 500 << 0;
}

void TestDoseAdvice::halfTabletsOfTheTarget() {
    QFETCH(int, weekly);
    QFETCH(int, change);
    QFETCH(int, strength);
    QFETCH(int, halves);
    QCOMPARE(SuggestedHalfTablets(weekly, change, strength), halves);
}

// A day gets the whole part of halves / 7, and the remainder is handed out in single halves. The
// expected weeks fit a running share: an extra falls on the day where remainder × days so far / 7
// reaches a new whole number. With 3 left over that is at 9/7, 15/7 and 21/7: Tuesday, Thursday
// and Saturday.
void TestDoseAdvice::weekSpreadEvenly_data() {
    QTest::addColumn<int>("halves");
    QTest::addColumn<Week>("week");
    QTest::newRow("none") << 0 << Week{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("a half a day") << 7 << Week{1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("one extra goes to Saturday") << 15 << Week{2, 2, 2, 2, 2, 2, 3};
    QTest::newRow("three extra") << 10 << Week{1, 1, 2, 1, 2, 1, 2};
    QTest::newRow("four extra") << 11 << Week{1, 2, 1, 2, 1, 2, 2};
    QTest::newRow("six extra: Sunday a half") << 13 << Week{1, 2, 2, 2, 2, 2, 2};
}

void TestDoseAdvice::weekSpreadEvenly() {
    QFETCH(int, halves);
    QFETCH(Week, week);
    QCOMPARE(weekOf(SpreadOverWeek(halves)), week);
}

// The digits in noDrawDays run from 1 for Monday to 5 for Friday. A move can land on another
// barred day, so the rules have to be applied again: 5 days on is Saturday the 9th, Monday the
// 11th is barred, and Tuesday the 12th is the result.
void TestDoseAdvice::nextCheckMovedByTheDrawDayRules_data() {
    QTest::addColumn<QDate>("visit");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("noDrawDays");
    QTest::addColumn<QDate>("check");
    QTest::newRow("a weekday") << monday << 14 << "" << QDate(2027, 1, 18);
    QTest::newRow("Saturday to Monday") << monday << 5 << "" << QDate(2027, 1, 11);
    QTest::newRow("Sunday to Monday") << monday << 6 << "" << QDate(2027, 1, 11);
    QTest::newRow("a no-draw day to the next day") << monday << 7 << "1" << QDate(2027, 1, 12);
    QTest::newRow("Saturday past a no-draw Monday") << monday << 5 << "1" << QDate(2027, 1, 12);
    // Friday the 8th is barred and the day after is a Saturday. Applying the weekend rule once,
    // before the no-draw rule, would leave the check on that Saturday.
    QTest::newRow("a no-draw Friday past the weekend") << monday << 4 << "5" << QDate(2027, 1, 11);
    QTest::newRow("several no-draw days") << monday << 2 << "35" << QDate(2027, 1, 7);
    // With all five weekdays barred no date can meet the rules and a search would never end, so
    // the plain interval date is expected.
    QTest::newRow("every weekday restricted") << monday << 14 << "12345" << QDate(2027, 1, 18);
}

void TestDoseAdvice::nextCheckMovedByTheDrawDayRules() {
    QFETCH(QDate, visit);
    QFETCH(int, days);
    QFETCH(QString, noDrawDays);
    QFETCH(QDate, check);
    QCOMPARE(AdvisedDrawDate(visit, days, noDrawDays), check);
}

// Runs whole visits. In the first row 1.7 lies in the band from 1.5 up to 2.0, so 30 mg becomes 33
// mg, 13.2 halves, rounded to 13. That is 32.5 mg: a half on Sunday and whole tablets on the other
// six days.
void TestDoseAdvice::adviceOffered_data() {
    QTest::addColumn<QString>("inr");
    QTest::addColumn<QString>("goal");
    QTest::addColumn<QStringList>("milligrams");
    QTest::addColumn<QString>("strength");
    QTest::addColumn<QStringList>("tablets");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QDate>("check");
    QTest::newRow("INR 1.7 on 30 mg of 5 mg tablets")
        << "1.7"
        << "2.0-3.0" << thirtyMg << "5" << QStringList{"0.5", "1", "1", "1", "1", "1", "1"}
        << "32.5 mg a week: Sun ½, Mon 1, Tue 1, Wed 1, Thur 1, Fri 1, Sat 1, tablets of 5 mg"
        << QDate(2027, 1, 18);
    // "No change" counts as offered advice, but it carries neither a schedule nor a recheck date.
    // The test puts an empty list and a null date in their place.
    QTest::newRow("in goal: no change")
        << "2.5"
        << "2.0-3.0" << thirtyMg << "5" << QStringList() << "No change" << QDate();
    // 35 mg less 20% is 28 mg, 11.2 halves, so 11. The 27.5 mg is the full new week; the omitted
    // dose is stated in words and not subtracted.
    QTest::newRow("far above: a dose omitted")
        << "5.0"
        << "2.0-3.0" << everyDay("5") << "5" << QStringList{"0.5", "1", "0.5", "1", "0.5", "1", "1"}
        << "27.5 mg a week: Sun ½, Mon 1, Tue ½, Wed 1, Thur ½, Fri 1, Sat 1, tablets of 5 mg; omit the next "
           "dose"
        << QDate(2027, 1, 7);
    QTest::newRow("1 mg tablets, a tie")
        << "1.6"
        << "2.0-3.0" << QStringList{"5", "4.5", "4.5", "4.5", "4.5", "4.5", "5"} << "1"
        << QStringList{"5", "5", "5", "5", "5", "5", "5.5"}
        << "35.5 mg a week: Sun 5, Mon 5, Tue 5, Wed 5, Thur 5, Fri 5, Sat 5½, "
           "tablets of 1 mg"
        << QDate(2027, 1, 18);
    QTest::newRow("7.5 mg tablets") << "3.3"
                                    << "2.0-3.0" << everyDay("7.5") << "7.5"
                                    << QStringList{"0.5", "1", "1", "1", "1", "1", "1"}
                                    << "48.75 mg a week: Sun ½, Mon 1, Tue 1, Wed 1, Thur 1, Fri 1, Sat 1, "
                                       "tablets of 7.5 mg"
                                    << QDate(2027, 1, 18);
}

void TestDoseAdvice::adviceOffered() {
    QFETCH(QString, inr);
    QFETCH(QString, goal);
    QFETCH(QStringList, milligrams);
    QFETCH(QString, strength);
    QFETCH(QStringList, tablets);
    QFETCH(QString, suggestion);
    QFETCH(QDate, check);
    const TDoseAdvice advice = AdviseDose(BuiltInDoseProtocol(), visit(inr, goal, milligrams, strength));
    QVERIFY2(advice.offered(), qPrintable(NoAdviceText(advice)));
    QCOMPARE(AdviceSuggestionText(advice), suggestion);
    QCOMPARE(advice.suggestion ? advice.suggestion->dayTablets : QStringList(), tablets);
    QCOMPARE(advice.recheckDate.value_or(QDate()), check);
}

void TestDoseAdvice::dayMilligramsFollowTheDosingBox_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("tablets");
    QTest::addColumn<QStringList>("milligrams");
    QTest::addColumn<QString>("suggestion");
    const QString point =
        "16.25 mg a week: Sun ½, Mon 1, Tue 1, Wed 1, Thur 1, Fri 1, Sat 1, tablets of 2.5 mg";
    QTest::newRow("point") << QLocale::c() << QStringList{"0.5", "1", "1", "1", "1", "1", "1"}
                           << QStringList{"1.25", "2.5", "2.5", "2.5", "2.5", "2.5", "2.5"} << point;
    QTest::newRow("decimal comma") << WorkstationLocale::decimalComma()
                                   << QStringList{"0,5", "1", "1", "1", "1", "1", "1"}
                                   << QStringList{"1,25", "2,5", "2,5", "2,5", "2,5", "2,5", "2,5"}
                                   << QString(point).replace(u'.', u',');
}

void TestDoseAdvice::dayMilligramsFollowTheDosingBox() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, tablets);
    QFETCH(QStringList, milligrams);
    QFETCH(QString, suggestion);
    // Has to be in place before AdviseDose, which writes the day texts with this locale's
    // separator. The visit's own texts keep their points under the comma locale too, and must
    // still give the same 13 halves.
    const WorkstationLocale workstation(locale);
    // 17.5 mg a week of 2.5 mg tablets, 10% less: 13 halves of 1.25 mg.
    const TDoseAdvice advice =
        AdviseDose(BuiltInDoseProtocol(), visit("3.2", "2.0-3.0", everyDay("2.5"), "2.5"));
    QVERIFY2(advice.suggestion.has_value(), qPrintable(NoAdviceText(advice)));
    QCOMPARE(advice.suggestion->dayTablets, tablets);
    QCOMPARE(advice.suggestion->dayMilligrams, milligrams);
    QCOMPARE(AdviceSuggestionText(advice), suggestion);
}

// Each row spoils one thing in a visit that would otherwise get advice. Which refusal wins when
// several causes meet is therefore not settled here.
void TestDoseAdvice::noAdvice_data() {
    QTest::addColumn<TDoseAdviceInput>("input");
    QTest::addColumn<TNoAdvice>("refusal");
    QTest::addColumn<QString>("text");
    TDoseAdviceInput newPatient = visit("1.7", "2.0-3.0", thirtyMg, "5");
    newPatient.newPatient = true;
    QTest::newRow("a new patient")
        << newPatient << TNoAdvice::NewPatient
        << "No dose advice for a new patient: the protocol does not cover starting doses.";
    QTest::newRow("no INR") << visit("", "2.0-3.0", thirtyMg, "5") << TNoAdvice::NoInr
                            << "No dose advice: the visit has no INR.";
    QTest::newRow("an INR beyond the lab's range")
        << visit(">10", "2.0-3.0", thirtyMg, "5") << TNoAdvice::InrNotANumber
        << "No dose advice: the INR >10 is not a value the protocol can place.";
    QTest::newRow("no goal") << visit("1.7", "", thirtyMg, "5") << TNoAdvice::NoGoal
                             << "No dose advice: the patient has no INR goal.";
    QTest::newRow("a goal that is no range") << visit("1.7", "25", thirtyMg, "5") << TNoAdvice::NoGoal
                                             << "No dose advice: the patient has no INR goal.";
    QTest::newRow("no strength") << visit("1.7", "2.0-3.0", thirtyMg, "0") << TNoAdvice::NoPillStrength
                                 << "No dose advice: there is no pill strength.";
    QTest::newRow("no dose in force")
        << visit("1.7", "2.0-3.0", everyDay("0"), "5") << TNoAdvice::NoDoseInForce
        << "No dose advice: there is no dose in force.";
    // replaceInStrings edits in place, hence the copy. Both 2.5 entries become x, and the whole
    // week is refused; adding up the other five days would base the new dose on 25 mg.
    QTest::newRow("a day that does not read")
        << visit("1.7", "2.0-3.0", QStringList(thirtyMg).replaceInStrings("2.5", "x"), "5")
        << TNoAdvice::NoDoseInForce << "No dose advice: there is no dose in force.";
    // 30 mg a day of 7.5 mg tablets, 10% more: 62 halves, and 9 halves (33.75 mg) on six days.
    QTest::newRow("a day above 30 mg")
        << visit("1.7", "2.0-3.0", everyDay("30"), "7.5") << TNoAdvice::AboveDailyMaximum
        << "No schedule: the suggested 232.5 mg a week would give more than the daily "
           "maximum of 30 mg on Mon, Tue, Wed, Thur, Fri, Sat.";
}

// The reason, its message and the empty suggestion have to agree. In the last row Sunday is not
// among the listed days because its 8 halves make exactly 30 mg, which is allowed.
void TestDoseAdvice::noAdvice() {
    QFETCH(TDoseAdviceInput, input);
    QFETCH(TNoAdvice, refusal);
    QFETCH(QString, text);
    const TDoseAdvice advice = AdviseDose(BuiltInDoseProtocol(), input);
    QVERIFY(!advice.offered());
    QCOMPARE(advice.refusal, std::optional<TNoAdvice>(refusal));
    QCOMPARE(NoAdviceText(advice), text);
    QCOMPARE(AdviceSuggestionText(advice), QString());
}

// builtIn decides the wording: a fixed notice when set, the name and review date, month first,
// when cleared. Without bands the same visit is refused with NoBand, so an empty protocol is never
// taken for "No change".
void TestDoseAdvice::protocolNamedOrBuiltIn() {
    const TDoseAdviceInput input = visit("1.7", "2.0-3.0", thirtyMg, "5");
    QCOMPARE(AdviceProtocolText(AdviseDose(BuiltInDoseProtocol(), input)),
             "built-in protocol, not reviewed by this clinic");
    TDoseProtocol own = BuiltInDoseProtocol();
    own.builtIn = false;
    own.name = "Lakeside maintenance dosing";
    own.reviewed = QDate(2026, 11, 4);
    QCOMPARE(AdviceProtocolText(AdviseDose(own, input)), "Lakeside maintenance dosing, reviewed 11/04/26");
    own.bands.clear();
    const TDoseAdvice none = AdviseDose(own, input);
    QCOMPARE(none.refusal, std::optional<TNoAdvice>(TNoAdvice::NoBand));
}

// A BAND line holds the goal's end (L or H), the offset from it in hundredths, 1 if the edge
// itself belongs to the band, the percentage, the doses to omit, the recheck days and a label. It
// names just the upper edge, so the order of the lines matters: a band starts where the one before
// it stops.
void TestDoseAdvice::protocolFromTheServersAnswer_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("clinicsOwn");
    QTest::addColumn<int>("bands");
    QTest::newRow("none of the clinic's own") << QStringList() << false << 0;
    QTest::newRow("a protocol") << QStringList{"PROTOCOL^Lakeside^11/04/26", "BAND^L^-50^0^15^0^7^Well below",
                                               "BAND^L^0^0^10^0^14^Below", "BAND^H^0^1^0^0^^In goal",
                                               "BAND^^^^-20^2^3^Far above"}
                                << true << 4;
    // One bad line empties the whole set. If the other two bands were kept, an INR of 1.7 could
    // fall to "Far above" and turn an increase into a 20% decrease.
    QTest::newRow("a band that does not read")
        << QStringList{"PROTOCOL^Lakeside^11/04/26", "BAND^L^-50^0^15^0^7^Well below",
                       "BAND^X^0^0^10^0^14^Below", "BAND^^^^-20^2^3^Far above"}
        << true << 0;
    // A band without an upper edge takes in whatever is left, so a band after it could not be
    // reached.
    QTest::newRow("a band open above before the top")
        << QStringList{"PROTOCOL^Lakeside^11/04/26", "BAND^^^^10^0^14^Below", "BAND^^^^-20^2^3^Far above"}
        << true << 0;
}

// A protocol with unreadable bands still keeps its name and date, which sets it apart from a
// clinic that has none. AdviseDose then refuses it with NoBand.
void TestDoseAdvice::protocolFromTheServersAnswer() {
    QFETCH(QStringList, lines);
    QFETCH(bool, clinicsOwn);
    QFETCH(int, bands);
    const auto protocol = DoseProtocolFromLines(lines);
    QCOMPARE(protocol.has_value(), clinicsOwn);
    if (!protocol)
        return;
    QCOMPARE(protocol->bands.size(), bands);
    QCOMPARE(protocol->name, "Lakeside");
    QCOMPARE(protocol->reviewed, std::optional<QDate>(QDate(2026, 11, 4)));
    QVERIFY(!protocol->builtIn);
    if (bands == 0)
        return;
    // The empty recheck field becomes an empty optional and not 0 days; the 1 after the offset
    // becomes the true that keeps an INR equal to the goal's high end in this band.
    QCOMPARE(protocol->bands[2],
             (TProtocolBand{TBandEdge{TGoalEnd::High, 0, true}, 0, 0, std::nullopt, "In goal"}));
    QCOMPARE(protocol->bands[3], (TProtocolBand{std::nullopt, -20, 2, 3, "Far above"}));
    // Read exactly as the server answered: a 1.5 is in "Below" (from L-0.5 on), 1.49 below it.
    QCOMPARE(BandIndexFor(*protocol, 150, TExactGoal{200, 300}), std::optional<qsizetype>(1));
    QCOMPARE(BandIndexFor(*protocol, 149, TExactGoal{200, 300}), std::optional<qsizetype>(0));
}

QTEST_GUILESS_MAIN(TestDoseAdvice)
#include "tst_model_doseadvice.moc"
