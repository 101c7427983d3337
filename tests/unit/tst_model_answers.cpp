// The readers of the answers the main window shows that had no test of their own: the laboratory
// figures, the indication list, the profile's fields and reminder, a flowsheet entry's fields and
// the dosing a new visit starts from.
#include "ClinicParameters.h"
#include "DosingSeed.h"
#include "Indications.h"
#include "LabResults.h"
#include "LastInr.h"
#include "ProfileRecord.h"

#include <QTest>

// Most slots come in pairs: the one ending in _data fills a table, and its partner runs once for
// each row. The slots without a partner check one fixed answer, or a sequence in which a later
// step depends on what an earlier one left in the same object.
class TestModelAnswers : public QObject {
    Q_OBJECT
private slots:
    void hct_data();
    void hct();
    void inrReadings();
    void outsideInrReplacesTheBanners_data();
    void outsideInrReplacesTheBanners();
    void clinicParametersNotSetLeaveTheOldOnes();
    void indications_data();
    void indications();
    void chosenIndication_data();
    void chosenIndication();
    void bannerIndication_data();
    void bannerIndication();
    void diagnosisText_data();
    void diagnosisText();
    void profileFields();
    void reminder_data();
    void reminder();
    void flowEntryFields();
    void dosingFromTheLastVisit_data();
    void dosingFromTheLastVisit();
    void dosingForANewPatient();
};

// The answer is value^date^test name. The name alone decides between hematocrit and hemoglobin. It
// is matched without regard to case, by the abbreviation or the full word, and a missing name
// counts as hematocrit.
void TestModelAnswers::hct_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("hemoglobin");
    QTest::newRow("hematocrit") << "41.5^12/01/26^HCT" << false;
    QTest::newRow("hemoglobin abbreviated, any case") << "13.9^12/01/26^hgb" << true;
    QTest::newRow("hemoglobin written out") << "13.9^12/01/26^BLOOD HEMOGLOBIN" << true;
    QTest::newRow("no test named") << "41.5^12/01/26" << false;
}

void TestModelAnswers::hct() {
    QFETCH(QString, answer);
    QFETCH(bool, hemoglobin);
    const TLastHct hct = ParseHctAnswer(answer);
    // The expected value is cut from the answer itself, piece 1, so a new row needs no column for
    // it. The date is fixed below, so each row has to carry 12/01/26.
    QCOMPARE(hct.value, answer.section(u'^', 0, 0));
    QCOMPARE(hct.date, QStringLiteral("12/01/26"));
    QCOMPARE(hct.isHemoglobin, hemoglobin);
}

// The laboratory's lines carry the day number in piece 4, the outside lab's in piece 2.
void TestModelAnswers::inrReadings() {
    // The reported text is kept as sent, with its ">", and the order of the lines is kept too. The
    // day numbers belong to the dates beside them: 46357 is 12/01/26 and 46327 is 11/01/26.
    const QList<TInrReading> lab = ParseInrAnswer({">8^x^12/01/26^46357", "2.4^x^11/01/26^46327"});
    // A failed QCOMPARE leaves the test function, so the size is checked before the elements are
    // indexed.
    QCOMPARE(lab.size(), 2);
    QCOMPARE(lab[0].reported, QStringLiteral(">8"));
    QCOMPARE(lab[0].day, QStringLiteral("46357"));
    QCOMPARE(lab[1].date, QStringLiteral("11/01/26"));
    const QList<TInrReading> outside = ParseOutsideInrAnswer({"3.1^46370^12/14/26"});
    QCOMPARE(outside[0].reported, QStringLiteral("3.1"));
    QCOMPARE(outside[0].day, QStringLiteral("46370"));
    QCOMPARE(outside[0].date, QStringLiteral("12/14/26"));
}

// Only a strictly later day replaces the banner's value. A banner without a date always gives way,
// and an outside date that cannot be read never wins.
void TestModelAnswers::outsideInrReplacesTheBanners_data() {
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<bool>("newer");
    QTest::newRow("banner has none") << "12/14/26"
                                     << "" << true;
    // The banner's date may carry a time after "@" or, as in the next row, after a blank. Both
    // forms have to be read as a date.
    QTest::newRow("later day") << "12/14/26"
                               << "12/01/26@09:30" << true;
    // The time does not count: with both on 12/14/26 the banner keeps its own value.
    QTest::newRow("same day") << "12/14/26"
                              << "12/14/26 10:00" << false;
    QTest::newRow("earlier day") << "11/30/26"
                                 << "12/01/26" << false;
    QTest::newRow("outside date unreadable") << "soon"
                                             << "12/01/26" << false;
}

void TestModelAnswers::outsideInrReplacesTheBanners() {
    QFETCH(QString, outside);
    QFETCH(QString, banner);
    QFETCH(bool, newer);
    QCOMPARE(OutsideInrIsNewer(outside, banner), newer);
}

// A clinic change reads the parameters again; a clinic without any keeps what the last one gave.
void TestModelAnswers::clinicParametersNotSetLeaveTheOldOnes() {
    TClinicParameters parameters;
    // Piece 5 of the second line is the heading and piece 6 the default pill strength.
    QVERIFY(ParseClinicParametersAnswer(parameters, {"NORTH^^^Intake", "Signer^^^555|556^Heading^2.5"}));
    QCOMPARE(parameters.ClinicName, QStringLiteral("NORTH"));
    QCOMPARE(parameters.DefaultPillStrength, 2.5);
    // This answer has an empty piece 5, along with another clinic name and a strength of 5. It is
    // refused as a whole: neither SOUTH nor the 5 may reach the parameters, or they would mix two
    // clinics.
    QVERIFY(!ParseClinicParametersAnswer(parameters, {"SOUTH^^^Intake", "Signer^^^555|556^^5"}));
    QCOMPARE(parameters.ClinicName, QStringLiteral("NORTH"));
    QCOMPARE(parameters.DefaultPillStrength, 2.5);
}

// Entries are text^code. An entry is dropped when its code is one of the clinic's two automatic
// codes, and "Other" is added at the end.
void TestModelAnswers::indications_data() {
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("corrupt");
    QTest::addColumn<QStringList>("items");
    // With the codes set in indications(), I48.91 removes A Fib and I26.99 removes PE, which
    // leaves DVT alone before "Other".
    QTest::newRow("the clinic's automatic ones are left out")
        << QStringList{"A Fib^I48.91", "DVT^I82.40", "PE^I26.99"} << false
        << QStringList{"DVT^I82.40", "Other"};
    // An empty code matches neither automatic code, and the entry keeps its trailing caret.
    QTest::newRow("entries without a code stay")
        << QStringList{"Valve^", "A Fib^I48.91"} << false << QStringList{"Valve^", "Other"};
    // The built-in entries have no codes, so A Fib and PE stay although their codes are the
    // automatic ones. This list brings its own last entry, spelt "other" in lower case.
    QTest::newRow("corrupt list: the built-in entries")
        << QStringList{"0"} << true
        << QStringList{"A Fib", "A Flutter", "CVA",          "DVT",        "Hypercoag state",
                       "PE",    "TIA",       "Valve-tissue", "Valve-Mech", "other"};
}

void TestModelAnswers::indications() {
    QFETCH(QStringList, answer);
    QFETCH(bool, corrupt);
    QFETCH(QStringList, items);
    TClinicParameters parameters;
    // These codes decide which rows above lose entries. Changing one changes the expected lists.
    parameters.AutoPrimaryCode = QStringLiteral("I48.91");
    parameters.AutoSecondaryCode = QStringLiteral("I26.99");
    const TIndicationList list = ParseIndicationsAnswer(answer, parameters);
    QCOMPARE(list.corrupt, corrupt);
    QCOMPARE(list.items, items);
}

// An entry counts as present only when both text and code match.
void TestModelAnswers::chosenIndication_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("list");
    const QStringList items{"PE^I26.99", "DVT^I82.409", "Other"};
    // The old entries come out in text order, DVT before PE. The new one follows them and is not
    // moved ahead of DVT, and "Other" stays last.
    QTest::newRow("new diagnosis: sorted in, Other last")
        << items << "Atrial flutter"
        << "I48.92" << QStringList{"DVT^I82.409", "PE^I26.99", "Atrial flutter^I48.92", "Other"};
    // With nothing to add, the list is not sorted either: PE stays ahead of DVT, as it was passed
    // in.
    QTest::newRow("already in the list: unchanged") << items << "PE"
                                                    << "I26.99" << items;
    // The code I26.99 is already there under "PE", but the text differs, so both entries are kept.
    QTest::newRow("same code under another text is new")
        << items << "Pulmonary embolism"
        << "I26.99" << QStringList{"DVT^I82.409", "PE^I26.99", "Pulmonary embolism^I26.99", "Other"};
}

void TestModelAnswers::chosenIndication() {
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QStringList, list);
    QCOMPARE(IndicationsWithChosen(items, text, code), list);
}

// An empty indication and a bare "Other" give an empty text, without the "Indication: " label, so
// the banner never shows a label with nothing behind it.
void TestModelAnswers::bannerIndication_data() {
    QTest::addColumn<QString>("indication");
    QTest::addColumn<QString>("shown");
    QTest::newRow("chosen") << "Atrial flutter"
                            << "Indication: Atrial flutter";
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("Other without a diagnosis") << "Other"
                                               << "";
}

void TestModelAnswers::bannerIndication() {
    QFETCH(QString, indication);
    QFETCH(QString, shown);
    QCOMPARE(BannerIndicationText(indication), shown);
}

void TestModelAnswers::diagnosisText_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ICD-10 code") << "Primary ICD-10:"
                                 << "I48.92"
                                 << "Primary ICD-10: I48.92";
    // A code of one blank counts as no code. The blank is not carried into the text, which has a
    // single space after the caption.
    QTest::newRow("no code yet") << "Primary ICD-9:"
                                 << " "
                                 << "Primary ICD-9: none chosen";
    QTest::newRow("additional indication") << "Add'l Indication:"
                                           << "I26.99"
                                           << "Add'l Indication: I26.99";
}

void TestModelAnswers::diagnosisText() {
    QFETCH(QString, caption);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(DiagnosisText(caption, code), shown);
}

void TestModelAnswers::profileFields() {
    TProfileRecord profile;
    // The pieces are separated by carets: goal in 2, name=code in 3, next draw as date@time in 4,
    // start date in 5, duration in 7, agreement in 8 and orientation date in 9. Piece 6 is left
    // empty here to show that an empty piece does not shift those after it.
    profile.ProfileLine = "x^2.0-3.0^A Fib=I48.91^12/29/26@2:30 PM^01/02/25^^6 months^N^01/03/25^1^2^1";
    QCOMPARE(profile.Goal(), QStringLiteral("2.0-3.0"));
    QVERIFY(profile.HasIndication());
    QCOMPARE(profile.IndicationName(), QStringLiteral("A Fib"));
    QCOMPARE(profile.IndicationCode(), QStringLiteral("I48.91"));
    // The two-digit year 26 has to come out as 2026, not 1926.
    QCOMPARE(profile.NextDrawDate(), std::optional<QDate>(QDate(2026, 12, 29)));
    // The time is on a 12-hour clock: 2:30 PM becomes 14:30.
    QCOMPARE(profile.NextDrawTime(), QTime(14, 30));
    QCOMPARE(profile.StartDate(), QStringLiteral("01/02/25"));
    QCOMPARE(profile.Duration(), QStringLiteral("6 months"));
    QCOMPARE(profile.SignedAgreement(), QStringLiteral("N"));
    QCOMPARE(profile.OrientationDate(), QStringLiteral("01/03/25"));
    QCOMPARE(profile.Complexity(), QStringLiteral("1"));
    QVERIFY(profile.MessageOnMachine());
    QVERIFY(profile.TakesMedsInMorning());

    // The same record gets a shorter line, so nothing read from the first one may linger. The
    // pieces after the fourth are missing altogether and have to read as not set.
    profile.ProfileLine = "x^^^12/29/26";
    QVERIFY(!profile.HasIndication());
    QVERIFY(profile.NextDrawDate());
    // A date without "@" and a time is still a date; only the time is invalid.
    QVERIFY(!profile.NextDrawTime().isValid());
    QVERIFY(!profile.MessageOnMachine());
}

// The states are judged on 12/22/26, the day passed in reminder(). That day itself already counts
// as due. An empty or unreadable date means no reminder, not an overdue one.
void TestModelAnswers::reminder_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("state");
    QTest::newRow("none") << "" << int(ReminderNone);
    QTest::newRow("unreadable") << "someday" << int(ReminderNone);
    QTest::newRow("later") << "12/23/26" << int(ReminderSet);
    QTest::newRow("today is due") << "12/22/26" << int(ReminderDue);
    QTest::newRow("overdue") << "11/01/26" << int(ReminderDue);
}

void TestModelAnswers::reminder() {
    QFETCH(QString, date);
    QFETCH(int, state);
    TProfileRecord profile;
    // Seventeen carets put the date in piece 18 and leave the pieces before it empty.
    profile.ProfileLine = QString(17, u'^') + date;
    QCOMPARE(int(ReminderStateOn(profile, QDate(2026, 12, 22))), state);
}

void TestModelAnswers::flowEntryFields() {
    TFlowEntry entry;
    // Two levels of separators: carets between pieces, bars inside them. Piece 4 holds the
    // laboratory, its phone and its fax, piece 7 the seven daily doses, piece 13 the show code and
    // piece 14 the hematocrit with its date.
    entry.header = "0,1|12/01/26^7^2.4^HARBORVIEW|207-555-0172|207-555-0173^5^35^5|5|5|5|5|5|5^Phone^^"
                   "NURSE^^^2^41.5|12/01/26";
    entry.complications = QStringList{"bleed"};
    QCOMPARE(entry.labPhone(), QStringLiteral("207-555-0172"));
    QCOMPARE(entry.labFax(), QStringLiteral("207-555-0173"));
    QCOMPARE(entry.dailyDoses(), QStringList(7, QStringLiteral("5")));
    QCOMPARE(entry.showCode(), QStringLiteral("2"));
    QCOMPARE(entry.hctValue(), QStringLiteral("41.5"));
    // The cells are the date, the INR, piece 8, the weekly total (seven doses of 5 make 35) and a
    // mark for complications. The mark has a leading blank, which belongs to the expected text.
    QCOMPARE(entry.gridCells(), (QStringList{"12/01/26", "2.4", "Phone", "35", " *"}));
    entry.complications.clear();
    // Without complications the last cell is empty text. It compares equal to a null QString.
    QCOMPARE(entry.gridCells().last(), QString());
}

// Two things vary: whether the entry has a usable strength and whether it has doses. With doses,
// milligrams holds seven texts and the saved strength stays 0. Without them, milligrams is empty
// and the saved strength equals the pill strength.
void TestModelAnswers::dosingFromTheLastVisit_data() {
    QTest::addColumn<QString>("strength");
    QTest::addColumn<QString>("doses");
    QTest::addColumn<float>("pillStrength");
    QTest::addColumn<float>("savedPillStrength");
    QTest::addColumn<QStringList>("milligrams");
    const QStringList none;
    QTest::newRow("doses of the entry's strength")
        << "2.5"
        << "2.5|5|5|5|5|5|7.5" << 2.5f << 0.0f << QStringList{"2.5", "5", "5", "5", "5", "5", "7.5"};
    // A part that sorts before "0" as text shows as 0.
    QTest::newRow("empty and negative parts")
        << "5"
        << "|-5|5|5|5|5|" << 5.0f << 0.0f << QStringList{"0", "0", "5", "5", "5", "5", "0"};
    // Two parts fill the first two days; the other five become 0, so the list has an entry for
    // each day of the week.
    QTest::newRow("fewer parts than days")
        << "5"
        << "5|5" << 5.0f << 0.0f << QStringList{"5", "5", "0", "0", "0", "0", "0"};
    // The default strength of 4 steps in, but the doses are milligrams and stay 5: they are not
    // converted to the other strength.
    QTest::newRow("doses without a strength")
        << ""
        << "5|5|5|5|5|5|5" << 4.0f << 0.0f << QStringList(7, QStringLiteral("5"));
    QTest::newRow("doses with strength 0")
        << "0"
        << "5|5|5|5|5|5|5" << 4.0f << 0.0f << QStringList(7, QStringLiteral("5"));
    QTest::newRow("strength no number")
        << "x"
        << "5|5|5|5|5|5|5" << 4.0f << 0.0f << QStringList(7, QStringLiteral("5"));
    // Without doses the schedule is the suggested one, in the entry's strength kept as the saved one.
    QTest::newRow("no doses") << "7.5"
                              << "" << 7.5f << 7.5f << none;
    QTest::newRow("nothing") << ""
                             << "" << 4.0f << 4.0f << none;
}

void TestModelAnswers::dosingFromTheLastVisit() {
    QFETCH(QString, strength);
    QFETCH(QString, doses);
    QFETCH(float, pillStrength);
    QFETCH(float, savedPillStrength);
    QFETCH(QStringList, milligrams);
    TFlowEntry last;
    // The strength goes in piece 5 and the doses in piece 7. The weekly total between them stays
    // 35 in every row, even where the doses add up to something else, so the expected doses cannot
    // come from it.
    last.header = QStringLiteral("0|12/01/26^7^2.4^QZMC^%1^35^%2").arg(strength, doses);
    // No row has a strength of 4, so a 4 in the result shows that the default was used.
    const float defaultStrength = 4;
    const TDosingSeed seed = DosingSeedFromLastVisit(last, defaultStrength);
    QCOMPARE(seed.pillStrength, pillStrength);
    QCOMPARE(seed.savedPillStrength, savedPillStrength);
    QCOMPARE(seed.milligrams, milligrams);
    // A seed counts as suggested exactly when it brings no doses of its own.
    QCOMPARE(seed.suggested(), milligrams.isEmpty());
}

// The difference from the row "nothing" above is the saved strength: 0 here, while a last visit
// without doses saves the default.
void TestModelAnswers::dosingForANewPatient() {
    const TDosingSeed seed = DosingSeedForNewPatient(2.5);
    QCOMPARE(seed.pillStrength, 2.5f);
    // Nothing chosen yet: a clinic change may still bring another default.
    QCOMPARE(seed.savedPillStrength, 0.0f);
    QVERIFY(seed.suggested());
}

QTEST_APPLESS_MAIN(TestModelAnswers)
#include "tst_model_answers.moc"
