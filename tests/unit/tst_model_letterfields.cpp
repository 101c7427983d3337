// The letters' named fields: the tablets with fraction signs, the next-appointment phrase, the
// clinic's address and toll-free lines, and every field each letter gives its report.
#include "Clock.h"
#include "LetterFields.h"

#include <QTest>

namespace {

// A visit of a patient of a clinic with every letter parameter set.
TLetterSnapshot Visit() {
    TLetterSnapshot shown;
    TClinicParameters &clinic = shown.clinic;
    clinic.LetterHeading = "Harbor Anticoagulation Clinic";
    clinic.ClinicAddress1 = "1 Harbor Rd";
    clinic.ClinicAddress2 = "Suite 4";
    clinic.ClinicAddress3 = "Portland, ME 04101";
    clinic.ClinicFax = "207-555-0199";
    clinic.LetterClinicName = "Harbor Clinic";
    clinic.ClinicPhone = "207-555-0100";
    clinic.TollFreeNumber = "800-555-0100";
    clinic.LetterSignerName = "Ann Reyes";
    clinic.LetterSignerTitle = "Clinical Pharmacist";
    // Setting 2 selects the morning ending, which is why BothLetters expects "Monday, January 4,
    // 2027 in the morning."
    clinic.AppointmentTimeSetting = "2";
    // The folder brings its own closing slash: the letters are expected at /srv/letters/CVisit.rav
    // and /srv/letters/MAppt.rav, with a single slash before the file name.
    clinic.ReportFolder = "/srv/letters/";
    shown.LetterName = "Mr. JOHN SMITH";
    shown.ProviderName = "LEE,KIM";
    shown.lastInrValue = "2.4";
    shown.lastInrDate = "12/01/26";
    // The four lines go to adr1 to adr4 by position and unchanged. The blank third line keeps its
    // place and the trailing and double blanks survive, unlike the clinic's own address, where an
    // empty second line closes up.
    shown.address = {"12 Bay St ", "Apt 2 ", " ", "BATH,  ME  04530 "};
    shown.today = QDate(2026, 12, 5);
    shown.nextDraw = QDate(2027, 1, 4);
    shown.tabletStrength = "2.5";
    // Sunday comes first: entry 0 becomes SUNT and entry 6 becomes SATT. The last entry is "1.50"
    // so that a whole letter also shows a trailing zero left without a fraction sign.
    shown.dayTablets = QStringList{"1", "0.5", "1.5", "1", "0.25", "1.75", "1.50"};
    // These texts are printed as they stand, in the same Sunday-first order, and not worked out
    // from the tablets. They are already rounded: 0.25 tablets of 2.5 mg make 0.625, given here as
    // 0.63.
    shown.dayMilligrams = QStringList{"2.5", "1.25", "3.75", "2.5", "0.63", "4.38", "3.75"};
    shown.letterText = "There is a change.\r\nSee you soon.";
    shown.closingSentence = "Please contact us.\r\n";
    shown.missedDate = QDate(2026, 11, 30);
    // The missed-appointment letter joins these lines with a carriage return and line feed between
    // them and none after the last.
    shown.instructionLines = QStringList{"Call us to rebook.", "Keep taking your dose."};
    return shown;
}

// Fields that both letters must give for Visit(). The tests compare complete sets, so a field
// added to either letter has to be added here or in that letter's own list. Note the two date
// forms: TDate pads the day ("December 05"), NextAppt does not ("January 4").
const TLetterFields BothLetters{
    {"Heading1", "Harbor Anticoagulation Clinic"},
    {"siteadr1", "1 Harbor Rd"},
    {"siteadr2", "Suite 4"},
    {"siteadr3", "Portland, ME 04101"},
    {"FAX", "FAX:      207-555-0199"},
    {"X", "Mr. JOHN SMITH"},
    {"Date", "12/01/26"},
    {"adr1", "12 Bay St "},
    {"adr2", "Apt 2 "},
    {"adr3", " "},
    {"adr4", "BATH,  ME  04530 "},
    {"TDate", "December 05, 2026"},
    {"NextAppt", "Monday, January 4, 2027 in the morning."},
    {"clinic", "Harbor Clinic"},
    {"phone", "207-555-0100"},
    {"TollFreeTag", "or call Toll-free:"},
    {"TollFree", "800-555-0100"},
    {"sig", "Ann Reyes"},
    {"title", "Clinical Pharmacist"},
};

// Works on a copy, so BothLetters stays as it is for the next test. A key present in both sets
// takes its value from the second.
TLetterFields With(TLetterFields fields, const TLetterFields &more) {
    fields.insert(more);
    return fields;
}

} // namespace

// The letter tests start from Visit(), change what a case is about, build the report and look at
// its fields; the smaller formatters are called directly. No window or server is involved, because
// a snapshot holds all the input except the current time, which is pinned for the whole run.
class TestModelLetterFields : public QObject {
    Q_OBJECT
private slots:
    // Qt Test recognises this name and the next one: it calls this slot once before the first test
    // and cleanupTestCase() once after the last. Renamed, they would run as ordinary tests in
    // their order of declaration.
    void initTestCase();
    void cleanupTestCase();
    void tabletText_data();
    void tabletText();
    void dateForms();
    void nextAppointment_data();
    void nextAppointment();
    void completedVisit();
    void missedAppointment();
    void clinicLines_data();
    void clinicLines();
    void lastInr_data();
    void lastInr();
    void missingDays();
};

void TestModelLetterFields::initTestCase() {
    // Two-digit years of the displayed dates are read around today.
    Clock::setNow(QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
}

void TestModelLetterFields::cleanupTestCase() {
    // Gives up the pinned time set in initTestCase(), so that it does not outlast these tests.
    Clock::resetNow();
}

// The rule works on the text, not on the number: what follows the first point must be exactly 5,
// 25 or 75 to become a sign. Anything else is printed as it was typed.
void TestModelLetterFields::tabletText_data() {
    QTest::addColumn<QString>("tablets");
    QTest::addColumn<QString>("printed");
    // A whole part of 0 is dropped before a sign, so this prints ½ and not 0½.
    QTest::newRow("a half alone") << "0.5"
                                  << "½";
    QTest::newRow("a quarter alone") << "0.25"
                                     << "¼";
    QTest::newRow("three quarters alone") << "0.75"
                                          << "¾";
    QTest::newRow("one and a half") << "1.5"
                                    << "1½";
    QTest::newRow("one and three quarters") << "1.75"
                                            << "1¾";
    QTest::newRow("ten and a quarter") << "10.25"
                                       << "10¼";
    QTest::newRow("no whole part") << ".5"
                                   << "½";
    // Equal in value to 1.5, yet the text after the point is "50" and not "5", so no sign is used.
    QTest::newRow("a trailing zero is not a half") << "1.50"
                                                   << "1.50";
    QTest::newRow("a whole number") << "2"
                                    << "2";
    // The zero is dropped just in front of a fraction sign; standing alone it must stay, or a day
    // without a dose would print as blank.
    QTest::newRow("none") << "0"
                          << "0";
    QTest::newRow("a fifth") << "1.2"
                             << "1.2";
    // Split at the first point, the rest is "5.5", which matches no sign, so the whole text comes
    // back, second point included.
    QTest::newRow("only the first point splits") << "1.5.5"
                                                 << "1.5.5";
    QTest::newRow("a lone point") << "1."
                                  << "1.";
    QTest::newRow("empty box") << ""
                               << "";
}

void TestModelLetterFields::tabletText() {
    QFETCH(QString, tablets);
    QFETCH(QString, printed);
    QCOMPARE(LetterTabletText(tablets), printed);
}

void TestModelLetterFields::dateForms() {
    // The day is padded to two digits here, unlike the day in the next-appointment phrase.
    QCOMPARE(LetterDate(QDate(2026, 12, 5)), QStringLiteral("December 05, 2026"));
    QCOMPARE(LetterTime(QTime(14, 30)), QStringLiteral("02:30 PM"));
    QCOMPARE(LetterTime(QTime(9, 5)), QStringLiteral("09:05 AM"));
    // Noon is 12 PM, the case that a plain "subtract 12 after midday" would print as 00.
    QCOMPARE(LetterTime(QTime(12, 0)), QStringLiteral("12:00 PM"));
}

// The phrase is built in three steps: the long date, then the time if useTime is set, then an
// ending chosen by the setting. The rows vary the flag and the setting separately to show that
// neither implies the other.
void TestModelLetterFields::nextAppointment_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("useTime");
    QTest::addColumn<QString>("phrase");
    const QString day = "Monday, January 4, 2027";
    QTest::newRow("0 ends with a full stop") << "0" << false << day + ".";
    QTest::newRow("1 with the booked time") << "1" << true << day + " at 02:30 PM.";
    // The setting alone does not bring in a time: without useTime, setting 1 ends in a plain full
    // stop like setting 0.
    QTest::newRow("1 without a time picker") << "1" << false << day + ".";
    QTest::newRow("2 in the morning") << "2" << false << day + " in the morning.";
    QTest::newRow("3 in the afternoon") << "3" << false << day + " in the afternoon.";
    QTest::newRow("4 per lab procedures") << "4" << false << day + " per Lab procedures as directed.";
    QTest::newRow("the time comes before the ending")
        << "3" << true << day + " at 02:30 PM in the afternoon.";
    // Outside 0 to 4 nothing follows the date, not even a full stop.
    QTest::newRow("5 has no ending") << "5" << false << day;
    QTest::newRow("a negative value has no ending") << "-1" << false << day;
    // QString::toInt() returns 0 for text that is not a number, and 0 is the setting that ends
    // with a full stop. This row and the blank one therefore need the failed conversion to be told
    // apart from a real 0.
    QTest::newRow("not a number has no ending") << "x" << false << day;
    QTest::newRow("blank has no ending") << "" << false << day;
}

void TestModelLetterFields::nextAppointment() {
    QFETCH(QString, setting);
    QFETCH(bool, useTime);
    QFETCH(QString, phrase);
    // Each row passes 14:30, so the rows with useTime off also show that a time on hand is left
    // out.
    QCOMPARE(NextAppointmentPhrase(QDate(2027, 1, 4), useTime, QTime(14, 30), setting), phrase);
}

void TestModelLetterFields::completedVisit() {
    const TLetterReport report = CompletedVisitLetter(Visit());
    QCOMPARE(report.projectFile, QStringLiteral("/srv/letters/CVisit.rav"));
    QCOMPARE(report.reportName, QStringLiteral("VComp"));
    // The two letters differ here: this one leaves the fields uncleared, the missed-appointment
    // letter asks for clearing first.
    QVERIFY(!report.clearFieldsFirst);
    const TLetterFields expected =
        With(BothLetters, {
                              {"INR", "Your last INR was 2.4 taken on Tuesday, December 1, 2026"},
                              {"SUNT", "1"},
                              {"MONT", "½"},
                              {"TUET", "1½"},
                              {"WEDT", "1"},
                              {"THUT", "¼"},
                              {"FRIT", "1¾"},
                              {"SATT", "1.50"},
                              {"SUNM", "2.5"},
                              {"MONM", "1.25"},
                              {"TUEM", "3.75"},
                              {"WEDM", "2.5"},
                              {"THUM", "0.63"},
                              {"FRIM", "4.38"},
                              {"SATM", "3.75"},
                              {"Dose", "Your weekly Warfarin (Coumadin) dose is (using a 2.5 mg tablet):"},
                              {"addtext", "There is a change.\r\nSee you soon."},
                              {"MNote", "Please contact us.\r\n"},
                              {"ProvN", "LEE,KIM"},
                          });
    // Compares the complete set, so a missing field, a surplus one or a changed text fails alike.
    QCOMPARE(report.fields, expected);
}

void TestModelLetterFields::missedAppointment() {
    const TLetterReport report = MissedAppointmentLetter(Visit());
    QCOMPARE(report.projectFile, QStringLiteral("/srv/letters/MAppt.rav"));
    QCOMPARE(report.reportName, QStringLiteral("rptNoShow"));
    QVERIFY(report.clearFieldsFirst);
    // Beyond the shared fields this letter carries just two of its own. The snapshot also holds an
    // INR, a schedule and a dose text, and the comparison fails if any of them slips in.
    const TLetterFields expected =
        With(BothLetters, {
                              {"MAppt", "Monday, November 30, 2026"},
                              {"addinfo", "Call us to rebook.\r\nKeep taking your dose."},
                          });
    QCOMPARE(report.fields, expected);
}

void TestModelLetterFields::clinicLines_data() {
    QTest::addColumn<QString>("address2");
    QTest::addColumn<QString>("tollFree");
    QTest::addColumn<QStringList>("lines"); // siteadr2, siteadr3 ("unset" when absent), TollFreeTag, TollFree
    QTest::newRow("every line") << "Suite 4"
                                << "800-555-0100"
                                << QStringList{"Suite 4", "Portland, ME 04101",
                                               "or call Toll-free:", "800-555-0100"};
    // With "" as second line, the third line's text moves into siteadr2 and siteadr3 is left out
    // of the set altogether, rather than set to an empty text. The default "unset" in
    // clinicLines() is what makes that difference visible.
    QTest::newRow("no second address line: the third moves up")
        << ""
        << "800-555-0100" << QStringList{"Portland, ME 04101", "unset", "or call Toll-free:", "800-555-0100"};
    // The tag goes together with the number, so that "or call Toll-free:" is not printed with
    // nothing behind it.
    QTest::newRow("no toll-free number") << "Suite 4"
                                         << "" << QStringList{"Suite 4", "Portland, ME 04101", "", ""};
}

void TestModelLetterFields::clinicLines() {
    QFETCH(QString, address2);
    QFETCH(QString, tollFree);
    QFETCH(QStringList, lines);
    TLetterSnapshot shown = Visit();
    shown.clinic.ClinicAddress2 = address2;
    shown.clinic.TollFreeNumber = tollFree;
    // Both letters must treat the clinic's lines alike, so each row is run against the two of
    // them.
    for (const TLetterReport &report : {CompletedVisitLetter(shown), MissedAppointmentLetter(shown)}) {
        const TLetterFields &fields = report.fields;
        // The extra parentheses are needed: the preprocessor does not group by braces, so the
        // commas in the list would otherwise split it into several macro arguments.
        QCOMPARE((QStringList{fields.value("siteadr2"), fields.value("siteadr3", "unset"),
                              fields.value("TollFreeTag"), fields.value("TollFree")}),
                 lines);
    }
}

void TestModelLetterFields::lastInr_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("a short date") << "2.4"
                                  << "12/01/26"
                                  << "Your last INR was 2.4 taken on Tuesday, December 1, 2026";
    // The time after the @ is left out of the sentence but stays in the Date field. The value is
    // text, so ">8.0" passes through with its sign.
    QTest::newRow("a date with its time") << ">8.0"
                                          << "11/28/26@14:05"
                                          << "Your last INR was >8.0 taken on Saturday, November 28, 2026";
    // Without a date the whole sentence is dropped, although a value is at hand. An unreadable
    // date, as in the next row, has the same effect.
    QTest::newRow("no last INR date") << "2.4"
                                      << ""
                                      << "";
    QTest::newRow("a date that cannot be read") << "2.4"
                                                << "pending"
                                                << "";
}

void TestModelLetterFields::lastInr() {
    QFETCH(QString, value);
    QFETCH(QString, date);
    QFETCH(QString, sentence);
    TLetterSnapshot shown = Visit();
    shown.lastInrValue = value;
    shown.lastInrDate = date;
    const TLetterFields fields = CompletedVisitLetter(shown).fields;
    // value() returns an empty text for an absent key too, so this check is what proves that the
    // field is set even when its sentence is empty.
    QVERIFY(fields.contains("INR"));
    QCOMPARE(fields.value("INR"), sentence);
    // Date repeats the snapshot's text as it came, even when it is not a date, such as "pending".
    QCOMPARE(fields.value("Date"), date);
}

void TestModelLetterFields::missingDays() {
    // A schedule the window has not filled yet gives empty days rather than a crash.
    TLetterSnapshot shown = Visit();
    // Shorter than a week on purpose: Sunday has tablets, the other days have none, and no day has
    // milligrams. SUNM must then be empty instead of being computed from the tablets.
    shown.dayTablets = QStringList{"0.5"};
    shown.dayMilligrams.clear();
    const TLetterFields fields = CompletedVisitLetter(shown).fields;
    QCOMPARE(fields.value("SUNT"), QStringLiteral("½"));
    // As with INR, the field has to exist and be empty; value() alone would not notice that it is
    // absent.
    QVERIFY(fields.contains("SATT"));
    QCOMPARE(fields.value("SATT"), QString());
    QCOMPARE(fields.value("SUNM"), QString());
}

// Runs the tests without creating an application object. The .moc file is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_APPLESS_MAIN(TestModelLetterFields)
#include "tst_model_letterfields.moc"
