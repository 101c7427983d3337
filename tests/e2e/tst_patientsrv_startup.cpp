// The procedures of the tool's start-up against a live anticoag-server on its demo data: the
// lines and pieces the tool reads, signed on through the tool's own broker.
#include "ServerProcess.h"
#include "ServerSession.h"

#include "WorkstationFormats.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Pieces count from 1: piece 2 of "101^PROVIDER,DEMO^DP" is "PROVIDER,DEMO". A piece past the end
// is empty, just like one that is there but blank, so tests that care about the length count the
// carets as well.
QString piece(const QString &line, int n) {
    return line.section(u'^', n - 1, n - 1);
}

// The server is started without a date of its own, so its today and this one come from the same
// machine's clock.
QString today() {
    return WorkstationFormats::shortDate(QDate::currentDate());
}

// Days since 30 December 1899, the form in which the server sends result dates: 1 January 1900 is
// 2 and 1 January 2000 is 36526.
QString dayNumber(QDate date) {
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

// One visit of the flowsheet: a header of caret pieces, then its comment lines, then its
// complication lines. The header says how many of each follow.
struct Entry {
    QString header;
    QStringList comments, complications;
};

// Walks a flowsheet answer by the counts in each header, as the tool does; fails the test when
// a count runs past the end.
QList<Entry> entries(const QStringList &lines) {
    QList<Entry> out;
    // No step in the loop head: each turn moves on by the header and by the lines it counts, so a
    // correct answer ends exactly at the last line.
    for (qsizetype at = 0; at < lines.size();) {
        Entry e;
        e.header = lines[at++];
        // Piece 1 is the counts, a bar and the date. From "3,0" come three comments and no
        // complications; a count that is no number reads as 0.
        const QString counts = piece(e.header, 1).section(u'|', 0, 0);
        const int c = counts.section(u',', 0, 0).toInt();
        const int k = counts.section(u',', 1, 1).toInt();
        // Tested before the lines are taken, because mid() would quietly return fewer. In an
        // answer of 4 lines with its header first, at is now 1: three lines fit, four do not.
        if (at + c + k > lines.size()) {
            // qFail only records the failure and does not leave the function, hence the return.
            // The caller goes on with the entries read so far, but the test is already marked as
            // failed.
            QTest::qFail("a flowsheet header counts more lines than follow", __FILE__, __LINE__);
            return out;
        }
        e.comments = lines.mid(at, c);
        e.complications = lines.mid(at + c, k);
        at += c + k;
        out << e;
    }
    return out;
}

} // namespace

// All tests share one server and one signed-on session, so whatever a test changes in the database
// stays for the next. The one that moves the patient selection therefore puts it back.
class TestPatientServerStartup : public QObject {
    Q_OBJECT

    ServerProcess server;
    ServerSession provider;

    QStringList call(const QString &rpc, const QStringList &params = {}) {
        return provider.call(rpc, params);
    }

private slots:
    // The server must be running before the session opens, as its port is known only then. If
    // either fails, Qt Test skips the remaining tests.
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.start(), qPrintable(server.error()));
        QVERIFY2(provider.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(provider.error()));
    }

    // An empty parameter falls back on the selection stored for the user, which has to be 1001 for
    // the first row. A number that is given goes before it.
    void patient_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected"); // pieces 1-3, 6 and 8; "0" for no patient
        QTest::newRow("the user's selection") << ""
                                              << "1001^BRENNAN,MARGARET A^F^666010001^1;500";
        QTest::newRow("D= wins over the selection") << "1002"
                                                    << "1002^OKAFOR,SAMUEL^M^666010002^2;500A";
        QTest::newRow("not in the anticoagulation file: no clinic") << "1003"
                                                                    << "1003^LINDQVIST,HENRIK^M^666010003^";
        QTest::newRow("no such patient") << "99999"
                                         << "0";
        // Refused as a whole, although it begins with the number of a real patient.
        QTest::newRow("not a number") << "1001;DROP"
                                      << "0";
    }
    void patient() {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        const QString line = provider.value("QXAM PATIENT", {given});
        // An unknown patient is answered by a bare "0" without further pieces, so the checks below
        // would not apply.
        if (expected == "0") {
            QCOMPARE(line, QStringLiteral("0"));
            return;
        }
        // The chosen pieces are joined again in the form of the expected column. For 1003 the text
        // ends in a caret, because piece 8, the clinic, is empty.
        QCOMPARE(QStringList({piece(line, 1), piece(line, 2), piece(line, 3), piece(line, 6), piece(line, 8)})
                     .join(u'^'),
                 expected);
        // Only the date at the front is compared; what follows it is left open.
        QCOMPARE(piece(line, 7).left(8), today());
        QCOMPARE(piece(line, 9), QStringLiteral("300"));
        // Seven digits, with or without a point and up to six more: "3240315.0930" passes, and so
        // does "3240315".
        const QRegularExpression serverDateTime("^\\d{7}(\\.\\d{1,6})?$");
        QVERIFY2(serverDateTime.match(piece(line, 10)).hasMatch(), qPrintable(line));
        QVERIFY2(serverDateTime.match(piece(line, 4)).hasMatch(), qPrintable(line));
    }

    // The command works on the database file while the server is using it, and the open session
    // must see the change at its next call, without signing on again. Exit code 0 means done, 1 an
    // unknown user or patient, 2 a patient that is not a number.
    void selectCommandChangesTheSelection() {
        // The user may be given by name, in small letters too, or by number as in the next
        // command; both reach the user of the open session.
        QCOMPARE(server.run({"select", "--db", server.databasePath(), "--user", "provider,demo", "--patient",
                             "1005"}),
                 0);
        QCOMPARE(piece(provider.value("QXAM PATIENT", {""}), 1), QStringLiteral("1005"));
        QCOMPARE(server.run({"select", "--db", server.databasePath(), "--user", "101", "--patient", "1001"}),
                 0);
        // Back to 1001, the selection that the test of an empty parameter counts on.
        QCOMPARE(piece(provider.value("QXAM PATIENT", {""}), 1), QStringLiteral("1001"));

        QCOMPARE(server.run({"select", "--db", server.databasePath(), "--user", "NOBODY,AT ALL", "--patient",
                             "1001"}),
                 1);
        // lastOutput belongs to the latest run, so it is read before the next command.
        QVERIFY2(server.lastOutput.contains("there is no user"), qPrintable(server.lastOutput));
        QCOMPARE(server.run({"select", "--db", server.databasePath(), "--user", "101", "--patient", "4242"}),
                 1);
        QVERIFY2(server.lastOutput.contains("there is no patient 4242"), qPrintable(server.lastOutput));
        QCOMPARE(server.run({"select", "--db", server.databasePath(), "--user", "101", "--patient", "x"}), 2);
        // None of the three refused commands may have touched the selection.
        QCOMPARE(piece(provider.value("QXAM PATIENT", {""}), 1), QStringLiteral("1001"));
    }

    // The answer is 1 for a patient who is missing from the file and 0 for one who is enrolled,
    // the reverse of a yes or no to enrollment.
    void patientCheck_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("expected");
        QTest::newRow("enrolled") << "1001"
                                  << "0";
        QTest::newRow("not in the anticoagulation file") << "1003"
                                                         << "1";
    }
    void patientCheck() {
        QFETCH(QString, patient);
        QFETCH(QString, expected);
        QCOMPARE(provider.value("QXAM1 PTCHECK", {patient}), expected);
    }

    void providerAndClinics() {
        QCOMPARE(provider.value("QXAM PROVIDER"), QStringLiteral("101^PROVIDER,DEMO^DP"));
        // The first line is the number of clinics. The part after each name, such as "1;500", is
        // the same key that the patient line carries in piece 8 and that the clinic parameters are
        // asked by.
        QCOMPARE(call("QXAMSET GETCLINS"),
                 QStringList({"2", "ANTICOAGULATION MAIN^1;500", "ANTICOAGULATION NORTH^2;500A"}));
    }

    // Each row gives a clinic key and an encounter date, then the parts of the answer that depend
    // on them.
    void clinicParameters_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("encounter");
        QTest::addColumn<QString>("clinicName");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("icd10");
        QTest::addColumn<QString>("line3");
        QTest::newRow("main clinic")
            << "1;500"
            << "3240315.0930"
            << "ANTICOAGULATION MAIN"
            << "Demo Provider, PharmD^Anticoagulation Clinic^Lakeside Anticoagulation "
               "Clinic^207-555-0140|207-555-0141^Dear Patient,^5^0^1-800-555-0199"
            << "1"
            << "^";
        // Differs from the main clinic in more than names: pieces 6 and 7 of its second line are
        // 2.5 and 1 instead of 5 and 0, and its last line holds a code and its text where the main
        // clinic has only the caret.
        QTest::newRow("north clinic, appointment times, automatic indication")
            << "2;500A"
            << "3240315.0930"
            << "ANTICOAGULATION NORTH"
            << "Demo Provider, PharmD^Anticoagulation Clinic^North County Anticoagulation "
               "Clinic^207-555-0150|207-555-0151^Dear Patient,^2.5^1^1-800-555-0199"
            << "1"
            << "Z79.01^Long term (current) use of anticoagulants";
        // With neither key nor encounter, the answer equals that for the main clinic with an
        // ICD-10 encounter.
        QTest::newRow("no clinic chosen yet: the first clinic set up")
            << ""
            << ""
            << "ANTICOAGULATION MAIN"
            << "Demo Provider, PharmD^Anticoagulation Clinic^Lakeside Anticoagulation "
               "Clinic^207-555-0140|207-555-0141^Dear Patient,^5^0^1-800-555-0199"
            << "1"
            << "^";
        // Same clinic as in the first row but an earlier encounter, so only the ICD-10 flag
        // changes, from 1 to 0.
        QTest::newRow("an encounter before ICD-10")
            << "1;500"
            << "3150930"
            << "ANTICOAGULATION MAIN"
            << "Demo Provider, PharmD^Anticoagulation Clinic^Lakeside "
               "Anticoagulation Clinic^207-555-0140|207-555-0141^Dear "
               "Patient,^5^0^1-800-555-0199"
            << "0"
            << "^";
    }
    void clinicParameters() {
        QFETCH(QString, key);
        QFETCH(QString, encounter);
        QFETCH(QString, clinicName);
        QFETCH(QString, line1);
        QFETCH(QString, icd10);
        QFETCH(QString, line3);
        const QStringList lines = call("QXAMSET GET", {key, encounter});
        // Checked first, since the lines are then read by index.
        QCOMPARE(lines.size(), 4);
        // 17 carets make 18 pieces. Counting them catches an answer cut short at the end, which
        // would otherwise look like empty pieces.
        QCOMPARE(lines[0].count(u'^'), 17);
        QCOMPARE(piece(lines[0], 1), clinicName);
        QCOMPARE(piece(lines[0], 5), QStringLiteral("ANTICOAGULATION INTERIM NOTE"));
        QCOMPARE(piece(lines[0], 13), QStringLiteral("1"));
        QCOMPARE(lines[1], line1);
        QCOMPARE(piece(lines[2], 2), QStringLiteral("4821|4822"));
        QCOMPARE(piece(lines[2], 11), icd10);
        QCOMPARE(lines[3], line3);
    }

    // The same indication comes first in both rows; the encounter date decides which code set its
    // code is from.
    void indications_data() {
        QTest::addColumn<QString>("encounter");
        QTest::addColumn<QString>("first");
        QTest::newRow("ICD-10 encounter") << "3240315.0930"
                                          << "Atrial fibrillation^I48.91";
        QTest::newRow("ICD-9 encounter") << "3140315"
                                         << "Atrial fibrillation^427.31";
    }
    void indications() {
        QFETCH(QString, encounter);
        QFETCH(QString, first);
        const QStringList lines = call("QXAMSET INDICS", {encounter});
        QCOMPARE(lines.value(0), first);
        // Both code sets must give the same nine indications, each with a name and a code.
        QCOMPARE(lines.size(), 9);
        for (const QString &line : lines)
            QVERIFY2(!piece(line, 1).isEmpty() && !piece(line, 2).isEmpty(), qPrintable(line));
    }

    // Lines are indexed from 0 but pieces from 1, so the main line of the answer is [3]. Two
    // patients are compared: Brennan, with nothing pending, and Okafor, who has an appointment
    // time and an unfinished entry.
    void profile() {
        const QStringList brennan = call("QXAM1 ACDATA", {"1001", ""});
        QCOMPARE(brennan.size(), 6);
        QCOMPARE(brennan[2], QStringLiteral("2^Thomas Brennan (husband)^Claire Brennan-Ortiz (daughter)"));
        const QString line = brennan[3];
        // 20 carets make 21 pieces; the last of them is read from Okafor's line below.
        QCOMPARE(line.count(u'^'), 20);
        QCOMPARE(piece(line, 2), QStringLiteral("2.0-3.0"));
        QCOMPARE(piece(line, 3), QStringLiteral("Atrial fibrillation=I48.91"));
        QCOMPARE(piece(line, 4), today());
        QCOMPARE(piece(line, 6), QStringLiteral("Indefinite"));
        QCOMPARE(piece(line, 8), QStringLiteral("Y"));
        QCOMPARE(piece(line, 10), QStringLiteral("0"));
        QCOMPARE(piece(line, 11), QStringLiteral("2"));
        QCOMPARE(piece(line, 13), QString());
        QCOMPARE(piece(line, 18), today()); // the reminder is due
        // The chart lock: 0 as long as no other session holds this chart.
        QCOMPARE(piece(line, 19), QStringLiteral("0"));
        QCOMPARE(brennan[4], QStringLiteral("2^Ask about the dental extraction planned for next month;^may "
                                            "need a bridging plan."));
        // A lone 0 when there is no text to show; Okafor's line has a 1 here, followed by two
        // pieces of text.
        QCOMPARE(brennan[5], QStringLiteral("0"));

        const QStringList okafor = call("QXAM1 ACDATA", {"1002", ""});
        // His clinic is the one set up with appointment times, so the return date carries the hour
        // after an @. Brennan's is the date alone.
        QCOMPARE(piece(okafor[3], 4), today() + "@9:30 AM");
        QCOMPARE(piece(okafor[3], 10), QStringLiteral("1"));
        // Marks the unfinished entry that his flowsheet ends with; the piece is empty for Brennan.
        QCOMPARE(piece(okafor[3], 13), QStringLiteral("TEMPSAVE"));
        QCOMPARE(piece(okafor[3], 21), QStringLiteral("35"));
        QCOMPARE(okafor[5],
                 QStringLiteral("1^Enoxaparin 1 mg/kg twice daily per cardiology.^Cardiology: Dr. Ames, "
                                "ext 4410."));
    }

    void flowsheetOfAYear() {
        // Going through entries() also checks that the counts in the headers agree with the lines
        // that follow.
        const QList<Entry> flow = entries(call("QXAM1 FLOWTT", {"1001"}));
        QVERIFY(flow.size() >= 15);
        QDate previous;
        QSet<QString> strengths, locations;
        bool complication = false, missed = false;
        for (const Entry &e : flow) {
            const auto date = WorkstationFormats::parseShortDate(piece(e.header, 1).section(u'|', 1));
            QVERIFY2(date && *date >= QDate::currentDate().addYears(-1), qPrintable(e.header));
            // Two entries may share a date, so equal dates pass. The first entry has nothing
            // before it to be compared with.
            QVERIFY2(!previous.isValid() || *date >= previous, "entries come in order of INR date");
            previous = *date;
            // split() keeps empty fields, so seven places must be there even when some are blank.
            QCOMPARE(piece(e.header, 7).split(u'|').size(), 7);
            QCOMPARE(piece(e.header, 12), QStringLiteral("2.0-3.0"));
            QVERIFY(e.comments.last().contains(QRegularExpression("^(Next draw|Missed Appt; return): ")));
            // Strengths and locations are gathered over the whole year and compared as sets
            // afterwards: each expected value must occur at least once, and no other may.
            strengths << piece(e.header, 5);
            locations << piece(e.header, 4).section(u'|', 0, 0);
            complication |= e.complications.contains("Minor Bleed");
            // A missed visit needs both signs in one entry, the 3 in piece 13 and no INR in piece
            // 3.
            missed |= piece(e.header, 13) == "3" && piece(e.header, 3).isEmpty();
        }
        QCOMPARE(strengths, QSet<QString>({"2.5", "5"}));
        QCOMPARE(locations, QSet<QString>({"QZMC", "ST. BRIGID COMMUNITY LAB"}));
        QVERIFY(complication);
        QVERIFY(missed);
        // The newest entry's next draw is today, matching the return date in the profile, and it
        // ends in the initials that the provider call gives for this user.
        QCOMPARE(flow.last().comments.last(), "Next draw: " + today() + " -DP");
    }

    void temporarilySavedEntryIsTheNewest() {
        const QList<Entry> flow = entries(call("QXAM1 FLOWTT", {"1002"}));
        QVERIFY(!flow.isEmpty());
        const Entry &saved = flow.last();
        // Piece 2 is the entry's number. The saved entry is compared with itself too, hence "not
        // above" instead of "below".
        for (const Entry &e : flow)
            QVERIFY(piece(e.header, 2).toInt() <= piece(saved.header, 2).toInt());
        // Three comments and no complications, so the last comment checked below is the third.
        QCOMPARE(piece(saved.header, 1), "3,0|" + today());
        QCOMPARE(piece(saved.header, 3), QStringLiteral("3.1"));
        QCOMPARE(piece(saved.header, 4), QStringLiteral("HARBORVIEW URGENT CARE|207-555-0172|207-555-0173"));
        QCOMPARE(piece(saved.header, 8), QStringLiteral("Phone"));
        QCOMPARE(piece(saved.header, 14), "41.5|" + today() + "|HARBORVIEW URGENT CARE");
        // The percent in goal test knows the unfinished entry by the start of this comment.
        QCOMPARE(saved.comments.last(), QStringLiteral("ENTRY IN PROGRESS - tp"));
    }

    void laboratoryResults() {
        const QStringList inrs = call("QXAM INR", {"1001"});
        QVERIFY(inrs.size() > 10);
        QCOMPARE(piece(inrs[0], 1), QStringLiteral("2.4"));
        QCOMPARE(piece(inrs[0], 3), today());
        // The number has the time of day as its fraction; only the whole days are compared.
        QCOMPARE(piece(inrs[0], 4).section(u'.', 0, 0), dayNumber(QDate::currentDate()));
        // The order is strict: two results on one day must still differ in their time.
        for (qsizetype i = 1; i < inrs.size(); ++i)
            QVERIFY2(piece(inrs[i], 4).toDouble() < piece(inrs[i - 1], 4).toDouble(), "newest first");
        const QStringList holloway = call("QXAM INR", {"1005"});
        // A result above the range that can be measured stays text with its sign, so piece 1 can't
        // always be read as a number.
        QVERIFY(!holloway.filter(QRegularExpression("^>8\\.0\\^")).isEmpty());

        QCOMPARE(piece(provider.value("QXAM HCT", {"1001"}), 3), QStringLiteral("HCT"));
        // The same call answers with the hemoglobin for this patient; piece 3 tells which of the
        // two tests the value is from.
        const QString delacroix = provider.value("QXAM HCT", {"1004"});
        QCOMPARE(piece(delacroix, 1), QStringLiteral("11.9"));
        QCOMPARE(piece(delacroix, 2), WorkstationFormats::shortDate(QDate::currentDate().addDays(-20)));
        QCOMPARE(piece(delacroix, 3), QStringLiteral("HGB"));
    }

    // The parameter is a run of value and date pairs. Of the five sent, the blank one and the "x"
    // without a date are dropped and the repeated 2.6 is kept once. The two left come back newest
    // first, each with its day number put between value and date.
    void outsideInrs() {
        const QDate d = QDate::currentDate();
        const QString older = WorkstationFormats::shortDate(d.addDays(-40));
        const QString newer = WorkstationFormats::shortDate(d.addDays(-10));
        const QStringList lines =
            call("QXAM1 OUTINR", {"^^2.6^" + older + "^3.4^" + newer + "^2.6^" + older + "^x^"});
        QCOMPARE(lines, QStringList({"3.4^" + dayNumber(d.addDays(-10)) + "^" + newer,
                                     "2.6^" + dayNumber(d.addDays(-40)) + "^" + older}));
        // Nothing but a blank pair gives no lines at all, not one empty line.
        QCOMPARE(call("QXAM1 OUTINR", {"^"}), QStringList());
    }

    void percentInGoalAndShowRate() {
        // The complex patient's stable figure leaves out the visits since he became complex.
        const QString all = provider.value("QXAM1 PCGOAL", {"1002", ""});
        const QString stable = provider.value("QXAM1 PCGOAL", {"1002", "1"});
        // Piece 2 is the number of INRs counted. The stable figure must have some, but fewer than
        // the full one.
        QVERIFY2(piece(stable, 2).toInt() > 0 && piece(stable, 2).toInt() < piece(all, 2).toInt(),
                 qPrintable(all + " " + stable));
        const QList<Entry> okafor = entries(call("QXAM1 FLOWTT", {"1002"}));
        // Counts the visits with an INR from the flowsheet, as a second way to the same number.
        // The unfinished entry has an INR of 3.1, so it would be counted if its comment did not
        // rule it out.
        const int inrs = int(std::count_if(okafor.cbegin(), okafor.cend(), [](const Entry &e) {
            return !piece(e.header, 3).isEmpty() && !e.comments.last().startsWith("ENTRY IN PROGRESS");
        }));
        QCOMPARE(piece(all, 2).toInt(), inrs);

        // One missed appointment among Margaret Brennan's visits.
        const QList<Entry> flow = entries(call("QXAM1 FLOWTT", {"1001"}));
        const int visits = int(flow.size());
        // Worked out from the flowsheet's length, which may change with the date: 20 visits with
        // one missed give 19 of 20, so "95^20".
        QCOMPARE(provider.value("QXAM2 SHOWRATE", {"1001"}),
                 QStringLiteral("%1^%2").arg(qRound(100.0 * (visits - 1) / visits)).arg(visits));
        // Without visits there is no rate to work out: the percent is empty, not 0, and the count
        // is 0.
        QCOMPARE(provider.value("QXAM2 SHOWRATE", {"1003"}), QStringLiteral("^0"));
    }

    // Blank pieces keep their place: 1001 has no third address line, yet the town is still piece
    // 4, and 1004 has no second phone, yet the caret stays. Piece 7 is the bad-address flag.
    void addressAndPhones_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("phones");
        QTest::newRow("permanent address") << "1001"
                                           << "48 Juniper Lane^Apt 2^^Lakeside^ME^04999^0^.111"
                                           << "207-555-0111^207-555-0112";
        QTest::newRow("bad-address flag and a temporary address")
            << "1004"
            << "c/o Marie Delacroix^221 Elm Court^Unit 4B^Lakeside^ME^04999^1^.121"
            << "207-555-0141^";
    }
    void addressAndPhones() {
        QFETCH(QString, patient);
        QFETCH(QString, address);
        QFETCH(QString, phones);
        QCOMPARE(provider.value("QXAM3 PTADR", {patient}), address);
        QCOMPARE(provider.value("QXAM3 PTFONE", {patient}), phones);
    }

    // open() reports failure for this user, but the call is made all the same, so the refusal
    // comes from the server itself.
    void onlyInsideTheAnticoagulationContext() {
        ServerSession clerk;
        QVERIFY(!clerk.open(server.port(), "DEMOCLERK1", "NOCONTEXT#1"));
        try {
            clerk.call("QXAM PATIENT", {"1001"});
            QFAIL("a session without the context read a patient");
        } catch (const EBrokerError &e) {
            // The wording is checked because a lost connection could raise the same kind of error
            // and must not pass for a refusal.
            QVERIFY2(e.Message.contains("needs an application context"), qPrintable(e.Message));
        }
    }
};

QTEST_MAIN(TestPatientServerStartup)
#include "tst_patientsrv_startup.moc"
