// The flowsheet entry a completed or temporarily saved visit files: its line, status line,
// complications, draw-day line and the list as the server receives it.
#include "VisitFilingLines.h"

#include <QTest>

using TSubscripts = QList<QPair<QString, QString>>;

namespace {

// A known patient's ordinary visit: a clinic INR in the banner, two weeks to the next draw.
TVisitFiling ordinaryVisit() {
    // The table rows copy this visit and change what they are about, so a value altered here
    // shifts the expected lines in all the tests that use it.
    TVisitFiling visit;
    visit.PatientIEN = QStringLiteral("1017");
    // Session, banner INR and outside lab have three different dates (01/15, 01/14 and 01/10), so
    // the date at the head of an entry line shows which one was taken.
    visit.EntryDate = QStringLiteral("01/15/27");
    // The server's date form: years since 1700, month and day, then the time without trailing
    // zeros. 3270115.103 is 01/15/2027 at 10:30.
    visit.EncounterDateTime = QStringLiteral("3270115.103");
    visit.ProviderIEN = QStringLiteral("42");
    visit.ProviderShortName = QStringLiteral("JSMITH");
    // The filed line takes the part before the semicolon, here 7.
    visit.ClinicKey = QStringLiteral("7;ANTICOAG CLINIC");
    visit.BannerInrValue = QStringLiteral("2.4");
    visit.BannerInrDate = QStringLiteral("01/14/27");
    // Set although no outside lab is entered; the ordinary entry line must not pick it up.
    visit.OutsideLabDate = QDate(2027, 1, 10);
    visit.PillStrength = QStringLiteral("5");
    // The seven doses add up to 40, the total given as text in the next line, so the two have to
    // be changed together.
    visit.DayMilligrams = QStringList{"5", "7.5", "5", "5", "7.5", "5", "5"};
    visit.MilligramTotal = QStringLiteral("40");
    visit.PatientNotice = QStringLiteral("phone");
    visit.Comments = QStringList{"Doing well"};
    visit.IndicationText = QStringLiteral("A Fib");
    visit.InrGoal = QStringLiteral("2.0-3.0");
    visit.NextDraw = QDate(2027, 1, 29);
    visit.NextDrawText = QStringLiteral("01/29/27");
    return visit;
}

// Takes the visit by value, so the caller's copy stays as it was. The banner is left alone: a row
// in which the outside value was accepted has to put it there itself.
TVisitFiling withOutsideLab(TVisitFiling visit) {
    visit.OutsideLabEntered = true;
    visit.OutsideInr = QStringLiteral("3.1");
    visit.OutsideLabLocation = QStringLiteral("MERCY LAB");
    visit.OutsideLabPhone = QStringLiteral("(207)555-0100");
    visit.OutsideLabFax = QStringLiteral("(207)555-0101");
    return visit;
}

} // namespace

// Compares complete lines, so the place of each ^ piece is fixed along with its content. Five
// checks run from tables, where a _data slot supplies the rows for the slot of the same name. The
// two on CompletionSubscripts compare the numbered list directly, since there the numbering and
// the counts matter.
class TestModelVisitFiling : public QObject {
    Q_OBJECT
private slots:
    void entryLine_data();
    void entryLine();
    void showCode_data();
    void showCode();
    void statusLine_data();
    void statusLine();
    void drawDayClinicHctLine_data();
    void drawDayClinicHctLine();
    void subscriptsCountCommentsAndInstructions();
    void statusLineBreaksBecomeCommentLines();
    void inrAlreadyOnFlowsheet_data();
    void inrAlreadyOnFlowsheet();
};

// By its ^ pieces a line reads: date, an empty piece, INR, lab, pill strength, weekly total, daily
// doses joined by |, notice, encounter time, provider, indication, goal and show code.
void TestModelVisitFiling::entryLine_data() {
    QTest::addColumn<TVisitFiling>("visit");
    QTest::addColumn<QString>("line");
    // The pieces shared by all rows, from the daily doses to the goal. It ends in ^ so that each
    // row can add its own show code.
    const QString tail = QStringLiteral("^5|7.5|5|5|7.5|5|5^phone^3270115.103^42^A Fib^2.0-3.0^");

    // QZMC stands in the lab piece when no outside lab is used.
    QTest::newRow("clinic INR") << ordinaryVisit() << "01/14/27^^2.4^QZMC^5^40" + tail + "0";

    TVisitFiling noInr = ordinaryVisit();
    noInr.BannerInrValue.clear();
    noInr.BannerInrDate.clear();
    QTest::newRow("no INR: the session's date") << noInr << "01/15/27^^^QZMC^5^40" + tail + "0";

    // Accepting the outside value means that the banner carries it, so value and date are copied
    // there. The lab piece joins location, phone and fax with |.
    TVisitFiling outside = withOutsideLab(ordinaryVisit());
    outside.BannerInrValue = outside.OutsideInr;
    outside.BannerInrDate = QStringLiteral("01/10/27");
    QTest::newRow("outside lab accepted")
        << outside << "01/10/27^^3.1^MERCY LAB|(207)555-0100|(207)555-0101^5^40" + tail + "0";

    // Expects the same line as the row above, although the banner still holds 2.4 of 01/14/27.
    TVisitFiling past = withOutsideLab(ordinaryVisit());
    past.PastINRMode = true;
    QTest::newRow("past INR: the outside value and date, not the banner's")
        << past << "01/10/27^^3.1^MERCY LAB|(207)555-0100|(207)555-0101^5^40" + tail + "0";

    // Only the total turns into dashes; the seven daily doses stay in the line.
    TVisitFiling unrecorded = ordinaryVisit();
    unrecorded.RecordTotalWeeklyDose = false;
    QTest::newRow("weekly dose not recorded") << unrecorded << "01/14/27^^2.4^QZMC^5^---" + tail + "0";

    // Without an INR in the banner, the cleared INR's date of 12/30/26 goes ahead of the session's
    // 01/15/27. The row after this one clears that date too and falls back to the session's.
    TVisitFiling missed = ordinaryVisit();
    missed.BannerInrValue.clear();
    missed.BannerInrDate.clear();
    missed.ClearedINRDate = QStringLiteral("12/30/26");
    missed.ShowCode = 3;
    QTest::newRow("missed appointment: the cleared INR's date")
        << missed << "12/30/26^^^QZMC^5^40" + tail + "3";

    TVisitFiling missedNothingCleared = missed;
    missedNothingCleared.ClearedINRDate.clear();
    QTest::newRow("missed appointment without a cleared INR")
        << missedNothingCleared << "01/15/27^^^QZMC^5^40" + tail + "3";
}

void TestModelVisitFiling::entryLine() {
    QFETCH(TVisitFiling, visit);
    QFETCH(QString, line);
    QCOMPARE(FlowsheetEntryLine(visit), line);
    // FiledInr has to report the date that heads the line, so the two cannot drift apart in
    // choosing between banner, outside, cleared and session date.
    QCOMPARE(FiledInr(visit).EntryDate, line.section(u'^', 0, 0));
}

// The code follows the distance in days, early and late alike: 0 days gives 0, 1 day gives 1 and 3
// days give 2.
void TestModelVisitFiling::showCode_data() {
    QTest::addColumn<QDate>("storedNextDraw");
    QTest::addColumn<QDate>("inrDate");
    QTest::addColumn<int>("showCode"); // -1: left as it was
    const QDate scheduled(2027, 1, 15);
    QTest::newRow("on the day") << scheduled << scheduled << 0;
    QTest::newRow("a day late") << scheduled << scheduled.addDays(1) << 1;
    QTest::newRow("a day early") << scheduled << scheduled.addDays(-1) << 1;
    QTest::newRow("three days late") << scheduled << scheduled.addDays(3) << 2;
    // From 12/31/26 to 01/01/27 is one day, so the code must come from real day arithmetic and not
    // from comparing day or month numbers.
    QTest::newRow("across a year end") << QDate(2026, 12, 31) << QDate(2027, 1, 1) << 1;
    QTest::newRow("never scheduled") << QDate() << scheduled << -1;
    QTest::newRow("no INR date") << scheduled << QDate() << -1;
}

void TestModelVisitFiling::showCode() {
    QFETCH(QDate, storedNextDraw);
    QFETCH(QDate, inrDate);
    QFETCH(int, showCode);
    // Without one of the two dates the result is empty. It is mapped to -1, which no row uses as a
    // real code.
    QCOMPARE(ShowCodeOfDraw(storedNextDraw, inrDate).value_or(-1), showCode);
}

// The rows also fix a precedence: a discharge replaces the temporary-save text, and that text
// replaces the complex and callback lines.
void TestModelVisitFiling::statusLine_data() {
    QTest::addColumn<TVisitFiling>("visit");
    QTest::addColumn<QString>("line");

    QTest::newRow("next draw") << ordinaryVisit() << "Next draw: 01/29/27 -JSMITH";

    // The draw is printed from NextDrawText as it stands, which is how the appointment time gets
    // into the line.
    TVisitFiling booked = ordinaryVisit();
    booked.NextDrawText = QStringLiteral("01/29/27@9:30 AM");
    QTest::newRow("with the appointment time") << booked << "Next draw: 01/29/27@9:30 AM -JSMITH";

    TVisitFiling complex = ordinaryVisit();
    complex.Complex = true;
    QTest::newRow("complex patient") << complex << "COMPLEX PATIENT\r\nNext draw: 01/29/27 -JSMITH";

    // The callback is the day after NextDraw, while the draw itself is printed from NextDrawText,
    // so a row has to set both. 01/31/27 gives 02/01/27, and the provider's name moves to the end
    // of the last line.
    TVisitFiling callback = ordinaryVisit();
    callback.NextDayCallback = true;
    callback.NextDraw = QDate(2027, 1, 31);
    callback.NextDrawText = QStringLiteral("01/31/27");
    QTest::newRow("callback the day after, across a month end")
        << callback << "Next draw: 01/31/27\r\nCallback: 02/01/27 -JSMITH";

    TVisitFiling missed = ordinaryVisit();
    missed.ShowCode = 3;
    QTest::newRow("missed appointment") << missed << "Missed Appt; return: 01/29/27 -JSMITH";

    // Complex and callback are set to show that neither reaches the text. The provider's name
    // appears in lower case here.
    TVisitFiling temporary = ordinaryVisit();
    temporary.SaveMode = QStringLiteral("TEMPSAVE");
    temporary.Complex = true;
    temporary.NextDayCallback = true;
    QTest::newRow("temporary save") << temporary << "ENTRY IN PROGRESS - jsmith";

    TVisitFiling discharged = ordinaryVisit();
    discharged.DischargedFromClinic = true;
    discharged.Complex = true;
    QTest::newRow("discharged") << discharged << "Patient d/c'd from clinic - JSMITH";

    TVisitFiling dischargedTemporary = temporary;
    dischargedTemporary.DischargedFromClinic = true;
    QTest::newRow("discharged on a temporary save")
        << dischargedTemporary << "Patient d/c'd from clinic - JSMITH";
}

void TestModelVisitFiling::statusLine() {
    QFETCH(TVisitFiling, visit);
    QFETCH(QString, line);
    QCOMPARE(StatusLine(visit), line);
}

// The pieces are the no-draw days, the clinic's number, an empty piece, and the hematocrit with
// its date and lab. A missing value leaves its piece empty, so the ^ signs stay in place.
void TestModelVisitFiling::drawDayClinicHctLine_data() {
    QTest::addColumn<TVisitFiling>("visit");
    QTest::addColumn<QString>("line");

    QTest::newRow("nothing but the clinic") << ordinaryVisit() << "^7^^";

    TVisitFiling noDraw = ordinaryVisit();
    noDraw.NoDrawDays = QStringLiteral("135");
    QTest::newRow("no-draw days") << noDraw << "135^7^^";

    TVisitFiling zero = ordinaryVisit();
    zero.NoDrawDays = QStringLiteral("0");
    QTest::newRow("a no-draw text before \"1\" is dropped") << zero << "^7^^";

    // The hematocrit's date is OutsideLabDate, not the banner's 01/14/27.
    TVisitFiling hct = withOutsideLab(ordinaryVisit());
    hct.Hct = QStringLiteral("38.5");
    QTest::newRow("hematocrit with its lab") << hct << "^7^^38.5|01/10/27|MERCY LAB";

    // Without a semicolon the whole key is the clinic's number.
    TVisitFiling plainKey = ordinaryVisit();
    plainKey.ClinicKey = QStringLiteral("12");
    QTest::newRow("clinic key without pieces") << plainKey << "^12^^";
}

void TestModelVisitFiling::drawDayClinicHctLine() {
    QFETCH(TVisitFiling, visit);
    QFETCH(QString, line);
    QCOMPARE(DrawDayClinicHctLine(visit), line);
}

// Subscript 5 counts the lines after it: two comments and the status line make 3, at 6 to 8. The
// count of instructions therefore falls on 9, and the two instructions follow it.
void TestModelVisitFiling::subscriptsCountCommentsAndInstructions() {
    TVisitFiling visit = ordinaryVisit();
    visit.Comments = QStringList{"Doing well", "Diet unchanged"};
    visit.PatientInstructions = QStringList{"Take 1 tablet daily", "Return in two weeks"};
    visit.Complications.thromboticEvent = true;
    visit.Complications.date = QDate(2027, 1, 15);

    // A list of pairs, unlike a map, also compares the order of the subscripts.
    const TSubscripts expected{
        {"0", "1017"},
        {"1", FlowsheetEntryLine(visit)},
        {"2", "SAVE"},
        {"3", "^7^^"},
        {"4", "100|01/15/27^Thrombotic event^"},
        {"5", "3"},
        {"6", "Doing well"},
        {"7", "Diet unchanged"},
        {"8", "Next draw: 01/29/27 -JSMITH"},
        {"9", "2"},
        {"10", "Take 1 tablet daily"},
        {"11", "Return in two weeks"},
    };
    QCOMPARE(CompletionSubscripts(visit), expected);
}

// A status text with two line breaks fills three subscripts, so the count is one comment plus
// three, 4. Counting it as one line would put the instruction count at the wrong subscript. That
// count is sent even when it is 0.
void TestModelVisitFiling::statusLineBreaksBecomeCommentLines() {
    TVisitFiling visit = ordinaryVisit();
    visit.Complex = true;
    visit.NextDayCallback = true;

    const TSubscripts expected{
        {"5", "4"},
        {"6", "Doing well"},
        {"7", "COMPLEX PATIENT"},
        {"8", "Next draw: 01/29/27"},
        {"9", "Callback: 01/30/27 -JSMITH"},
        {"10", "0"},
    };
    // Skips subscripts 0 to 4; each subscript equals its place in the list, so position 5 is the
    // line count.
    QCOMPARE(CompletionSubscripts(visit).mid(5), expected);
}

// entryInProgress is a position among the parsed entries, counted from 0, and -1 stands for none.
void TestModelVisitFiling::inrAlreadyOnFlowsheet_data() {
    QTest::addColumn<QString>("inr");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("entryInProgress");
    QTest::addColumn<bool>("filed");
    QTest::newRow("the same INR on the same day") << "2.7"
                                                  << "12/18/26" << -1 << true;
    // Plain values are compared as numbers, so 2.70 repeats 2.7. A value with a sign is compared
    // as written: >10 matches >10, but 10 does not.
    QTest::newRow("written with another zero") << "2.70"
                                               << "12/18/26" << -1 << true;
    QTest::newRow("an outside lab's INR of an earlier entry") << "2.1"
                                                              << "08/03/26" << -1 << true;
    QTest::newRow("the same INR on another day") << "2.7"
                                                 << "12/19/26" << -1 << false;
    QTest::newRow("another INR on the same day") << "2.8"
                                                 << "12/18/26" << -1 << false;
    QTest::newRow("no INR, as after a missed appointment") << ""
                                                           << "12/18/26" << -1 << false;
    QTest::newRow("a qualified report as written") << ">10"
                                                   << "11/02/26" << -1 << true;
    QTest::newRow("a qualified report is not its number") << "10"
                                                          << "11/02/26" << -1 << false;
    // The temporarily saved entry is the one the filing replaces.
    QTest::newRow("the entry in progress") << "2.4"
                                           << "01/02/27" << 3 << false;
    // Position 3 exempts the entry of 01/02/27 and no other; the one of 12/18/26 still counts as a
    // repeat.
    QTest::newRow("an entry before the one in progress") << "2.7"
                                                         << "12/18/26" << 3 << true;
}

void TestModelVisitFiling::inrAlreadyOnFlowsheet() {
    QFETCH(QString, inr);
    QFETCH(QString, date);
    QFETCH(int, entryInProgress);
    QFETCH(bool, filed);
    // "Held two days" is a line without an entry of its own, so these five lines give four
    // entries.
    const TFlowsheetRecord flowsheet = ParseFlowsheet({
        "0,0|08/03/26^1^2.1^Lakeside Lab|||^5^35^5|5|5|5|5|5|5^^^DEMO",
        "1,0|11/02/26^2^>10^QZMC^5^35^5|5|5|5|5|5|5^^^DEMO",
        "Held two days",
        "0,0|12/18/26^3^2.7^QZMC^5^35^5|5|5|5|5|5|5^^^DEMO",
        "0,0|01/02/27^4^2.4^QZMC^5^35^5|5|5|5|5|5|5^^^DEMO",
    });
    // The rows name entries by position, so a change in how the lines are parsed should fail here
    // first.
    QCOMPARE(flowsheet.entries.size(), 4);
    // The lab is QZMC in each row, yet 2.1 of 08/03/26 must match an entry of Lakeside Lab, so the
    // lab does not decide.
    const TFiledInr filing{date, inr, QStringLiteral("QZMC")};
    QCOMPARE(InrAlreadyOnFlowsheet(flowsheet, filing, entryInProgress), filed);
    QCOMPARE(RepeatedInrQuestion(filing),
             "This INR of " + date + " is already on the flowsheet. File it again?");
}

// Runs without an application object, so nothing tested here may need an event loop.
QTEST_APPLESS_MAIN(TestModelVisitFiling)
#include "tst_model_visitfiling.moc"
