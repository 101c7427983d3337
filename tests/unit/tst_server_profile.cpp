// Filing the profile on the server: "QXAM1 ADDTOP" stores every piece and memo so that
// "QXAM1 ACDATA" answers it back exactly, keeps the version it replaced, and files nothing when
// it refuses; "QXAM1 TERASE" takes a patient off the clinic's team list; "QXAM APPTMTCH" finds
// the patient's appointment of the day.
#include "tst_server_harness.h"

#include "store/ClinicSchedules.h"
#include "store/ClinicalDates.h"

#include "Clock.h"
#include "WorkstationFormats.h"

namespace {

// Drives a running test server through a client the way the tool does and checks what filing,
// discharge and appointment lookup leave behind. Before each test, init starts the server, signs
// on as user 101 and locks patient 1001's chart, which ADDTOP requires. The filing tests build a
// call with profileLine and filing, send it with addTop, then compare what profile reads back with
// what was sent or with a copy read beforehand. Where an answer alone can't prove the effect, the
// tests look in the store itself, as versions does.
const QString patient = QStringLiteral("1001");
const qint64 mainClinic = 1;
const qint64 northClinic = 2;

// The subscripts "0" to "8" as the tool sends them; line is the profile line.
QList<Wire::Entry> filing(const QString &line, const QStringList &memos = {"", "", "", "", "0", "", "1"}) {
    // Subscript 0 names the patient apart from the line, which repeats the number in its first
    // piece; one refusal below depends on the two disagreeing.
    QList<Wire::Entry> entries{{"0", patient}, {"1", line}};
    // The memos follow from subscript 2, so memos[0] goes out as "2" and memos[6], the clinic, as
    // "8".
    for (int i = 0; i < memos.size(); ++i)
        entries.append({QString::number(i + 2), memos[i]});
    return entries;
}

// Builds all 21 pieces in order. Pieces count from 1 but section() counts from 0, so nextDraw,
// piece 4, is read back with section 3, reminderDate (18) with 17 and noDrawDays (21) with 20.
QString profileLine(const QString &goal, const QString &nextDraw, const QString &complexity = "1",
                    const QString &reminderDate = "", const QString &noDrawDays = "3") {
    return QStringList{patient,    goal,       "Atrial flutter=I48.92",
                       nextDraw,   "01/02/26", "",
                       "90 days",  "Y",        "01/03/26",
                       complexity, "2",        "1",
                       "",         "0",        "",
                       "101",      "",         reminderDate,
                       "0",        "1",        noDrawDays}
        .join(u'^');
}

} // namespace

class TestServerProfile : public QObject {
    Q_OBJECT
    ServerHarness harness;
    // Held by pointer because it needs the server, which exists only after harness.start().
    std::unique_ptr<TestClient> client;

    ClientAnswer addTop(const QList<Wire::Entry> &entries) {
        return client->call("QXAM1 ADDTOP", {{Wire::ParamKind::List, {}, entries}});
    }
    QStringList profile() { return client->call("QXAM1 ACDATA", patient).lines(); }
    // Counts rows in the store directly. A query that gives no row returns -1, which matches
    // neither the 0 nor the 1 the tests expect.
    int versions() {
        Query q = harness.store->db().query("SELECT count(*) FROM profile_versions WHERE patient_ien = 1001");
        return q.next() ? int(q.integer(0)) : -1;
    }

private slots:
    void initTestCase() { harness.makeTemplate(); }
    void init() {
        harness.start();
        client = std::make_unique<TestClient>(harness.server());
        client->connect();
        // The first line of the answer is the user's number; the LOCK call below and the discharge
        // test's removed_by rely on it being 101.
        QCOMPARE(client->signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0), QString("101"));
        QCOMPARE(client->createContext("QXAM ANTICOAGULATION CONTEXT").data, QString("1"));
        // Filing is refused without this lock, so every test starts by holding it.
        QCOMPARE(client->call("QXAM1 LOCK", patient + "^101").data.section(u'^', 0, 0), QString("1"));
    }
    // The client goes first because it was built on the harness's server.
    void cleanup() {
        client.reset();
        harness.stop();
    }

    void aFiledProfileComesBackPieceByPiece() {
        const QStringList before = profile();
        // Dates are reckoned from today, so the test doesn't age.
        const QString draw = WorkstationFormats::shortDate(Clock::today().addDays(14));
        const QString remind = WorkstationFormats::shortDate(Clock::today().addDays(30));
        const QString line = profileLine("2.5-3.0", draw + "@2:30 PM", "1", remind);
        // The memos are subscripts 2 to 8: the empty second one is the risks, and the last moves
        // the patient from clinic 1 to clinic 2.
        QCOMPARE(addTop(filing(line, {"Spanish speaker^Call after 4", "", "Ann^Bob", "See dentist", "1",
                                      "Enoxaparin^from day -3", QString::number(northClinic)}))
                     .data,
                 QString("1"));

        const QStringList after = profile();
        // The leading 2 counts the pieces that follow.
        QCOMPARE(after.value(0), QString("2^Spanish speaker^Call after 4"));
        QCOMPARE(after.value(1), before.value(1)); // risks not sent: kept
        QCOMPARE(after.value(2), QString("2^Ann^Bob"));
        QCOMPARE(after.value(4), QString("1^See dentist"));
        // Here the leading 1 is no count, since two pieces follow it.
        QCOMPARE(after.value(5), QString("1^Enoxaparin^from day -3"));
        // Every piece the tool sends comes back where it was sent; 15 and 17 it leaves empty
        // and 19 is the lock.
        const QString answered = after.value(3);
        // The piece number is appended to both sides so that a mismatch says which piece differs.
        for (int piece : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 21})
            QCOMPARE(answered.section(u'^', piece - 1, piece - 1) + QString(" (piece %1)").arg(piece),
                     line.section(u'^', piece - 1, piece - 1) + QString(" (piece %1)").arg(piece));
        // The clinic isn't in the profile line, so it is read from the eighth piece of the
        // patient's answer, before the semicolon.
        QCOMPARE(client->call("QXAM PATIENT", patient).data.section(u'^', 7, 7).section(u';', 0, 0),
                 QString::number(northClinic));
        // One filing replaced one profile, so one version is kept.
        QCOMPARE(versions(), 1);
    }

    // An empty memo means two things: at subscripts 2 to 4 it leaves the stored text alone, at
    // subscript 5 it removes the reminder.
    void emptyMemosStayAndAnEmptyReminderClears() {
        const QStringList before = profile();
        QVERIFY(!before.value(4).section(u'^', 1, 1).isEmpty()); // the demo patient has a reminder
        // Complexity "0" is valid here, and the empty draw, reminder date and restriction must
        // overwrite what was stored.
        QCOMPARE(addTop(filing(profileLine("2.0-3.0", "", "0", "", ""))).data, QString("1"));
        const QStringList after = profile();
        for (int memo : {0, 1, 2})
            QCOMPARE(after.value(memo), before.value(memo));
        QCOMPARE(after.value(4), QString("0"));
        QCOMPARE(after.value(3).section(u'^', 17, 17), QString()); // no reminder date
        QCOMPARE(after.value(3).section(u'^', 3, 3), QString());   // no next draw
        QCOMPARE(after.value(3).section(u'^', 20, 20), QString()); // no restriction
    }

    void aTwentyFourHourTimeIsStoredAsTheSameTime() {
        const QString draw = WorkstationFormats::shortDate(Clock::today().addDays(7));
        // The trailing blank is deliberate: "14:30 " must still be read as a time and come back as
        // 2:30 PM.
        QCOMPARE(addTop(filing(profileLine("2.0-3.0", draw + "@14:30 "))).data, QString("1"));
        QCOMPARE(profile().value(3).section(u'^', 3, 3), draw + "@2:30 PM");
    }

    // Nothing is filed when the server refuses, whatever part of the call it objects to.
    void refusalsFileNothing_data() {
        QTest::addColumn<QList<Wire::Entry>>("entries");
        QTest::addColumn<QString>("reason");
        // Neither month 13 nor day 45 exists.
        QTest::newRow("next draw not a date") << filing(profileLine("2.0-3.0", "13/45/26")) << "not a date";
        QTest::newRow("next draw time not a time")
            << filing(profileLine("2.0-3.0", "01/05/27@noonish")) << "not a time";
        QTest::newRow("complexity out of range") << filing(profileLine("2.0-3.0", "", "7")) << "complexity";
        // Overwrites the four characters of "1001" at the start of the line, while subscript 0
        // still says 1001.
        QTest::newRow("line of another patient")
            << filing(profileLine("2.0-3.0", "").replace(0, 4, "1002")) << "not for patient";
        QTest::newRow("no such clinic")
            << filing(profileLine("2.0-3.0", ""), {"", "", "", "", "0", "", "99"}) << "No clinic 99";
    }
    void refusalsFileNothing() {
        QFETCH(QList<Wire::Entry>, entries);
        QFETCH(QString, reason);
        const QStringList before = profile();
        // The reason is checked as well as the leading 0, so a row can't pass by being refused for
        // something else.
        const QString answer = addTop(entries).data;
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(profile(), before);
        QCOMPARE(versions(), 0);
    }

    void aChartThisSessionDoesNotHoldIsNotFiled() {
        client->call("QXAM1 UNLOCK", patient);
        // Read after the unlock, because piece 19 of the profile shows the lock and would differ
        // from a copy taken before it.
        const QStringList before = profile();
        const QString answer = addTop(filing(profileLine("1.5-2.5", ""))).data;
        QVERIFY2(answer.startsWith("0^"), qPrintable(answer));
        QCOMPARE(profile(), before);
    }

    void dischargeTakesThePatientOffTheTeamList() {
        ClinicSchedules schedules(*harness.store);
        QVERIFY(schedules.onTeamList(mainClinic, 1001));
        QCOMPARE(client->call("QXAM1 TERASE", {literal(patient), literal("ANTICOAGULATION MAIN")}).data,
                 QString("1"));
        QVERIFY(!schedules.onTeamList(mainClinic, 1001));
        // Leaving the list keeps the row and marks it with the user who removed the patient, here
        // the signed-on 101.
        Query q = harness.store->db().query(
            "SELECT removed_by FROM team_list_members WHERE clinic_ien = 1 AND patient_ien = 1001");
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 101);

        const QString none =
            client->call("QXAM1 TERASE", {literal(patient), literal("ANTICOAGULATION SOUTH")}).data;
        QCOMPARE(none, QString("0^No team list is set up for clinic ANTICOAGULATION SOUTH."));
    }

    void theEncounterIsTheAppointmentOfTheDayOrNow() {
        const QDate today = Clock::today();
        QCOMPARE(client->call("QXAM APPTMTCH", {literal(patient), literal("1;500")}).data,
                 ClinicalDates::serverDateTime(QDateTime(today, QTime(10, 30))));
        // No appointment matches this key, so the answer is the current time; only its first seven
        // characters, the date, can be compared, as the time moves on.
        const QString now = client->call("QXAM APPTMTCH", {literal(patient), literal("2;500A")}).data;
        QCOMPARE(now.left(7), ClinicalDates::serverDate(today));
    }
};

// The tests need no GUI application. The .moc file included below holds the meta-object code for
// the Q_OBJECT class declared in this source.
QTEST_GUILESS_MAIN(TestServerProfile)
#include "tst_server_profile.moc"
