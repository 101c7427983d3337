// The intake and interim note texts: their lines in order, the dosing table's columns, the
// clinic-name suffix, the indication, blood-count and complication blocks.
#include "NoteText.h"

#include "DoseProtocol.h"

#include <QTest>

// The snapshot and the advice travel through test-data columns, which store values by meta-type,
// so both types are declared to Qt here. The macro has to stand at global scope, which is why it
// comes before the unnamed namespace.
Q_DECLARE_METATYPE(TNoteSnapshot)
Q_DECLARE_METATYPE(TDoseAdvice)

namespace {

// A note is a list of separate lines, so this sentence is kept as two strings, broken after
// "Reports". Both must appear, in this order, at the very end of each expected note.
const QString footer1 = "To see the anticoagulation flow sheet for this patient, go to the Reports";
const QString footer2 = "Tab. Click on Anticoagulation Flowsheet.";
// Three characters for the row label, seven day columns of six and nine for the total: 3 + 42 + 9
// = 54 characters. dosingColumns() checks these positions, so a changed blank here shows up there
// as well as in the tables.
const QString dosingHeader = "      Sun   Mon   Tue   Wed   Thu   Fri   Sat      Tot";

// A visit as the window typically shows it: a patient on 5 mg tablets, half a tablet more on
// Tuesday and Friday, risks and letter instructions included.
TNoteSnapshot TypicalVisit() {
    // Rows copy this visit and override single fields. Changing a value here therefore also
    // changes what notes() and instructions() expect, the latter because it searches for the
    // blood-count and weekly-dose lines by their full text.
    TNoteSnapshot screen;
    screen.indicationText = "Atrial fibrillation";
    screen.indicationCode = "I48.91";
    screen.FICD10Active = true;
    screen.inrGoalText = "2.0-3.0";
    screen.ClinicName = "Coumadin";
    screen.startDate = "03/14/2024";
    screen.lastInrValue = "2.4";
    screen.lastHctValue = "41.2";
    screen.lastHctDate = "12/01/2026";
    // The text ends in a newline, yet the expected notes list just the two risks, each indented by
    // two blanks: the closing newline must not produce an empty risk line.
    screen.riskText = "Age over 75\nHypertension\n";
    screen.includeRisksInNote = true;
    screen.pillStrength = "5";
    // Five days of 1 tablet and two of 1.5 make 8 tablets, and 8 x 5 mg gives the 40 mg further
    // down. The totals are separate texts on the screen, so they have to be kept in step with the
    // days by hand.
    screen.dayTablets = {"1", "1", "1.5", "1", "1", "1.5", "1"};
    screen.totalTablets = "8";
    screen.dayMilligrams = {"5", "5", "7.5", "5", "5", "7.5", "5"};
    screen.totalMilligrams = "40";
    screen.recordTotalWeeklyDose = true;
    screen.visitLetterInstructionsInNote = true;
    screen.PatientInstructions = {"Take 1 tablet daily except 1 1/2 on Tue and Fri.",
                                  "Next INR draw 01/05/2027."};
    return screen;
}

// The whole block, table included, depends on recordTotalWeeklyDose: the clinic-change row
// switches the flag off and expects none of it, although the day boxes are still filled. The last
// line is a single blank, not an empty string, and the comparison tells the two apart.
const QStringList typicalDosing = {" Total Weekly Dose: 40 mg.",
                                   " ",
                                   "Current Dosing is (using a 5 mg tablet):",
                                   dosingHeader,
                                   "tab     1     1   1.5     1     1   1.5     1        8",
                                   "mgs     5     5   7.5     5     5   7.5     5       40",
                                   " "};

// Heading, the letter's lines unchanged, then a one-blank line that separates them from the weekly
// dose. The block follows the blank line after the blood count, so that blank is not part of it.
const QStringList typicalInstructions = {
    "Patient Instructions (from Letter):", "Take 1 tablet daily except 1 1/2 on Tue and Fri.",
    "Next INR draw 01/05/2027.", " "};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data", which fills its table first. Renaming one of a pair without the other breaks that link.
// dosingColumns() and editorText() have no table and run once.
class TestModelNoteText : public QObject {
    Q_OBJECT
private slots:
    void notes_data();
    void notes();
    void instructions_data();
    void instructions();
    void clinicPhrase_data();
    void clinicPhrase();
    void indicationBlock_data();
    void indicationBlock();
    void bloodCountLine_data();
    void bloodCountLine();
    void dosingTable_data();
    void dosingTable();
    void dosingColumns();
    void complicationBlock_data();
    void complicationBlock();
    void editorText();
    void doseAdviceLine_data();
    void doseAdviceLine();
};

// Each row gives the kind of note, a screen and the complete expected list, so a missing, extra or
// misplaced line fails the row. Separator lines matter too: some are empty and some hold one
// blank, and the two kinds are not interchangeable.
void TestModelNoteText::notes_data() {
    QTest::addColumn<bool>("intake");
    QTest::addColumn<TNoteSnapshot>("screen");
    QTest::addColumn<QStringList>("lines");

    // The screen also carries a start date, but the intake note has no line for it. The date
    // appears in the interim note of the same visit below.
    QTest::newRow("intake note") << true << TypicalVisit()
                                 << QStringList{"Patient is currently enrolled in the Coumadin Clinic.",
                                                "",
                                                "Primary Indication: Atrial fibrillation (ICD-10-CM I48.91)",
                                                "",
                                                " Secondary Indication(s)/Risks:",
                                                "  Age over 75",
                                                "  Hypertension",
                                                " ",
                                                "  INR Target Range: 2.0-3.0",
                                                "       Current INR: 2.4",
                                                "          Last HCT: 41.2 on 12/01/2026",
                                                " "} +
                                        typicalInstructions + typicalDosing + QStringList{footer1, footer2};

    // The advice line follows the weekly dose and comes before the complications.
    TNoteSnapshot advised = TypicalVisit();
    // The sentence is put in ready-made, so this row checks its place and the blank line after it,
    // not its wording. The wording is tested in doseAdviceLine().
    advised.doseAdviceLine = "Dose advice: suggested no change; used as suggested.";
    advised.complications = "Minor Bleed^";
    QTest::newRow("intake note with dose advice")
        << true << advised
        << QStringList{"Patient is currently enrolled in the Coumadin Clinic.",
                       "",
                       "Primary Indication: Atrial fibrillation (ICD-10-CM I48.91)",
                       "",
                       " Secondary Indication(s)/Risks:",
                       "  Age over 75",
                       "  Hypertension",
                       " ",
                       "  INR Target Range: 2.0-3.0",
                       "       Current INR: 2.4",
                       "          Last HCT: 41.2 on 12/01/2026",
                       " "} +
               typicalInstructions + typicalDosing +
               QStringList{"Dose advice: suggested no change; used as suggested.",
                           " ",
                           "Complication(s):",
                           "  Minor Bleed",
                           " ",
                           footer1,
                           footer2};

    // The same screen as the first row, so the differences come from the kind of note alone:
    // another opening sentence, an empty string instead of one blank after the risks, and the line
    // with the warfarin start date.
    QTest::newRow("interim of the same visit")
        << false << TypicalVisit()
        << QStringList{"Patient continues to be followed in the Coumadin Clinic.",
                       "",
                       "Primary Indication: Atrial fibrillation (ICD-10-CM I48.91)",
                       "",
                       " Secondary Indication(s)/Risks:",
                       "  Age over 75",
                       "  Hypertension",
                       "",
                       "Patient was started on Warfarin (Coumadin): 03/14/2024.",
                       "  INR Target Range: 2.0-3.0",
                       "       Current INR: 2.4",
                       "          Last HCT: 41.2 on 12/01/2026",
                       " "} +
               typicalInstructions + typicalDosing + QStringList{footer1, footer2};

    // A patient moved to a clinic named in capitals, with the clinic's own primary and secondary
    // indications, a hemoglobin not yet drawn, and neither risks, instructions nor weekly dose.
    TNoteSnapshot moved = TypicalVisit();
    // This name already contains "clinic", so the opening sentence gets neither the suffix nor a
    // period. ClinicChanged selects the wording "will now be followed in" for the interim note.
    moved.ClinicName = "Anticoag CLINIC";
    moved.ClinicChanged = true;
    moved.AutoPrimaryText = "Long-term anticoagulant use";
    moved.AutoSecondaryText = "Encounter for drug monitoring";
    moved.FICD10Active = false;
    moved.indicationCode = "427.31";
    moved.LastIsHemoglobin = true;
    // The date copied from the typical visit stays set on purpose of the expected line: without a
    // value the note ends after the label and its blank, and the date is dropped.
    moved.lastHctValue.clear();
    moved.includeRisksInNote = false;
    moved.visitLetterInstructionsInNote = false;
    moved.recordTotalWeeklyDose = false;
    // Entries end in "^". "MB:" marks a major bleed and "C:" a comment. The output is grouped by
    // kind, so both comments share one heading, and a comment stops at its next colon: "C:Seen in
    // ED: 2 units" becomes "Seen in ED".
    moved.complications = "MB:Resulting in hospitalization^Minor Bleed^C:Seen in ED: 2 units^C:Follow up^";
    QTest::newRow("interim after a clinic change, with complications")
        << false << moved
        << QStringList{"Patient will now be followed in the Anticoag CLINIC",
                       "",
                       "Primary Indication: Long-term anticoagulant use",
                       "",
                       "  Add'l Indication: Encounter for drug monitoring",
                       "                    Atrial fibrillation (ICD-9-CM 427.31)",
                       "",
                       "",
                       "Patient was started on Warfarin (Coumadin): 03/14/2024.",
                       "  INR Target Range: 2.0-3.0",
                       "       Current INR: 2.4",
                       "          Last Hgb: ",
                       " ",
                       "Complication(s):",
                       "  Major Bleed(s):",
                       "    Resulting in hospitalization",
                       "  Minor Bleed",
                       "  Comments:",
                       "    Seen in ED",
                       "    Follow up",
                       " ",
                       footer1,
                       footer2};

    // Nothing is set, so the expected lines also pin the defaults: ICD-9 wording, HCT rather than
    // Hgb, no risks, instructions, weekly dose or complications. The empty clinic name leaves two
    // blanks before "Clinic.", and labels without a value are still printed.
    TNoteSnapshot blank;
    QTest::newRow("intake from an empty screen")
        << true << blank
        << QStringList{"Patient is currently enrolled in the  Clinic.",
                       "",
                       "Primary Indication:  (ICD-9-CM )",
                       "",
                       " ",
                       "  INR Target Range: ",
                       "       Current INR: ",
                       "          Last HCT: ",
                       " ",
                       footer1,
                       footer2};

    // The flag alone brings the heading, even with no risk text. The empty string after it is the
    // interim note's usual separator before the start date, not an empty risk.
    TNoteSnapshot emptyRisks = blank;
    emptyRisks.includeRisksInNote = true;
    QTest::newRow("risks included but none written")
        << false << emptyRisks
        << QStringList{"Patient continues to be followed in the  Clinic.",
                       "",
                       "Primary Indication:  (ICD-9-CM )",
                       "",
                       " Secondary Indication(s)/Risks:",
                       "",
                       "Patient was started on Warfarin (Coumadin): .",
                       "  INR Target Range: ",
                       "       Current INR: ",
                       "          Last HCT: ",
                       " ",
                       footer1,
                       footer2};
}

void TestModelNoteText::notes() {
    QFETCH(bool, intake);
    QFETCH(TNoteSnapshot, screen);
    QFETCH(QStringList, lines);
    // The flag picks the function under test. The lists are compared whole, so order, indentation
    // and trailing blanks all count.
    QCOMPARE(intake ? IntakeNoteLines(screen) : InterimNoteLines(screen), lines);
}

// Two conditions must meet for the instructions to be quoted: at least one of the two boxes is
// ticked, and a letter has left some lines. Ticking both boxes must not quote them twice, and a
// ticked box without lines must not leave a bare heading.
void TestModelNoteText::instructions_data() {
    QTest::addColumn<bool>("visitLetterBox");
    QTest::addColumn<bool>("missedLetterBox");
    QTest::addColumn<QStringList>("instructions");
    QTest::addColumn<bool>("quoted");
    const QStringList printed{"Hold tonight's dose."};
    QTest::newRow("visit letter box") << true << false << printed << true;
    QTest::newRow("missed-appointment letter box") << false << true << printed << true;
    QTest::newRow("both boxes") << true << true << printed << true;
    QTest::newRow("letter printed, neither box ticked") << false << false << printed << false;
    QTest::newRow("box ticked, no letter previewed") << true << false << QStringList{} << false;
}

void TestModelNoteText::instructions() {
    QFETCH(bool, visitLetterBox);
    QFETCH(bool, missedLetterBox);
    QFETCH(QStringList, instructions);
    QFETCH(bool, quoted);
    // The typical visit has its own instructions and a ticked visit box, so all three fields are
    // overwritten. A field left alone would carry the typical values into each row.
    TNoteSnapshot screen = TypicalVisit();
    screen.visitLetterInstructionsInNote = visitLetterBox;
    screen.missedLetterInstructionsInNote = missedLetterBox;
    screen.PatientInstructions = instructions;
    // What stands between the blood count and the weekly dose.
    const QStringList between =
        quoted ? QStringList{" ", "Patient Instructions (from Letter):", "Hold tonight's dose.", " "}
               : QStringList{" "};
    // The instruction block is the same in both kinds of note, so one expectation serves for the
    // two.
    for (const QStringList &note : {IntakeNoteLines(screen), InterimNoteLines(screen)}) {
        // indexOf() on a string list matches a whole line and returns -1 if there is none. The
        // check below stops the test in that case, before the positions are used. With no
        // instructions the dose stands two lines after the blood count, so mid() takes 1 line;
        // with them it stands five after, and mid() takes 4.
        const qsizetype blood = note.indexOf("          Last HCT: 41.2 on 12/01/2026");
        const qsizetype dose = note.indexOf(" Total Weekly Dose: 40 mg.");
        QVERIFY(blood >= 0 && dose > blood);
        QCOMPARE(note.mid(blood + 1, dose - blood - 1), between);
    }
}

// The suffix " Clinic." is added unless the name already contains "clinic". A name that does is
// returned unchanged, without a period.
void TestModelNoteText::clinicPhrase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("plain name gets the suffix") << "Coumadin"
                                                << "Coumadin Clinic.";
    QTest::newRow("capitals: no suffix, no period") << "Anticoag CLINIC"
                                                    << "Anticoag CLINIC";
    QTest::newRow("lower case counts as well") << "Warfarin clinic"
                                               << "Warfarin clinic";
    QTest::newRow("mixed case at the start") << "Clinic of Portland"
                                             << "Clinic of Portland";
    // The search is for the letters anywhere in the name, not for a separate word, so "Polyclinic"
    // counts as well.
    QTest::newRow("inside a longer word") << "Polyclinic East"
                                          << "Polyclinic East";
    QTest::newRow("a name already ending in a period") << "St. Mary's"
                                                       << "St. Mary's Clinic.";
    // An empty name still gets the suffix with its leading blank. That blank is the second one in
    // "the  Clinic." of the empty-screen notes.
    QTest::newRow("no name") << ""
                             << " Clinic.";
}

void TestModelNoteText::clinicPhrase() {
    QFETCH(QString, name);
    QFETCH(QString, phrase);
    QCOMPARE(ClinicPhrase(name), phrase);
}

// The indication chosen on the screen is the primary one unless the clinic brings its own; then it
// moves down to the additional indications. The block opens and closes with an empty line in each
// case.
void TestModelNoteText::indicationBlock_data() {
    QTest::addColumn<QString>("autoPrimary");
    QTest::addColumn<QString>("autoSecondary");
    QTest::addColumn<bool>("icd10");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("chosen only, ICD-9")
        << ""
        << "" << false << QStringList{"", "Primary Indication: DVT (ICD-9-CM 453.40)", ""};
    // The code is the same as in the row before, so the flag alone decides between "ICD-9-CM" and
    // "ICD-10-CM". The form of the code plays no part.
    QTest::newRow("chosen only, ICD-10")
        << ""
        << "" << true << QStringList{"", "Primary Indication: DVT (ICD-10-CM 453.40)", ""};
    QTest::newRow("clinic's primary: the choice is additional")
        << "Long-term use"
        << "" << true
        << QStringList{"", "Primary Indication: Long-term use", "",
                       "  Add'l Indication: DVT (ICD-10-CM 453.40)", ""};
    // "  Add'l Indication: " is 20 characters long, and the chosen indication is indented by as
    // many blanks so that it starts right under the clinic's secondary one. If the label changes,
    // this indent has to change with it.
    QTest::newRow("clinic's primary and secondary: the choice lines up under the secondary")
        << "Long-term use"
        << "Monitoring" << false
        << QStringList{"",
                       "Primary Indication: Long-term use",
                       "",
                       "  Add'l Indication: Monitoring",
                       "                    DVT (ICD-9-CM 453.40)",
                       ""};
    // The clinic's secondary text counts only together with a primary. On its own it is left out,
    // and the block equals the one with no clinic texts at all.
    QTest::newRow("a secondary without a primary is not used")
        << ""
        << "Monitoring" << false << QStringList{"", "Primary Indication: DVT (ICD-9-CM 453.40)", ""};
}

void TestModelNoteText::indicationBlock() {
    QFETCH(QString, autoPrimary);
    QFETCH(QString, autoSecondary);
    QFETCH(bool, icd10);
    QFETCH(QStringList, lines);
    // A fresh snapshot suffices because the block is tested by itself. The texts and the flag it
    // needs are set here.
    TNoteSnapshot screen;
    screen.indicationText = "DVT";
    screen.indicationCode = "453.40";
    screen.AutoPrimaryText = autoPrimary;
    screen.AutoSecondaryText = autoSecondary;
    screen.FICD10Active = icd10;
    QCOMPARE(IndicationBlockLines(screen), lines);
}

// The flag chooses the label, HCT or Hgb, and the date is added as " on ..." only behind a value.
// Without a value the line still ends in the blank after the colon, which the expected strings
// keep.
void TestModelNoteText::bloodCountLine_data() {
    QTest::addColumn<bool>("hemoglobin");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("line");
    QTest::newRow("hematocrit with its date") << false << "41.2"
                                              << "12/01/2026"
                                              << "          Last HCT: 41.2 on 12/01/2026";
    QTest::newRow("hemoglobin with its date") << true << "13.8"
                                              << "12/01/2026"
                                              << "          Last Hgb: 13.8 on 12/01/2026";
    QTest::newRow("value without a date") << false << "41.2"
                                          << ""
                                          << "          Last HCT: 41.2";
    QTest::newRow("a date without a value is not shown") << false << ""
                                                         << "12/01/2026"
                                                         << "          Last HCT: ";
    QTest::newRow("nothing drawn yet") << true << ""
                                       << ""
                                       << "          Last Hgb: ";
}

void TestModelNoteText::bloodCountLine() {
    QFETCH(bool, hemoglobin);
    QFETCH(QString, value);
    QFETCH(QString, date);
    QFETCH(QString, line);
    TNoteSnapshot screen;
    screen.LastIsHemoglobin = hemoglobin;
    screen.lastHctValue = value;
    screen.lastHctDate = date;
    QCOMPARE(BloodCountLine(screen), line);
}

void TestModelNoteText::dosingTable_data() {
    QTest::addColumn<QStringList>("tablets"); // Sunday to Saturday, then the total
    QTest::addColumn<QString>("tabletLine");
    QTest::newRow("short values") << QStringList{"1", "1", "1.5", "1", "1", "1.5", "1", "7.50"}
                                  << "tab     1     1   1.5     1     1   1.5     1     7.50";
    // The day columns end at 45 and the total adds nine more places, so a five-character total is
    // preceded by four blanks and occupies columns 50 to 54.
    QTest::newRow("a 70.00 total fills columns 50-54")
        << QStringList{"10", "10", "10", "10", "10", "10", "10", "70.00"}
        << "tab    10    10    10    10    10    10    10    70.00";
    QTest::newRow("six characters fill the column without a blank")
        << QStringList{"1,000.5", "1", "1", "1", "1", "1", "1", "1,006.5"}
        << "tab1,000.5     1     1     1     1     1     1   1,006.5";
    // Empty boxes are padded like any other value, so the line keeps its full width and ends in
    // blanks. Trimming it would fail this row.
    QTest::newRow("empty boxes leave blank columns")
        << QStringList{"", "", "", "", "", "", "", ""}
        << "tab                                                   ";
    // Six characters fill a day column exactly: the value follows "tab" directly, but the columns
    // after it stay in place.
    QTest::newRow("exactly six characters") << QStringList{"123.25", "0", "0", "0", "0", "0", "0", "123.25"}
                                            << "tab123.25     0     0     0     0     0     0   123.25";
}

void TestModelNoteText::dosingTable() {
    QFETCH(QStringList, tablets);
    QFETCH(QString, tabletLine);
    TNoteSnapshot screen;
    // A row must hold eight entries, seven days and the total. With fewer than seven the copy
    // would read past the end of the list. It writes into the seven places dayTablets already has
    // and does not enlarge it.
    std::copy_n(tablets.cbegin(), 7, screen.dayTablets.begin());
    screen.totalTablets = tablets.last();
    // The milligram line stays the same in all rows, so that a difference can come only from the
    // tablet values.
    screen.dayMilligrams = {"5", "5", "5", "5", "5", "5", "5"};
    screen.totalMilligrams = "35";
    const QStringList lines = DosingTableLines(screen);
    // The parentheses around the expected list are needed: the preprocessor does not treat braces
    // as grouping, so the commas between the lines would otherwise split it into extra macro
    // arguments.
    QCOMPARE(lines, (QStringList{dosingHeader, tabletLine,
                                 "mgs     5     5     5     5     5     5     5       35"}));
}

void TestModelNoteText::dosingColumns() {
    // The places the day and total columns end at, counting from 1.
    QCOMPARE(dosingHeader.size(), 54);
    // mid() counts from 0, so index 6 is column 7 and "Sun" ends at column 9. Each further day
    // ends six columns later, which puts "Sat" at 45, and "Tot" ends at 54.
    QCOMPARE(dosingHeader.mid(6, 3), QString("Sun"));
    QCOMPARE(dosingHeader.mid(12, 3), QString("Mon"));
    QCOMPARE(dosingHeader.mid(42, 3), QString("Sat"));
    QCOMPARE(dosingHeader.mid(51, 3), QString("Tot"));
    TNoteSnapshot screen;
    // Seven different digits, so that two swapped days would be noticed. They add up to 28 while
    // the total says "70.00": the table prints the total it is given and does not add up the days.
    screen.dayTablets = {"1", "2", "3", "4", "5", "6", "7"};
    screen.totalTablets = "70.00";
    const QString tablets = DosingTableLines(screen).at(1);
    QCOMPARE(tablets.size(), 54);
    // Single digits stand in the last place of their column, index 8 for Sunday and six more for
    // each day after it. Tuesday, day 2, is at 8 + 12 = 20 and shows "3".
    for (int day = 0; day < 7; ++day)
        QCOMPARE(tablets.at(8 + 6 * day), QChar(u'1' + day));
    QCOMPARE(tablets.mid(49, 5), QString("70.00"));
    // A day column pads its text on the left to six characters, so "1.5" gets three blanks and
    // "7.50" gets two.
    QCOMPARE(DosingColumn("1.5"), QString("   1.5"));
    QCOMPARE(DosingColumn("7.50"), QString("  7.50"));
}

// The input is one string of entries ended by "^"; the output is grouped as major bleeds, minor
// bleed, thrombotic event and comments. Major bleeds and comments have a heading of their own and
// go two blanks deeper, while the other two are single lines.
void TestModelNoteText::complicationBlock_data() {
    QTest::addColumn<QString>("complications");
    QTest::addColumn<QStringList>("lines");
    // Without complications the list is empty, with neither the heading nor the closing blank
    // line, so a note gains no stray line from it.
    QTest::newRow("no complication") << "" << QStringList{};
    QTest::newRow("major bleeds by their captions")
        << "MB:Death^MB:Bleed into critical area or organ^"
        << QStringList{"Complication(s):", "  Major Bleed(s):", "    Death",
                       "    Bleed into critical area or organ", " "};
    QTest::newRow("minor bleed and thrombosis listed before the comments")
        << "Minor Bleed^Thrombotic event^C:Bruising on both arms^"
        << QStringList{"Complication(s):",          "  Minor Bleed",
                       "  Thrombotic event",        "  Comments:",
                       "    Bruising on both arms", " "};
    // The colon after "C" ends the marker and the next one ends the comment. "C:BP: 150/90" leaves
    // "BP", and "C:Seen 10:30 in ED" leaves "Seen 10".
    QTest::newRow("a comment is cut at its own colon")
        << "Minor Bleed^C:BP: 150/90^C:Seen 10:30 in ED^"
        << QStringList{"Complication(s):", "  Minor Bleed", "  Comments:", "    BP", "    Seen 10", " "};
    // An entry "C:" with no text still counts as a comment and gives a line of just the four
    // indenting blanks.
    QTest::newRow("comments alone") << "C:Patient reports dark stools^C:^"
                                    << QStringList{"Complication(s):", "  Comments:",
                                                   "    Patient reports dark stools", "    ", " "};
    QTest::newRow("every kind")
        << "MB:Requiring transfusion of 2 or more units^Minor Bleed^Thrombotic event^C:Two units given^"
        << QStringList{"Complication(s):",
                       "  Major Bleed(s):",
                       "    Requiring transfusion of 2 or more units",
                       "  Minor Bleed",
                       "  Thrombotic event",
                       "  Comments:",
                       "    Two units given",
                       " "};
}

void TestModelNoteText::complicationBlock() {
    QFETCH(QString, complications);
    QFETCH(QStringList, lines);
    QCOMPARE(ComplicationBlockLines(complications), lines);
}

void TestModelNoteText::editorText() {
    // The line end follows each line, the last one included, so three lines give three "\r\n". An
    // empty list gives an empty text, not a lone line end.
    QCOMPARE(NoteEditorText({"Patient is currently enrolled in the Coumadin Clinic.", "", " "}),
             QString("Patient is currently enrolled in the Coumadin Clinic.\r\n\r\n \r\n"));
    QCOMPARE(NoteEditorText({}), QString());
}

namespace {

// The built-in protocol's advice for an INR on a goal of 2.0-3.0 and 30 mg a week of 5 mg tablets.
TDoseAdvice BuiltInAdvice(const QString &inr) {
    // The advice is computed by the real protocol, so the expected lines depend on its steps as
    // well as on the wording. The week is 5 x 5 mg + 2 x 2.5 mg = 30 mg, and the fixed visit date
    // keeps the result independent of the day the test runs.
    TDoseAdviceInput input;
    input.inr = inr;
    input.goal = "2.0-3.0";
    input.dayMilligrams = {"5", "5", "5", "5", "2.5", "5", "2.5"};
    input.pillStrength = "5";
    input.visitDate = QDate(2027, 1, 4);
    return AdviseDose(BuiltInDoseProtocol(), input);
}

} // namespace

void TestModelNoteText::doseAdviceLine_data() {
    QTest::addColumn<TDoseAdvice>("advice");
    QTest::addColumn<QStringList>("dayTablets");
    QTest::addColumn<QStringList>("dayMilligrams");
    QTest::addColumn<QString>("line");
    // The week the patient is on before the visit. It has to equal the week given to
    // BuiltInAdvice() and the one in doseAdviceLine(), because how the advice was used is judged
    // against it.
    const QStringList inForce{"5", "5", "5", "5", "2.5", "5", "2.5"};
    const QStringList inForceTablets{"1", "1", "1", "1", "0.5", "1", "0.5"};
    // 30 mg x 1.1 = 33 mg, which is 13.2 half tablets of 2.5 mg; rounded to 13 that makes 32.5 mg.
    // The rows for this INR share the text and add just the ending that says what became of the
    // advice.
    const QString below = "Dose advice (built-in protocol): INR 1.7 below goal, +10%, 32.5 mg a week; ";
    // 13 half tablets: Sunday a half, every other day one tablet.
    QTest::newRow("taken as suggested")
        << BuiltInAdvice("1.7") << QStringList{"0.5", "1", "1", "1", "1", "1", "1"}
        << QStringList{"2.5", "5", "5", "5", "5", "5", "5"} << below + "used as suggested.";
    // The same week typed with a trailing zero is still the suggested one.
    QTest::newRow("the suggestion typed otherwise")
        << BuiltInAdvice("1.7") << QStringList{"0.50", "1.0", "1", "1", "1", "1", "1"}
        << QStringList{"2.5", "5", "5", "5", "5", "5", "5"} << below + "used as suggested.";
    // One tablet a day is 35 mg, neither the suggested 32.5 mg nor the 30 mg in force, so it
    // counts as a change by the clinician.
    QTest::newRow("taken and changed")
        << BuiltInAdvice("1.7") << QStringList{"1", "1", "1", "1", "1", "1", "1"}
        << QStringList{"5", "5", "5", "5", "5", "5", "5"} << below + "changed by the clinician.";
    // The boxes still hold the week in force, which differs from the suggested one, so the advice
    // was left aside.
    QTest::newRow("not taken") << BuiltInAdvice("1.7") << inForceTablets << inForce << below + "not used.";
    // Here the suggested week and the week in force are the same. Keeping it must read as
    // following the advice, not as ignoring it as in the row above.
    QTest::newRow("no change kept")
        << BuiltInAdvice("2.5") << inForceTablets << inForce
        << QString("Dose advice (built-in protocol): INR 2.5 within goal, no change; used as suggested.");
    QTest::newRow("no change, changed all the same")
        << BuiltInAdvice("2.5") << QStringList{"1", "1", "1", "1", "1", "1", "1"}
        << QStringList{"5", "5", "5", "5", "5", "5", "5"}
        << QString(
               "Dose advice (built-in protocol): INR 2.5 within goal, no change; changed by the clinician.");
    // 30 x 0.8 = 24 mg is 9.6 half tablets: 10, 25 mg.
    QTest::newRow("a dose to omit") << BuiltInAdvice("4.6") << inForceTablets << inForce
                                    << QString(
                                           "Dose advice (built-in protocol): INR 4.6 above goal, -20%, omit "
                                           "the next dose, 25 mg a week; not used.");
    // Advice from the built-in protocol relabelled as the clinic's own, so that only the name in
    // parentheses differs in kind. The dose follows the same steps: 30 x 0.9 = 27 mg is 10.8 half
    // tablets, rounded to 11, or 27.5 mg.
    TDoseAdvice clinic = BuiltInAdvice("3.2");
    clinic.builtInProtocol = false;
    clinic.protocolName = "Lakeside maintenance dosing";
    QTest::newRow("the clinic's own") << clinic << inForceTablets << inForce
                                      << QString("Dose advice (Lakeside maintenance dosing): INR 3.2 above "
                                                 "goal, -10%, 27.5 mg a week; not used.");
    // The goal's edges are within it.
    QTest::newRow("at the goal's top") << BuiltInAdvice("3.00") << inForceTablets << inForce
                                       << QString("Dose advice (built-in protocol): INR 3.00 within goal, no "
                                                  "change; used as suggested.");
    // The lambda is called on the spot because the refusal has to be set before the advice goes
    // into the row. A refused advice gives an empty line.
    QTest::newRow("no advice for a new patient") << [] {
        TDoseAdvice none;
        none.refusal = TNoAdvice::NewPatient;
        return none;
    }() << inForceTablets << inForce << QString();
    // Starts from a computed advice and then sets the refusal, so the line has to stay empty even
    // where the other fields may be filled.
    QTest::newRow("no schedule above the daily maximum") << [] {
        TDoseAdvice refused = BuiltInAdvice("1.2");
        refused.refusal = TNoAdvice::AboveDailyMaximum;
        return refused;
    }() << inForceTablets << inForce << QString();
}

void TestModelNoteText::doseAdviceLine() {
    QFETCH(TDoseAdvice, advice);
    QFETCH(QStringList, dayTablets);
    QFETCH(QStringList, dayMilligrams);
    QFETCH(QString, line);
    const QStringList inForce{"5", "5", "5", "5", "2.5", "5", "2.5"};
    // Two functions work in turn: the first compares the entered week with the suggested one and
    // the one in force, the second puts the result into words. The INR is quoted as typed, which
    // is why "3.00" keeps its zeros.
    QCOMPARE(DoseAdviceNoteLine(advice, DoseAdviceUseOf(advice, dayTablets, dayMilligrams, inForce)), line);
}

// The tests handle plain values and need no event loop, so this main creates no application
// object. The include after it brings in the moc code, necessary because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestModelNoteText)
#include "tst_model_notetext.moc"
