// The encounter of a completed visit on the server: "QXAMX GVXSET" stores what the tool's own
// builder sends, with the service-connection answers, keeps an encounter filed again for the same
// visit, and files nothing for parameters the tool would not send or a chart this session does not
// hold; "QXWGVX SCDIS" and "QXWGVX SCSEL" answer what the tool's reader expects.
#include "tst_server_harness.h"

#include "EncounterFiling.h"
#include "ServiceConnection.h"

namespace {

// FileMan form: the year counted from 1700, then month and day, then the time after the point. 326
// + 1700 gives 2026, so this is December 22, 2026 at 10:15.
const QString visitTime = QStringLiteral("3261222.1015");

// A complete filing that the server accepts; the tests change one thing at a time from here. The
// indication code ends in a space on purpose, since the stored code is expected without it. Only
// two questions are answered, SC with yes and CV with no, so that unanswered ones can be told from
// a no.
TEncounterFiling brennanEncounter() {
    TEncounterFiling e;
    e.PatientIEN = QStringLiteral("1001");
    e.ProviderIEN = QStringLiteral("101");
    e.VisitTypeCode = QStringLiteral("99212");
    e.IndicationCode = QStringLiteral("I48.91 ");
    TGVXData answers;
    answers.SCRelated = 1;
    answers.CVRelated = 0;
    e.SCString = answers.GetSCString();
    e.EncounterLocation = QStringLiteral("210");
    e.EncounterDateTime = visitTime;
    e.EncounterType = QStringLiteral("A");
    e.EncounterIndication = QStringLiteral("Atrial fibrillation");
    return e;
}

// Only the secondary diagnosis is set, so the primary code and text are expected to be stored
// empty.
TClinicParameters northParameters() {
    TClinicParameters p;
    p.EncounterCodeParam = QStringLiteral("AC");
    p.AutoSecondaryCode = QStringLiteral("Z79.01");
    p.AutoSecondaryText = QStringLiteral("Long term (current) use of anticoagulants");
    return p;
}

QList<Wire::Param> literals(const QStringList &values) {
    QList<Wire::Param> params;
    for (const QString &v : values)
        params << literal(v);
    return params;
}

// Replaces one finished parameter after the builder has run, so the server sees values the builder
// itself need not produce. The indexes are 0 patient, 1 visit string, 2 location, 3 date and time,
// 4 encounter type.
QStringList withParameter(int index, const QString &value) {
    QStringList params = EncounterFilingParameters(brennanEncounter(), northParameters());
    params[index] = value;
    return params;
}

// The visit string has five parts joined by "|": 0 people, 1 encounter code, 2 visit type, 3
// diagnosis code, 4 the answers. It is split, one part is replaced, and it is joined again, so the
// other four stay as built.
QStringList withVisitPart(int part, const QString &value) {
    QStringList parts = EncounterFilingParameters(brennanEncounter(), northParameters())[1].split(u'|');
    parts[part] = value;
    return withParameter(1, parts.join(u'|'));
}

} // namespace

// Runs each test against a started server, with one signed-on session that already holds the chart
// of patient 1001. Tests that need a competing session sign on a second client themselves.
class TestServerEncounter : public QObject {
    Q_OBJECT
    ServerHarness harness;
    // The session that holds the chart lock; init makes it and cleanup drops it.
    std::unique_ptr<TestClient> client;

    // Each call opens a session of its own, even though the user is the same. Connecting, signing
    // on and creating the context come in this order before any procedure is called.
    std::unique_ptr<TestClient> signedOnClient() {
        auto c = std::make_unique<TestClient>(harness.server());
        c->connect();
        c->signOn(Demo::providerAccess, Demo::providerVerify);
        c->createContext(AnticoagContext);
        return c;
    }
    // The answer is "1" when the encounter was filed, or "0^" and the reason when it was refused.
    QString fileEncounter(TestClient &c, const QStringList &params) {
        return c.call("QXAMX GVXSET", literals(params)).data;
    }
    // The condition goes into the SQL text as it stands; the default "1" is true for every row and
    // so counts the whole table. A query without a row gives -1, which no expected count can
    // match.
    int encounters(const char *where = "1") {
        Query q = harness.store->db().query(
            QStringLiteral("SELECT count(*) FROM encounters WHERE %1").arg(where).toUtf8());
        return q.next() ? int(q.integer(0)) : -1;
    }

private slots:
    void initTestCase() { harness.makeTemplate(); }
    // Qt Test runs this before every data row too, not just once for each test function. The lock
    // is taken here because filing for 1001 depends on this session holding the chart.
    void init() {
        harness.start();
        client = signedOnClient();
        QCOMPARE(client->call("QXAM1 LOCK", "1001^101").data, QString("1"));
    }
    // The client goes first, while the server it is connected to is still running.
    void cleanup() {
        client.reset();
        harness.stop();
    }

    void theEncounterIsStoredWithItsAnswers() {
        TEncounterFiling e = brennanEncounter();
        e.CosignerIEN = QStringLiteral("105");
        QCOMPARE(fileEncounter(*client, EncounterFilingParameters(e, northParameters())), QString("1"));
        Query q = harness.store->db().query(
            "SELECT provider_duz, cosigner_duz, encounter_code, visit_type, diagnosis_code, "
            "quote(sc)||quote(ao)||quote(ir)||quote(ec)||quote(mst)||quote(hnc)||quote(cv)||quote(shad), "
            "location, encounter_datetime, encounter_type, indication_text, primary_code, primary_text, "
            "secondary_code, secondary_text, filed_by FROM encounters WHERE patient_ien = 1001");
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 101);
        QCOMPARE(q.integer(1), 105);
        QCOMPARE(q.text(2), QString("AC"));
        QCOMPARE(q.text(3), QString("99212"));
        QCOMPARE(q.text(4), QString("I48.91"));
        // quote() writes a missing answer as NULL, which keeps it apart from a no. In the order of
        // the query, SC is 1, the five from AO to HNC are NULL, CV is 0 and SHAD is NULL.
        QCOMPARE(q.text(5), QString("1NULLNULLNULLNULLNULL0NULL"));
        QCOMPARE(q.text(6), QString("210"));
        QCOMPARE(q.text(7), visitTime);
        QCOMPARE(q.text(8), QString("A"));
        QCOMPARE(q.text(9), QString("Atrial fibrillation"));
        QCOMPARE(q.text(10), QString());
        QCOMPARE(q.text(11), QString());
        QCOMPARE(q.text(12), QString("Z79.01"));
        QCOMPARE(q.text(13), northParameters().AutoSecondaryText);
        QCOMPARE(q.integer(14), 101);
        // One filing must leave exactly one row for the patient.
        QVERIFY(!q.next());
    }

    // A completion tried again after a refusal sends the encounter again: the visit keeps one
    // encounter that counts, and the earlier one stays, marked replaced.
    void anEncounterFiledAgainReplacesTheEarlierOne() {
        const QStringList params = EncounterFilingParameters(brennanEncounter(), northParameters());
        QCOMPARE(fileEncounter(*client, params), QString("1"));
        // The same patient and visit time with another visit type, so this replaces the 99212
        // encounter instead of adding a second one that counts.
        QCOMPARE(fileEncounter(*client, withVisitPart(2, "99213")), QString("1"));
        QCOMPARE(encounters("replaced_at IS NULL"), 1);
        QCOMPARE(encounters("replaced_at IS NULL AND visit_type = '99213'"), 1);
        QCOMPARE(encounters("replaced_by = 101 AND visit_type = '99212'"), 1);
        TEncounterFiling later = brennanEncounter();
        // Same day but another time, which makes it a different visit: its encounter counts beside
        // the first.
        later.EncounterDateTime = QStringLiteral("3261222.14");
        QCOMPARE(fileEncounter(*client, EncounterFilingParameters(later, northParameters())), QString("1"));
        QCOMPARE(encounters("replaced_at IS NULL"), 2);
    }

    // Each row spoils one parameter of an otherwise good filing, so the reason in the answer can
    // be tied to that parameter.
    void parametersTheToolWouldNotSendFileNothing_data() {
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("reason");
        QTest::newRow("patient not a number") << withParameter(0, "BRENNAN") << "not a patient number";
        QTest::newRow("no such patient") << withParameter(0, "4711") << "no patient 4711";
        QTest::newRow("four visit parts") << withParameter(1, "101|AC|99212|I48.91") << "not 5";
        QTest::newRow("unknown provider") << withVisitPart(0, "999") << "no provider";
        // At most two people fit in this part: the provider alone, or cosigner and provider joined
        // by "~" with the cosigner first. That is why "999~101" below is refused for its cosigner.
        QTest::newRow("three people") << withVisitPart(0, "105~101~101") << "no provider";
        QTest::newRow("unknown cosigner") << withVisitPart(0, "999~101") << "no cosigner";
        QTest::newRow("no visit type") << withVisitPart(2, "") << "no visit type";
        QTest::newRow("visit type of no data") << withVisitPart(2, "0") << "no visit type";
        // A lone space counts as no diagnosis, in line with the trailing space being dropped from
        // a real code.
        QTest::newRow("no diagnosis") << withVisitPart(3, " ") << "no diagnosis";
        // The answers are read by position as well as by name. All eight must be there in the
        // builder's order, each empty, 0 or 1; this row and the next two break one of these rules
        // each.
        QTest::newRow("answers out of order")
            << withVisitPart(4, "^AO~^SC~1^IR~^EC~^MST~^HNC~^CV~0^SHAD~") << "not readable";
        QTest::newRow("answer 2") << withVisitPart(4, "^SC~2^AO~^IR~^EC~^MST~^HNC~^CV~0^SHAD~")
                                  << "not readable";
        QTest::newRow("a question missing")
            << withVisitPart(4, "^SC~1^AO~^IR~^EC~^MST~^HNC~^CV~0") << "not readable";
        QTest::newRow("no location") << withParameter(2, "") << "no location";
        QTest::newRow("date-time") << withParameter(3, "12/22/26") << "not a date and time";
        QTest::newRow("type") << withParameter(4, "O") << "not A or T";
    }
    void parametersTheToolWouldNotSendFileNothing() {
        QFETCH(QStringList, params);
        QFETCH(QString, reason);
        const QString answer = fileEncounter(*client, params);
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(encounters(), 0);
    }

    // Both sessions belong to the same user, so the refusal shows that the lock is tied to the
    // session and not to the person.
    void twoSessionsCannotFileOnOneChart() {
        auto other = signedOnClient();
        const QStringList params = EncounterFilingParameters(brennanEncounter(), northParameters());
        const QString refused = fileEncounter(*other, params);
        QVERIFY2(refused.startsWith("0^") && refused.contains("another workstation"), qPrintable(refused));

        // A new patient's chart goes to the session that files for him first.
        QStringList newPatient = params;
        newPatient[0] = QStringLiteral("1003");
        QCOMPARE(fileEncounter(*other, newPatient), QString("1"));
        // The first filing for 1003 left the chart with the other session, so this one is refused
        // although neither session called LOCK for it.
        const QString second = fileEncounter(*client, newPatient);
        QVERIFY2(second.startsWith("0^") && second.contains("another workstation"), qPrintable(second));
        QCOMPARE(encounters(), 1);
    }

    void theDisabilitiesAreListed_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("rated") << "1001"
                               << QStringList{"Service Connected: 40%",
                                              "Rated Disabilities:", "   Tinnitus (10% SC)",
                                              "   Lumbosacral strain (20% SC)", "   Hypertension (10% SC)"};
        QTest::newRow("none") << "1005"
                              << QStringList{"Service Connected: No", "No rated disabilities are on file."};
    }
    void theDisabilitiesAreListed() {
        QFETCH(QString, patient);
        QFETCH(QStringList, lines);
        QCOMPARE(client->call("QXWGVX SCDIS", patient).lines(), lines);
    }

    // Feeds the server's answer to the tool's own reader, so both sides must agree on the format.
    // An answer is one line of eight pairs joined by ";", and a patient to whom no question
    // applies gets "0^0" in each pair.
    void theQuestionsThatApplyReachTheTool() {
        const ClientAnswer rated =
            client->call("QXWGVX SCSEL", {literal("1001"), literal(visitTime), literal("210")});
        QCOMPARE(rated.lines().size(), 1);
        const TSCConditions c = ParseSCConditions(rated.lines().value(0));
        QVERIFY(c.SCAllow && c.AOAllow && c.MSTAllow && c.CVAllow && c.AskAny);
        QVERIFY(!c.IRAllow && !c.ECAllow && !c.HNCAllow && !c.SHDAllow);
        // A question that applies need not have a default of yes: SC and CV are both asked, but
        // only CV has one.
        QVERIFY(c.CVDflt && !c.SCDflt);

        const ClientAnswer none =
            client->call("QXWGVX SCSEL", {literal("1005"), literal(visitTime), literal("220")});
        QCOMPARE(none.lines(), QStringList{"0^0;0^0;0^0;0^0;0^0;0^0;0^0;0^0"});
        QVERIFY(!ParseSCConditions(none.lines().value(0)).AskAny);
    }

    void serviceConnectionCallsNameAPatientAndAVisit_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("when");
        QTest::newRow("disabilities of no patient") << "QXWGVX SCDIS"
                                                    << "4711" << visitTime;
        QTest::newRow("disabilities of no number") << "QXWGVX SCDIS"
                                                   << "" << visitTime;
        QTest::newRow("questions of no patient") << "QXWGVX SCSEL"
                                                 << "4711" << visitTime;
        QTest::newRow("questions without a visit time") << "QXWGVX SCSEL"
                                                        << "1001"
                                                        << "today";
    }
    // These calls must end in a server error, not in a "0^" refusal as a filing does. Both
    // procedures get the same three parameters, so one body serves all rows.
    void serviceConnectionCallsNameAPatientAndAVisit() {
        QFETCH(QString, procedure);
        QFETCH(QString, patient);
        QFETCH(QString, when);
        QVERIFY(client->call(procedure, {literal(patient), literal(when), literal("210")}).serverError);
    }
};

// Creates a QCoreApplication but no GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestServerEncounter)
#include "tst_server_encounter.moc"
