// The clinic workload the server works out: which last visits count within goal, which next
// draws fall in the coming days, who counts as lost to follow-up; and the three queries on the
// demo clinics, where a discharged patient and a temporarily saved entry must be counted right.
#include "handlers/WorkloadFigures.h"
#include "tst_server_harness.h"

#include "WorkstationFormats.h"

namespace {

// A fixed Tuesday, so the weekdays spelled out in clinicLoad hold whenever the tests run. The demo
// clinic tests ask the running server and do not use it.
const QDate Today(2026, 12, 22);

// All patients share one number, so the expected lines differ just in the surname's initial before
// 1234. The last activity follows the visit; a test that needs the two apart sets lastActivity
// itself.
RosterPatient patient(const QString &name, std::optional<RosterVisit> visit,
                      const QString &goal = "2.0-3.0") {
    RosterPatient p;
    p.name = name;
    p.ssn = "666001234";
    p.goal = goal;
    p.lastVisit = visit;
    p.lastActivity = visit ? std::optional(visit->date) : std::nullopt;
    return p;
}

// An empty goal means the visit recorded none, and the patient's current goal is then the one to
// judge by.
RosterVisit visit(int daysAgo, const QString &inr, const QString &goal = "") {
    return {Today.addDays(-daysAgo), inr, goal};
}

RosterPatient booked(const QString &name, int inDays) {
    RosterPatient p = patient(name, std::nullopt);
    p.nextDraw = Today.addDays(inDays);
    return p;
}

// Expected dates go through the workstation's own formatter, so a row states a day and not how a
// date is written.
QString date(int daysFromToday) {
    return WorkstationFormats::shortDate(Today.addDays(daysFromToday));
}

} // namespace

// Lets a whole patient list travel as a test column, which addColumn and QFETCH below rely on.
Q_DECLARE_METATYPE(QList<RosterPatient>)

class TestServerWorkload : public QObject {
    Q_OBJECT
    ServerHarness harness;

    // A signed-on provider's workstation in the anticoagulation context.
    std::unique_ptr<TestClient> provider() {
        // The server has to be started before the client is built on it. Each call starts it
        // again, so every row of refusedQuestions signs on afresh.
        harness.start();
        auto client = std::make_unique<TestClient>(harness.server());
        client->connect();
        client->signOn(Demo::providerAccess, Demo::providerVerify);
        // QVERIFY cannot be used in a function that returns a value. qFail records the failure but
        // does not leave the function, so the client is still handed back.
        if (client->createContext("QXAM ANTICOAGULATION CONTEXT").data != "1")
            QTest::qFail("no context", __FILE__, __LINE__);
        return client;
    }

private slots:
    void initTestCase() { harness.makeTemplate(); }

    // The first expected line is the percentage; after it comes one line for each counted patient
    // who is not within goal, with the reason.
    void percentInGoal_data() {
        QTest::addColumn<QList<RosterPatient>>("patients");
        QTest::addColumn<QStringList>("lines");
        const QString a = "ADAMS,ANN                      A1234  ";
        // 31 days ago lies a day before the period and the other patient has no visit, so nobody
        // is counted. The answer is then one empty line, not "0".
        QTest::newRow("no visit in the days asked")
            << QList<RosterPatient>{patient("ADAMS,ANN", visit(31, "4.0")), patient("BELL,BO", std::nullopt)}
            << QStringList{""};
        QTest::newRow("the first day of the period counts, bounds are within goal")
            << QList<RosterPatient>{patient("ADAMS,ANN", visit(30, "2.0")),
                                    patient("BELL,BO", visit(0, "3.0"))}
            << QStringList{"100"};
        // The same 3.2 is within the visit's own 2.5-3.5 but above the current 2.0-3.0, so one of
        // two counts: 50.
        QTest::newRow("the visit's own goal before the current one")
            << QList<RosterPatient>{patient("ADAMS,ANN", visit(3, "3.2", "2.5-3.5")),
                                    patient("BELL,BO", visit(3, "3.2"))}
            << QStringList{"50", "BELL,BO                        B1234  " + date(-3) +
                                     "  INR 3.2 above goal 2.0-3.0"};
        // A visit without an INR or without a goal still counts in the total, as not within goal.
        // Just 2.4 is within: 1 of 5 gives 20. The signs in ">8.0" and "<1.0" must not stop the
        // value being compared.
        QTest::newRow("reported forms, a missed visit, no goal")
            << QList<RosterPatient>{patient("ADAMS,ANN", visit(1, ">8.0")), patient("BELL,BO", visit(2, "")),
                                    patient("CRUZ,CY", visit(2, "<1.0")),
                                    patient("DIAZ,DI", visit(2, "2.2", ""), ""),
                                    patient("EBB,EL", visit(2, "2.4"))}
            << QStringList{
                   "20", a + date(-1) + "  INR >8.0 above goal 2.0-3.0",
                   "BELL,BO                        B1234  " + date(-2) + "  no INR",
                   "CRUZ,CY                        C1234  " + date(-2) + "  INR <1.0 below goal 2.0-3.0",
                   "DIAZ,DI                        D1234  " + date(-2) + "  INR 2.2, no goal on file"};
        // Two of three is 66.7 percent, which must come out as 67 and not be cut to 66.
        QTest::newRow("rounded to a whole percent")
            << QList<RosterPatient>{patient("ADAMS,ANN", visit(1, "2.5")),
                                    patient("BELL,BO", visit(1, "2.5")), patient("CRUZ,CY", visit(1, "1.5"))}
            << QStringList{"67", "CRUZ,CY                        C1234  " + date(-1) +
                                     "  INR 1.5 below goal 2.0-3.0"};
    }
    void percentInGoal() {
        QFETCH(QList<RosterPatient>, patients);
        QFETCH(QStringList, lines);
        QCOMPARE(ClinicWorkload::percentInGoal(patients, Today.addDays(-30)), lines);
    }

    void clinicLoad() {
        // The 45 days include today, so they run from day 0 to day 44: D is in, E on day 45 is
        // out, and so are yesterday's A and G without a draw. B and C share a line with the count
        // 2, and F's day 3 comes before D's day 44 although F is given later.
        const QList<RosterPatient> patients{booked("A", -1),           booked("B", 0),  booked("C", 0),
                                            booked("D", 44),           booked("E", 45), booked("F", 3),
                                            patient("G", std::nullopt)};
        QCOMPARE(ClinicWorkload::clinicLoad(patients, Today, 45),
                 (QStringList{date(0) + "  Tue     2", date(3) + "  Fri     1", date(44) + "  Thu     1"}));
        // An empty clinic gives no lines at all, unlike percentInGoal with its one empty line.
        QCOMPARE(ClinicWorkload::clinicLoad({}, Today, 45), QStringList{});
    }

    void lostToFollowUp() {
        RosterPatient neverSeen = patient("CRUZ,CY", std::nullopt);
        // Without a number only the surname's initial is left in the identifying column: "C"
        // instead of "C1234".
        neverSeen.ssn = "";
        RosterPatient savedToday = patient("DIAZ,DI", visit(90, "2.5"));
        // The visit is 90 days old but the activity is today's, so this patient is missing from
        // the answer only if activity, not the visit, decides.
        savedToday.lastActivity = Today;
        const QList<RosterPatient> patients{patient("ADAMS,ANN", visit(60, "2.5")),
                                            patient("BELL,BO", visit(61, "2.5")), neverSeen, savedToday};
        // An entry on the cut-off day itself, 60 days ago, is still in time; 61 days ago is lost.
        // A patient with no entry is lost too and gets a wording of its own.
        QCOMPARE(ClinicWorkload::lostToFollowUp(patients, Today.addDays(-60)),
                 (QStringList{"BELL,BO                        B1234  last entry " + date(-61),
                              "CRUZ,CY                        C  no flowsheet entry"}));
    }

    // The demo's main clinic: a discharged patient is in none of the answers, the others where
    // their last visit puts them.
    void demoClinics() {
        auto client = provider();
        const QStringList percent =
            client->call("QXAM2 ALLGOAL", QList<Wire::Param>{literal("30"), literal("1")}).lines();
        // A missing or empty percentage would mean that no visit was counted, and the checks for
        // absent names below would then pass without proving anything.
        QVERIFY(!percent.value(0).isEmpty());
        const QString notAtGoal = percent.mid(1).join(u'\n');
        for (const char *name : {"PRZYBYLSKI,WALTER", "ABERNATHY,LOUISE", "MCALLISTER,DOUGLAS"})
            QVERIFY2(notAtGoal.contains(QString::fromLatin1(name)), name);
        for (const char *name : {"FERREIRA,ANA", "TAKAHASHI,KENJI", "VANCE,ELEANOR"})
            QVERIFY2(!notAtGoal.contains(QString::fromLatin1(name)), name);

        const QString lost =
            client->call("QXAM2 NOACT", QList<Wire::Param>{literal("60"), literal("1")}).lines().join(u'\n');
        QVERIFY2(lost.contains("TAKAHASHI,KENJI"), qPrintable(lost));
        QVERIFY2(!lost.contains("VANCE,ELEANOR"), qPrintable(lost));
        QVERIFY2(!lost.contains("OYELARAN,FEMI"), qPrintable(lost)); // the north clinic's

        // Samuel Okafor's only entry of today is saved part way: activity, but not a visit.
        const QStringList northLost =
            client->call("QXAM2 NOACT", QList<Wire::Param>{literal("1"), literal("2")}).lines();
        QVERIFY(!northLost.join(u'\n').contains("OKAFOR,SAMUEL"));
        QVERIFY(northLost.join(u'\n').contains("OYELARAN,FEMI"));

        const QStringList load = client->call("QXAM2 PTAPPT", "1").lines();
        // Walter Przybylski and Douglas McAllister are booked for the same day.
        bool twoOnOneDay = false;
        // The count is the last field of a load line, as in "Tue     2". The lines carry no names,
        // so the booking shared by the two patients shows just as a day with at least two.
        for (const QString &line : load)
            twoOnOneDay |= line.section(u' ', -1).toInt() >= 2;
        QVERIFY2(twoOnOneDay, qPrintable(load.join(u'\n')));
    }

    // Each row spoils one parameter and keeps the other valid, so the message can come from one
    // check alone. 1000 is the first number past the upper bound, and "1;500" must be refused
    // although it begins with an existing clinic's number.
    void refusedQuestions_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("error");
        QTest::newRow("days not a number")
            << "QXAM2 ALLGOAL" << QStringList{"thirty", "1"}
            << "The number of days must be a whole number from 1 to 999, not \"thirty\".";
        QTest::newRow("no days") << "QXAM2 NOACT" << QStringList{"", "1"}
                                 << "The number of days must be a whole number from 1 to 999, not \"\".";
        QTest::newRow("too many days")
            << "QXAM2 NOACT" << QStringList{"1000", "1"}
            << "The number of days must be a whole number from 1 to 999, not \"1000\".";
        QTest::newRow("unknown clinic") << "QXAM2 PTAPPT" << QStringList{"77"} << "There is no clinic 77.";
        QTest::newRow("a whole clinic key") << "QXAM2 ALLGOAL" << QStringList{"30", "1;500"}
                                            << "The call names no clinic by its number (1;500).";
    }
    void refusedQuestions() {
        QFETCH(QString, procedure);
        QFETCH(QStringList, params);
        QFETCH(QString, error);
        auto client = provider();
        QList<Wire::Param> sent;
        for (const QString &p : params)
            sent << literal(p);
        const ClientAnswer answer = client->call(procedure, sent);
        // The refusal arrives as a server error whose data is the message itself, compared word
        // for word because the text quotes the value that was sent.
        QVERIFY(answer.serverError);
        QCOMPARE(answer.data, error);
    }
};

QTEST_GUILESS_MAIN(TestServerWorkload)
#include "tst_server_workload.moc"
