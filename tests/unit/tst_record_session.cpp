// The patient session and the clinic parameters as the server's answers fill them.
#include "ClinicParameters.h"
#include "PatientSession.h"

#include <QTest>

// Checks how caret-separated answers fill TPatientSession and TClinicParameters, and the small
// functions that read a single value. Many rows are about bad or missing input, where the fallback
// value is the rule to keep.
class TestRecordSession : public QObject {
    Q_OBJECT
private slots:
    void patientArgument_data();
    void patientArgument();
    void patientLineFillsTheSession();
    void timeout_data();
    void timeout();
    void noPatient_data();
    void noPatient();
    void ssn_data();
    void ssn();
    void patientCheck_data();
    void patientCheck();
    void letterName_data();
    void letterName();
    void clinicList();
    void lockAnswer_data();
    void lockAnswer();
    void parametersSet_data();
    void parametersSet();
    void everyParameterFromItsPiece();
    void parameterDefaults();
    void orderItemsKeptWhenTheAnswerHasNone();
    void withoutEncounterFilingNoDataGoesToTheOffice();
};

// Only an argument of the form D=value names a patient, in either case; the rest are passed over.
void TestRecordSession::patientArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("patient");
    QTest::newRow("none") << QStringList{"S=127.0.0.1", "P=9200"} << "";
    QTest::newRow("one") << QStringList{"D=123"} << "123";
    QTest::newRow("lower case") << QStringList{"d=77"} << "77";
    // A later argument replaces an earlier one, even when it is empty: "D=9" followed by "D="
    // leaves no patient.
    QTest::newRow("last wins") << QStringList{"D=1", "S=x", "D=2"} << "2";
    QTest::newRow("up to a second equals sign") << QStringList{"D=5=6"} << "5";
    QTest::newRow("empty value") << QStringList{"D=9", "D="} << "";
    // The name before the equals sign must be the single letter, so "DD=4" does not count, and
    // neither does a "D" without a value.
    QTest::newRow("other letters") << QStringList{"DD=4", "DEBUG", "D"} << "";
}

void TestRecordSession::patientArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, patient);
    QCOMPARE(PatientArgument(arguments), patient);
}

void TestRecordSession::patientLineFillsTheSession() {
    TPatientSession s;
    // The pieces tested are 1 to 3 and 6 to 10; "x" and "y" fill the two places between them that
    // the test does not look at.
    ApplyPatientLine(s, "1042^SMITH,JOHN^M^x^y^123456789^12/22/26@0930^5;CLINIC^600^3261222.093");
    QCOMPARE(s.PatientIEN, QStringLiteral("1042"));
    QCOMPARE(s.PatientName, QStringLiteral("SMITH,JOHN"));
    QCOMPARE(s.PatientSex, QStringLiteral("M"));
    QCOMPARE(s.PatientSSN, QStringLiteral("123456789"));
    // The date stops at "@", so the time 0930 is not part of it.
    QCOMPARE(s.EntryDate, QStringLiteral("12/22/26"));
    // One piece fills both fields, so the clinic of the start equals the current one after this
    // call.
    QCOMPARE(s.ClinicKey, QStringLiteral("5;CLINIC"));
    QCOMPARE(s.StartClinicKey, QStringLiteral("5;CLINIC"));
    QCOMPARE(s.TimeoutSeconds, 600);
    QCOMPARE(s.EncounterDateTime, QStringLiteral("3261222.093"));
    // No piece of the line carries these two values; they are what a session holds once the line
    // has been applied.
    QCOMPARE(s.SaveMode, QStringLiteral("SAVE"));
    QCOMPARE(s.EncounterType, QStringLiteral("A"));
}

// Only a whole number other than zero is taken over. "12.5" is not cut to 12 but falls back to 300
// like any unreadable text, and "0" does too, since it would leave no time at all.
void TestRecordSession::timeout_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("seconds");
    QTest::newRow("given") << "900" << 900;
    QTest::newRow("empty") << "" << 300;
    QTest::newRow("not a number") << "abc" << 300;
    QTest::newRow("fraction") << "12.5" << 300;
    QTest::newRow("zero") << "0" << 300;
}

void TestRecordSession::timeout() {
    QFETCH(QString, piece);
    QFETCH(int, seconds);
    QCOMPARE(TimeoutSecondsOf(piece), seconds);
}

// The first piece decides: "0" means no patient whatever text follows it, and an empty answer
// counts the same.
void TestRecordSession::noPatient_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("none");
    QTest::newRow("empty answer") << "" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("zero with text") << "0^No patient" << true;
    QTest::newRow("a patient") << "12^DOE,JANE" << false;
}

void TestRecordSession::noPatient() {
    QFETCH(QString, line);
    QFETCH(bool, none);
    QCOMPARE(NamesNoPatient(line), none);
}

// Dashes go in after the third and the fifth character, and whatever remains joins the last group,
// as the P does.
void TestRecordSession::ssn_data() {
    QTest::addColumn<QString>("ssn");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nine digits") << "123456789"
                                 << "123-45-6789";
    QTest::newRow("pseudo") << "123456789P"
                            << "123-45-6789P";
    QTest::newRow("empty") << ""
                           << "";
    // Four digits reach into the second group only, so the second dash is left out; an empty
    // number gets no dash at all.
    QTest::newRow("four digits") << "1234"
                                 << "123-4";
}

void TestRecordSession::ssn() {
    QFETCH(QString, ssn);
    QFETCH(QString, shown);
    QCOMPARE(FormattedSsn(ssn), shown);
}

void TestRecordSession::patientCheck_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("check");
    QTest::newRow("new") << "1" << 1;
    QTest::newRow("no parameters") << "99" << 99;
    QTest::newRow("known") << "0" << 0;
    // Zero is a valid answer here, for a known patient. An unreadable value therefore needs its
    // own number, 999, and must not turn into 0.
    QTest::newRow("not a number") << "x" << 999;
    QTest::newRow("empty") << "" << 999;
}

void TestRecordSession::patientCheck() {
    QFETCH(QString, value);
    QFETCH(int, check);
    QCOMPARE(PatientCheckValue(value), check);
}

void TestRecordSession::letterName_data() {
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letterName");
    QTest::newRow("man") << "M"
                         << "SMITH,JOHN"
                         << "Mr. JOHN SMITH";
    QTest::newRow("woman") << "F"
                           << "DOE,JANE A"
                           << "Ms. JANE A DOE";
    // Without a known sex there is no title and no leading blank either.
    QTest::newRow("unknown sex") << ""
                                 << "ROE,ALEX"
                                 << "ALEX ROE";
    // The blank between given name and surname is written even when there is no given name, hence
    // two blanks after "Mr.".
    QTest::newRow("no comma") << "M"
                              << "CHER"
                              << "Mr.  CHER";
    // The name is split at the first comma only: "LEE" is the surname, and "ANN,JR" stays together
    // in front of it.
    QTest::newRow("second comma kept") << "F"
                                       << "LEE,ANN,JR"
                                       << "Ms. ANN,JR LEE";
}

void TestRecordSession::letterName() {
    QFETCH(QString, sex);
    QFETCH(QString, name);
    QFETCH(QString, letterName);
    TPatientSession s;
    // Sex and name have to be set before the call, because SetLetterName builds the letter name
    // from these two fields.
    s.PatientSex = sex;
    s.PatientName = name;
    SetLetterName(s);
    QCOMPARE(s.LetterName, letterName);
}

void TestRecordSession::clinicList() {
    // The first line is the number of clinics and not a clinic. "0" means that none are set up,
    // and ClinicItems leaves this line out of its list.
    QVERIFY(NoClinicsSetUp({"0"}));
    QVERIFY(!NoClinicsSetUp({"2", "A^1;A", "B^2;B"}));
    QCOMPARE(ClinicItems({"2", "A^1;A", "B^2;B"}), (QStringList{"A^1;A", "B^2;B"}));
}

// Only "1" means that the lock is held by this session. The holder's name comes with a refusal and
// may be missing from it, so an empty holder does not prove that the lock was granted.
void TestRecordSession::lockAnswer_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("holder");
    QTest::newRow("held") << "1" << true << "";
    QTest::newRow("another session") << "0^NURSE,DEMO" << false << "NURSE,DEMO";
    QTest::newRow("refused without a name") << "0" << false << "";
    // An empty answer must count as a refusal, or a failed call would let two sessions edit one
    // record.
    QTest::newRow("no answer is no lock") << "" << false << "";
}

void TestRecordSession::lockAnswer() {
    QFETCH(QString, value);
    QFETCH(bool, held);
    QFETCH(QString, holder);
    const TLockAnswer answer = ParseLockAnswer(value);
    QCOMPARE(answer.held, held);
    QCOMPARE(answer.holder, holder);
}

void TestRecordSession::parametersSet_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("set");
    QTest::newRow("set") << QStringList{"CLINIC^^^I", "a^b^c^d^HEADING"} << true;
    // Seventeen carets make eighteen empty pieces: a first line that is not empty as text but
    // carries no setting.
    QTest::newRow("seventeen carets") << QStringList{QString(17, u'^'), "a^b^c^d^HEADING"} << false;
    // The heading is piece 5 of the second line. It is empty here, and the "5" in the piece after
    // it does not make up for that.
    QTest::newRow("no heading") << QStringList{"CLINIC^^^I", "a^b^c^d^^5"} << false;
    QTest::newRow("empty answer") << QStringList{} << false;
}

void TestRecordSession::parametersSet() {
    QFETCH(QStringList, lines);
    QFETCH(bool, set);
    QCOMPARE(ClinicParametersAreSet(lines), set);
}

void TestRecordSession::everyParameterFromItsPiece() {
    // The values differ almost throughout, so a field read from the wrong piece shows up; VT7 to
    // VT11 and VT14 carry the number of their own piece. An "x" fills a place that is not tested.
    const QStringList lines{
        "CLIN^x^x^INTAKE^INTERIM^DISCH^VT7^VT8^VT9^VT10^VT11^1^1^VT14^x^ADR1^ADR2^ADR3",
        "SIGNER^TITLE^LCLINIC^555-1000|555-2000^HEADING^2.5^1^800-555-0000",
        "OFF|PHONE|NODATA^INRITEM|CBCITEM^x^x^ENCPARAM^CONSULTSVC^x^/reports/^I48.91^Atrial fib^1",
        "Z79.01^Long term anticoagulants"};
    TClinicParameters p;
    ApplyClinicParameters(p, lines);
    QCOMPARE(p.ClinicName, QStringLiteral("CLIN"));
    QCOMPARE(p.IntakeNoteTitle, QStringLiteral("INTAKE"));
    QCOMPARE(p.InterimNoteTitle, QStringLiteral("INTERIM"));
    QCOMPARE(p.DischargeNoteTitle, QStringLiteral("DISCH"));
    QCOMPARE(p.VisitTypePhoneSimple, QStringLiteral("VT7"));
    QCOMPARE(p.VisitTypeSubsequentOffice, QStringLiteral("VT8"));
    QCOMPARE(p.VisitTypePhoneComplex, QStringLiteral("VT9"));
    QCOMPARE(p.VisitTypeOrientationClass, QStringLiteral("VT10"));
    QCOMPARE(p.VisitTypeInitialOffice, QStringLiteral("VT11"));
    QCOMPARE(p.ConsultsEnabled, 1);
    QVERIFY(p.FileEncounterData);
    QCOMPARE(p.VisitTypeLetter, QStringLiteral("VT14"));
    QCOMPARE(p.ClinicAddress1, QStringLiteral("ADR1"));
    QCOMPARE(p.ClinicAddress2, QStringLiteral("ADR2"));
    QCOMPARE(p.ClinicAddress3, QStringLiteral("ADR3"));
    QCOMPARE(p.LetterSignerName, QStringLiteral("SIGNER"));
    QCOMPARE(p.LetterSignerTitle, QStringLiteral("TITLE"));
    QCOMPARE(p.LetterClinicName, QStringLiteral("LCLINIC"));
    // Phone and fax share piece 4 of the second line, parted by a bar. The three locations and the
    // two order items on the third line are packed in the same way.
    QCOMPARE(p.ClinicPhone, QStringLiteral("555-1000"));
    QCOMPARE(p.ClinicFax, QStringLiteral("555-2000"));
    QCOMPARE(p.LetterHeading, QStringLiteral("HEADING"));
    QCOMPARE(p.DefaultPillStrength, 2.5);
    QCOMPARE(p.AppointmentTimeSetting, QStringLiteral("1"));
    QVERIFY(p.UseAppointmentTime);
    QCOMPARE(p.TollFreeNumber, QStringLiteral("800-555-0000"));
    QCOMPARE(p.OfficeLocation, QStringLiteral("OFF"));
    QCOMPARE(p.PhoneLocation, QStringLiteral("PHONE"));
    QCOMPARE(p.NoDataLocation, QStringLiteral("NODATA"));
    QCOMPARE(p.InrOrderItem, QStringLiteral("INRITEM"));
    QCOMPARE(p.CbcOrderItem, QStringLiteral("CBCITEM"));
    QCOMPARE(p.EncounterCodeParam, QStringLiteral("ENCPARAM"));
    QCOMPARE(p.ConsultService, QStringLiteral("CONSULTSVC"));
    QCOMPARE(p.ReportFolder, QStringLiteral("/reports/"));
    QCOMPARE(p.AutoPrimaryCode, QStringLiteral("I48.91"));
    QCOMPARE(p.AutoPrimaryText, QStringLiteral("Atrial fib"));
    QVERIFY(p.FICD10Active);
    QCOMPARE(p.AutoSecondaryCode, QStringLiteral("Z79.01"));
    QCOMPARE(p.AutoSecondaryText, QStringLiteral("Long term anticoagulants"));
}

void TestRecordSession::parameterDefaults() {
    TClinicParameters p;
    // Unreadable and empty pieces bring out the defaults: "abc" gives 999 for consults, "five" a
    // pill strength of 5.0, and the empty piece 7 the setting "0". The fourth line is absent
    // altogether, which must not fail.
    ApplyClinicParameters(p, {"CLIN^^^^^^^^^^^abc^0", "^^^^HEADING^five^", "OFF|PH|ND^0|0^^^^SVC"});
    QCOMPARE(p.ConsultsEnabled, 999);
    QVERIFY(!p.FileEncounterData);
    QCOMPARE(p.DefaultPillStrength, 5.0);
    QCOMPARE(p.AppointmentTimeSetting, QStringLiteral("0"));
    QVERIFY(!p.UseAppointmentTime);
    // An order item of "0" means none and is stored as an empty text, so later code need only test
    // for empty.
    QVERIFY(p.InrOrderItem.isEmpty());
    QVERIFY(p.CbcOrderItem.isEmpty());
    QVERIFY(p.ConsultService.isEmpty()); // the clinic does not resolve consults
    QVERIFY(!p.FICD10Active);
}

void TestRecordSession::orderItemsKeptWhenTheAnswerHasNone() {
    TClinicParameters p;
    ApplyClinicParameters(p, {"A", "^^^^H", "O|P|N^11|22"});
    // Applied to the same object, the second answer replaces the clinic name, but its empty piece
    // 2 leaves the order items 11 and 22 in place. To start without them, a caller needs a new
    // TClinicParameters.
    ApplyClinicParameters(p, {"B", "^^^^H", "O|P|N^"});
    QCOMPARE(p.ClinicName, QStringLiteral("B"));
    QCOMPARE(p.InrOrderItem, QStringLiteral("11"));
    QCOMPARE(p.CbcOrderItem, QStringLiteral("22"));
}

void TestRecordSession::withoutEncounterFilingNoDataGoesToTheOffice() {
    TClinicParameters p;
    // Piece 13 of the first line switches encounter filing. With "0" the location for no data is
    // taken from the office, although the answer names "ND".
    ApplyClinicParameters(p, {"A^^^^^^^^^^^^0", "^^^^H", "OFF|PH|ND"});
    QCOMPARE(p.NoDataLocation, QStringLiteral("OFF"));
    // The same object is filled again to show that the choice is made afresh by each of these
    // calls and the earlier "OFF" does not stick.
    ApplyClinicParameters(p, {"A^^^^^^^^^^^^1", "^^^^H", "OFF|PH|ND"});
    QCOMPARE(p.NoDataLocation, QStringLiteral("ND"));
}

QTEST_APPLESS_MAIN(TestRecordSession)
#include "tst_record_session.moc"
