// The profile's filing line and subscripts, the people sentence of the banner, and the days
// without draws as the Exit page names them.
#include "DrawDayRestriction.h"
#include "PeopleText.h"
#include "ProfileFiling.h"

#include <QTest>

namespace {
// Checks the text a profile is filed as: one caret-separated line of 21 pieces, and a list of
// subscripts 0 to 8 whose entry 1 is that same line. This sample is the base; rows copy it, or
// copy an earlier variant, and change a few members, so an edit here also changes the lines
// expected further down. Separate tables cover the appointment time, the sentence built from the
// people lines and the names of the no-draw days.
TProfileFiling sampleProfile() {
    TProfileFiling p;
    p.PatientIEN = "1001";
    p.Goal = "2.0-3.0";
    p.IndicationText = "Atrial fibrillation";
    p.IndicationCode = "I48.91";
    p.NextDraw = QDate(2027, 1, 5);
    p.StartDate = "01/02/26";
    p.StopDate = "";
    p.Duration = "indefinite";
    p.SignedAgreement = true;
    p.OrientationDate = "01/03/26";
    p.ComplexityLevel = 1;
    p.MessagePermission = "2";
    p.AMMedsFlag = "1";
    p.TempSaveMarker = "TEMPSAVE";
    p.FeeBasisType = 0;
    p.ProviderIEN = "101";
    p.ClinicKey = "12;ANTICOAGULATION MAIN";
    p.NoDrawDays = "35";
    return p;
}
} // namespace

class TestProfileFiling : public QObject {
    Q_OBJECT
private slots:
    void appointmentTime_data();
    void appointmentTime();
    void profileLine_data();
    void profileLine();
    void subscripts_data();
    void subscripts();
    void peopleText_data();
    void peopleText();
    void noDrawDays_data();
    void noDrawDays();
};

void TestProfileFiling::appointmentTime_data() {
    QTest::addColumn<QString>("longTime");
    QTest::addColumn<QString>("filed");
    QTest::newRow("with an AM/PM mark") << "2:30:00 PM"
                                        << "2:30 PM";
    // The seconds go but the space before the AM/PM mark stays, even with no mark to follow it:
    // 14:30:00 becomes "14:30 " with a trailing blank.
    QTest::newRow("24-hour clock") << "14:30:00"
                                   << "14:30 ";
    QTest::newRow("no seconds") << "9:05 AM"
                                << "9:05 AM";
}

void TestProfileFiling::appointmentTime() {
    QFETCH(QString, longTime);
    QFETCH(QString, filed);
    QCOMPARE(AppointmentTimeText(longTime), filed);
}

// Counting pieces from 1, the fourth is the next draw, the sixth the stop date, the eighth the
// agreement as Y or N, the eighteenth the reminder date, the twentieth the next-day callback and
// the last the no-draw days. Empty pieces keep their carets, so later ones do not shift.
void TestProfileFiling::profileLine_data() {
    QTest::addColumn<TProfileFiling>("profile");
    QTest::addColumn<QString>("line");

    const TProfileFiling base = sampleProfile();
    QTest::newRow("standing profile")
        << base
        << "1001^2.0-3.0^Atrial "
           "fibrillation=I48.91^01/05/27^01/02/26^^indefinite^Y^01/03/26^1^2^1^TEMPSAVE^0^^101^^^0^0^35";

    TProfileFiling timed = base;
    timed.AppointmentTimeShown = true;
    timed.AppointmentTime = QTime(14, 30);
    QTest::newRow("booked time after @")
        << timed
        << "1001^2.0-3.0^Atrial fibrillation=I48.91^01/05/27@2:30 "
           "PM^01/02/26^^indefinite^Y^01/03/26^1^2^1^TEMPSAVE^0^^101^^^0^0^35";

    // Copied from the timed profile, so it still holds a next draw and a time; discharge has to
    // suppress both and leave the fourth piece empty. The tenth piece also goes from 1 to 2,
    // though ComplexityLevel is still 1.
    TProfileFiling discharged = timed;
    discharged.DischargedFromClinic = true;
    discharged.StopDate = "12/22/26";
    QTest::newRow("d/c from clinic: no next draw, inactive")
        << discharged
        << "1001^2.0-3.0^Atrial "
           "fibrillation=I48.91^^01/02/26^12/22/26^indefinite^Y^01/03/26^2^2^1^TEMPSAVE^0^^101^^^0^0^35";

    TProfileFiling reminder = base;
    // The eighteenth piece gets the date only with state 1 and some reminder text; the two
    // variants after this one each take away one of these conditions.
    reminder.ReminderState = 1;
    reminder.ReminderDate = QDate(2027, 2, 1);
    reminder.ReminderLines = {"Ask about the dental extraction."};
    reminder.SignedAgreement = false;
    reminder.NextDayCallback = true;
    QTest::newRow("set reminder dated, unsigned, next-day callback")
        << reminder
        << "1001^2.0-3.0^Atrial "
           "fibrillation=I48.91^01/05/27^01/02/26^^indefinite^N^01/03/26^1^2^1^TEMPSAVE^0^^101^^02/01/"
           "27^0^1^35";

    TProfileFiling due = reminder;
    due.ReminderState = 2;
    QTest::newRow("due reminder is not filed again")
        << due
        << "1001^2.0-3.0^Atrial "
           "fibrillation=I48.91^01/05/27^01/02/26^^indefinite^N^01/03/26^1^2^1^TEMPSAVE^0^^101^^^0^1^35";

    // Copied from reminder and not from due, so the state is 1 again and the missing text is the
    // only difference.
    TProfileFiling emptyReminder = reminder;
    emptyReminder.ReminderLines.clear();
    QTest::newRow("set reminder without text has no date")
        << emptyReminder
        << "1001^2.0-3.0^Atrial "
           "fibrillation=I48.91^01/05/27^01/02/26^^indefinite^N^01/03/26^1^2^1^TEMPSAVE^0^^101^^^0^1^35";
}

void TestProfileFiling::profileLine() {
    QFETCH(TProfileFiling, profile);
    QFETCH(QString, line);
    QCOMPARE(ProfileFilingLine(profile), line);
    // Twenty carets make 21 pieces. Counting them apart from the comparison also catches a row
    // whose expected line was written with a piece too many or too few.
    QCOMPARE(line.count(u'^'), 20);
}

void TestProfileFiling::subscripts_data() {
    QTest::addColumn<TProfileFiling>("profile");
    QTest::addColumn<QStringList>("values"); // subscripts "2" to "8"

    // No Changed flag is set, so the memos are sent empty although they hold text, and state 2
    // holds back the reminder lines. The last value is the part of ClinicKey before the semicolon,
    // 12 from "12;ANTICOAGULATION MAIN".
    TProfileFiling unchanged = sampleProfile();
    unchanged.SpecialInstructions = {"Call before noon."};
    unchanged.Risks = {"Falls"};
    unchanged.People = {"Spouse"};
    unchanged.ReminderState = 2;
    unchanged.ReminderLines = {"Shown already"};
    QTest::newRow("unchanged memos travel empty") << unchanged << QStringList{"", "", "", "", "0", "", "12"};

    TProfileFiling changed = unchanged;
    changed.SpecialInstrChanged = true;
    changed.SpecialInstructions = {"Call before noon.", "Spanish speaker"};
    changed.RisksChanged = true;
    changed.Risks.clear();
    changed.PeopleChanged = true;
    changed.People = {"Spouse", "Daughter"};
    // The reminder has no Changed flag in these rows; going from state 2 to 1 is what makes its
    // lines travel.
    changed.ReminderState = 1;
    changed.ReminderLines = {"Dental work", "in February"};
    changed.BridgingEligible = true;
    changed.BridgeComments = {"Enoxaparin 1 mg/kg", "from day -3"};
    QTest::newRow("changed memos, set reminder, bridging")
        << changed
        << QStringList{
               "Call before noon.^Spanish speaker", "",  "Spouse^Daughter", "Dental work^in February", "1",
               "Enoxaparin 1 mg/kg^from day -3",    "12"};
}

void TestProfileFiling::subscripts() {
    QFETCH(TProfileFiling, profile);
    QFETCH(QStringList, values);
    const auto subscripts = ProfileFilingSubscripts(profile);
    QCOMPARE(subscripts.size(), 9);
    // Each name is its own position written as a number, which is why the checks below may pick
    // entries by index.
    for (int i = 0; i < subscripts.size(); ++i)
        QCOMPARE(subscripts[i].first, QString::number(i));
    QCOMPARE(subscripts[0].second, profile.PatientIEN);
    QCOMPARE(subscripts[1].second, ProfileFilingLine(profile));
    QStringList rest;
    for (int i = 2; i < subscripts.size(); ++i)
        rest << subscripts[i].second;
    QCOMPARE(rest, values);
}

// Every person but the last is followed by a comma and a space, and the last is preceded by " & ",
// hence the two spaces in "X,  & Y.". A comma or full stop already ending a line is not doubled.
void TestProfileFiling::peopleText_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("one person") << QStringList{"Spouse"} << "Spouse.";
    QTest::newRow("two people") << QStringList{"X", "Y"} << "X,  & Y.";
    QTest::newRow("three people") << QStringList{"Ann", "Bob", "Cy"} << "Ann, Bob,  & Cy.";
    QTest::newRow("lines already ending with , and .") << QStringList{"Ann,", "Bob."} << "Ann,  & Bob.";
    // A line that brings its own ampersand gets no second one, so only the space after the comma
    // stands before it.
    QTest::newRow("last line starting with &") << QStringList{"Ann", "& Bob"} << "Ann, & Bob.";
    QTest::newRow("ampersand inside a name stays single")
        << QStringList{"Smith & Sons", "Bob"} << "Smith & Sons,  & Bob.";
}

void TestProfileFiling::peopleText() {
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    const TPeopleText people = BuildPeopleText(lines);
    QCOMPARE(people.PeopleText, text);
    // The list is the same sentence cut into one piece per line, each with its punctuation and
    // spacing, so joining with nothing in between must give the text back.
    QCOMPARE(people.PeopleList.join(QString()), text);
    QCOMPARE(people.PeopleList.size(), lines.size());
}

void TestProfileFiling::noDrawDays_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("Wednesday alone") << "3"
                                     << "Wed";
    QTest::newRow("every weekday") << "12345"
                                   << "Mon Tues Wed Thurs Fri";
    // Names come out in week order and not in typed order: 5, a blank, 1 and 6 give Mon and Fri.
    QTest::newRow("in any order, weekend digits ignored") << "5 16"
                                                          << "Mon Fri";
}

void TestProfileFiling::noDrawDays() {
    QFETCH(QString, digits);
    QFETCH(QString, text);
    QCOMPARE(NoDrawDaysText(digits), text);
}

QTEST_GUILESS_MAIN(TestProfileFiling)
#include "tst_model_profilefiling.moc"
