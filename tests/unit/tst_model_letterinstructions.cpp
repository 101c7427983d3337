// The completed-visit letter's dosing and closing sentences, and the checks before a letter is
// opened or its instructions are composed.
#include "LetterInstructions.h"

#include <QTest>

// Checks the exact wording and the decisions of the letter instructions. compose() puts a row's
// text into the choice as hold days or tablets, and the result brings back an optional warning, a
// flag saying whether anything was composed, and two sentences. The return-date and line-limit
// checks give just an optional warning, which WarningOf() flattens so that one comparison covers
// text and caption. The enum is registered here because a test column can hold it only as a known
// metatype.
Q_DECLARE_METATYPE(TLetterInstruction)

namespace {

// A fixed Tuesday, as the expected sentences spell out. It is handed to the functions under test
// as an argument, so these tests need no pinned clock.
const QDate Today(2026, 12, 22);
// Stops before any punctuation, because the number of days decides how the sentence goes on.
const QString HoldStart =
    "Please HOLD (do not take any Warfarin (Coumadin)) as you were directed on Tuesday, December 22, 2026";
const QString HoldClosing =
    "Please contact us if you have any questions, concerns, signs of bleeding, or if you "
    "need to reschedule this appointment. \r\n";
const QString ChangeClosing =
    "Remember to let us know if you have missed Warfarin (Coumadin) doses, taken extra "
    "Warfarin (Coumadin) doses, or if you’ve had changes in your other medications, "
    "your diet, or your health.\r\n";
const QString HoldAsked = "Please indicate number of days to hold Warfarin (Coumadin).|Hold Interval Needed";
const QString TabletsAsked =
    "Please indicate number of tablets to take for adjustment dose.|Number of Tablets Needed";

// No warning becomes an empty text, which the rows without one expect as QString().
QString WarningOf(const std::optional<TLetterWarning> &warning) {
    return warning ? warning->text + u'|' + warning->caption : QString();
}

} // namespace

class TestModelLetterInstructions : public QObject {
    Q_OBJECT
private slots:
    void compose_data();
    void compose();
    void returnDate_data();
    void returnDate();
    void lineLimit_data();
    void lineLimit();
};

void TestModelLetterInstructions::compose_data() {
    QTest::addColumn<TLetterInstruction>("instruction");
    QTest::addColumn<QString>("number"); // the hold days or the tablets
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("composed");
    QTest::addColumn<QString>("dosing");
    QTest::addColumn<QString>("closing");

    const auto hold = TLetterInstruction::HoldDose;
    QTest::newRow("hold 3 days: today and the next 2")
        << hold << "3" << QString() << true
        << HoldStart + " and for the next 2 days.  \r\n\r\nThen continue with the schedule below.\r\n"
        << HoldClosing;
    QTest::newRow("hold 9 days")
        << hold << "9" << QString() << true
        << HoldStart + " and for the next 8 days.  \r\n\r\nThen continue with the schedule below.\r\n"
        << HoldClosing;
    QTest::newRow("hold 2 days: today and the next day")
        << hold << "2" << QString() << true
        << HoldStart + " and the next day.  Then continue with the schedule below.\r\n"
        << HoldClosing;
    QTest::newRow("hold 1 day names only today")
        << hold << "1" << QString() << true << HoldStart + ".  Then continue with the schedule below.\r\n"
        << HoldClosing;
    QTest::newRow("hold 0 days names only today")
        << hold << "0" << QString() << true << HoldStart + ".  Then continue with the schedule below.\r\n"
        << HoldClosing;
    QTest::newRow("hold without days stops") << hold << "" << HoldAsked << false << QString() << QString();
    QTest::newRow("hold days that are a blank stop")
        << hold << " " << HoldAsked << false << QString() << QString();
    QTest::newRow("hold days that are a letter stop")
        << hold << "x" << HoldAsked << false << QString() << QString();
    QTest::newRow("hold days that are a sign stop")
        << hold << "-" << HoldAsked << false << QString() << QString();

    const auto take = TLetterInstruction::TakeTablets;
    QTest::newRow("take 2 tablets of 2.5 mg") << take << "2" << QString() << true
                                              << "Using a 2.5mg tablet please take 2 tablets on Tuesday, "
                                                 "December 22, 2026.  Then continue with the "
                                                 "schedule below.\r\n"
                                              << ChangeClosing;
    QTest::newRow("take 1.5 tablets, blanks trimmed")
        << take << " 1.5" << QString() << true
        << "Using a 2.5mg tablet please take 1.5 tablets on Tuesday, December 22, 2026.  Then continue with "
           "the "
           "schedule below.\r\n"
        << ChangeClosing;
    QTest::newRow("take without tablets goes on with no dosing sentence")
        << take << "" << TabletsAsked << true << QString() << ChangeClosing;
    QTest::newRow("take 0 tablets is asked for")
        << take << "0" << TabletsAsked << true << QString() << ChangeClosing;
    QTest::newRow("take tablets that are not a number")
        << take << "a1" << TabletsAsked << true << QString() << ChangeClosing;

    QTest::newRow("no option chosen composes nothing")
        << TLetterInstruction::None << "2" << QString() << false << QString() << QString();

    QTest::newRow("just see the weekly schedule, numbers ignored")
        << TLetterInstruction::JustSeeWeekly << "x" << QString() << true
        << "There is a ***CHANGE*** to your weekly Warfarin (Coumadin) dosing, please see the weekly dosing "
           "schedule below.\r\n"
        << ChangeClosing;
}

void TestModelLetterInstructions::compose() {
    QFETCH(TLetterInstruction, instruction);
    QFETCH(QString, number);
    QFETCH(QString, warning);
    QFETCH(bool, composed);
    QFETCH(QString, dosing);
    QFETCH(QString, closing);
    // Both numbers start empty, and the next statement fills the one that belongs to the
    // instruction: hold days for HoldDose, tablets for the other two.
    TLetterInstructionChoice choice{instruction, {}, {}, "2.5", Today};
    (instruction == TLetterInstruction::HoldDose ? choice.holdDays : choice.tablets) = number;
    const TComposedInstructions result = ComposeLetterInstructions(choice);
    QCOMPARE(WarningOf(result.warning), warning);
    QCOMPARE(result.composed, composed);
    QCOMPARE(result.sentences.dosingSentence, dosing);
    QCOMPARE(result.sentences.closingSentence, closing);
}

void TestModelLetterInstructions::returnDate_data() {
    QTest::addColumn<QDate>("nextDraw");
    QTest::addColumn<bool>("refused");
    // The date must lie strictly after today: December 23 passes, December 22 is already refused.
    QTest::newRow("tomorrow") << Today.addDays(1) << false;
    QTest::newRow("today") << Today << true;
    QTest::newRow("yesterday") << Today.addDays(-1) << true;
    // A default QDate is invalid and stands for no date chosen; it is refused with the same
    // message as a past one.
    QTest::newRow("no date") << QDate() << true;
}

void TestModelLetterInstructions::returnDate() {
    QFETCH(QDate, nextDraw);
    QFETCH(bool, refused);
    QCOMPARE(WarningOf(ReturnDateRefusal(nextDraw, Today)),
             refused ? "You must select a future Return Date to send a Letter.|Invalid Return Date for Letter"
                     : QString());
}

void TestModelLetterInstructions::lineLimit_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("warned");
    QTest::newRow("empty box") << 0 << false;
    // Five is the last count without a warning; six is the first with one.
    QTest::newRow("five lines still fit") << 5 << false;
    QTest::newRow("six lines") << 6 << true;
}

void TestModelLetterInstructions::lineLimit() {
    QFETCH(int, lines);
    QFETCH(bool, warned);
    QCOMPARE(WarningOf(InstructionLineLimitWarning(lines)),
             warned ? "Space on letter will not accept more than 5 lines of text.|Line Limit Exceded"
                    : QString());
}

QTEST_APPLESS_MAIN(TestModelLetterInstructions)
#include "tst_model_letterinstructions.moc"
