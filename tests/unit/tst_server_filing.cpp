// The filing model seen through the dispatcher: a filing procedure's writes to several tables are
// kept together or not at all, a reading procedure cannot write, a filing for a patient needs the
// chart lock, and list parameters reach a handler whole and in order. The procedures here exist
// only in this test.
#include "tst_server_harness.h"

#include "handlers/PatientProcedures.h"
#include "store/LabResultStore.h"
#include "store/Patients.h"

#include <stdexcept>

namespace {

const qint64 patient = 1005;

// Writes a laboratory result and the user's selected patient (two tables), then ends as its
// parameter says.
RpcAnswer fileTwoTables(RpcCall &call) {
    LabResults(call.store()).add(patient, {"INR", "9.9", call.now()});
    Patients(call.store()).select(call.session.duz, patient);
    const QString ending = call.text(0);
    if (ending == "refuse")
        return RpcAnswer::notFiled("the test refuses");
    if (ending == "error")
        return RpcAnswer::error(RpcFault::BadParameter, "the test fails");
    if (ending == "throw")
        throw std::runtime_error("the test throws");
    if (ending == "store") {
        PatientRecord again;
        again.ien = patient; // already there: the store refuses it
        Patients(call.store()).add(again);
    }
    return RpcAnswer::filed();
}

// Files for the patient given only while this session holds the chart.
RpcAnswer fileForLockedChart(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::error(RpcFault::BadParameter, "not a patient");
    if (const auto refusal = PatientCalls::chartLockRefusal(call, *ien))
        return *refusal;
    LabResults(call.store()).add(*ien, {"INR", "9.9", call.now()});
    return RpcAnswer::filed();
}

// One line per entry of parameter 0, then one line for parameter 1's entries (a literal has none)
// and its text.
RpcAnswer echoLists(RpcCall &call) {
    QStringList lines;
    for (const RpcEntry &e : call.list(0))
        lines << e.subscript + u'=' + e.value;
    lines << QStringLiteral("%1 entries, text %2, list text %3")
                 .arg(call.list(1).size())
                 .arg(call.text(1), call.text(0).isEmpty() ? "empty" : call.text(0));
    return RpcAnswer::lines(lines);
}

Wire::Param listParam(Wire::ParamKind kind, const QList<Wire::Entry> &entries) {
    return {kind, {}, entries};
}

} // namespace

class TestServerFiling : public QObject {
    Q_OBJECT
    ServerHarness harness;
    std::unique_ptr<TestClient> client;

    // Rows of the two tables the filing writes to: lab results of the patient at 9.9, and the
    // provider's selection of the patient.
    int writtenRows() {
        Query q = harness.store->db().query(
            "SELECT (SELECT count(*) FROM lab_results WHERE patient_ien = ?1 AND value = '9.9') + "
            "(SELECT count(*) FROM user_selections WHERE duz = 101 AND patient_ien = ?1)");
        q.bind(1, patient);
        return q.next() ? int(q.integer(0)) : -1;
    }

    TestClient &signedOn() {
        client = std::make_unique<TestClient>(harness.server());
        client->connect();
        client->signOn(Demo::providerAccess, Demo::providerVerify);
        client->createContext(AnticoagContext);
        return *client;
    }

private slots:
    void initTestCase() {
        harness.registry.add("ZZTEST FILE TWO", fileTwoTables, {.effect = RpcEffect::Files});
        harness.registry.add("ZZTEST READ BUT WRITE", fileTwoTables);
        harness.registry.add("ZZTEST FILE LOCKED", fileForLockedChart, {.effect = RpcEffect::Files});
        harness.registry.add("ZZTEST LISTS", echoLists);
        harness.makeTemplate();
    }
    void init() {
        harness.start();
        // The demo provider starts with another patient selected, so a kept selection shows.
        QVERIFY(Patients(*harness.store).selected(101) != patient);
    }
    void cleanup() {
        client.reset();
        harness.stop();
    }

    void aFilingIsAllOrNothing_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("serverError");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("rowsKept");
        QTest::newRow("normal answer") << "ZZTEST FILE TWO"
                                       << "ok" << false << "1"
                                       << " ms ok" << 2;
        QTest::newRow("refusal") << "ZZTEST FILE TWO"
                                 << "refuse" << false << "0^the test refuses"
                                 << " ms not filed" << 0;
        QTest::newRow("error answer") << "ZZTEST FILE TWO"
                                      << "error" << true << "the test fails"
                                      << " ms error: bad parameter" << 0;
        QTest::newRow("exception") << "ZZTEST FILE TWO"
                                   << "throw" << true << "The server could not complete ZZTEST FILE TWO."
                                   << " ms error: server failure" << 0;
        QTest::newRow("store failure after both writes")
            << "ZZTEST FILE TWO"
            << "store" << true << "The server could not complete ZZTEST FILE TWO."
            << " ms error: store failure (constraint failed)" << 0;
        QTest::newRow("a reading procedure cannot write")
            << "ZZTEST READ BUT WRITE"
            << "ok" << true << "The server could not complete ZZTEST READ BUT WRITE."
            << " ms error: store failure" << 0;
    }
    void aFilingIsAllOrNothing() {
        QFETCH(QString, procedure);
        QFETCH(QString, ending);
        QFETCH(bool, serverError);
        QFETCH(QString, answer);
        QFETCH(QString, logged);
        QFETCH(int, rowsKept);
        const ClientAnswer got = signedOn().call(procedure, ending);
        QCOMPARE(got.serverError, serverError);
        QCOMPARE(got.data, answer);
        QCOMPARE(writtenRows(), rowsKept);
        const QString line = harness.log.filter(procedure).value(0);
        QVERIFY2(line.endsWith(logged), qPrintable(line));
        // The session goes on, and the store takes the next filing.
        QCOMPARE(client->call("ZZTEST FILE TWO", "ok").data, QStringLiteral("1"));
        QVERIFY(writtenRows() > rowsKept);
    }

    void aFilingNeedsThisSessionsChartLock_data() {
        QTest::addColumn<QString>("lockHolder"); // "this", "other" or "none"
        QTest::addColumn<QString>("answer");
        QTest::newRow("this session holds it") << "this"
                                               << "1";
        QTest::newRow("another session holds it")
            << "other"
            << "0^The chart is now open for PHARMACIST,TWODIV at another workstation; nothing was filed.";
        QTest::newRow("nobody holds it")
            << "none"
            << "0^This workstation no longer holds the lock on the chart; nothing was filed.";
    }
    void aFilingNeedsThisSessionsChartLock() {
        QFETCH(QString, lockHolder);
        QFETCH(QString, answer);
        TestClient &provider = signedOn();
        TestClient pharmacist(harness.server());
        pharmacist.connect();
        pharmacist.signOn(Demo::twoDivAccess, Demo::twoDivVerify);
        pharmacist.createContext(AnticoagContext);
        const QString chart = QString::number(patient);
        if (lockHolder == "this")
            QCOMPARE(provider.call("QXAM1 LOCK", chart + "^101").data, QStringLiteral("1"));
        if (lockHolder == "other")
            QCOMPARE(pharmacist.call("QXAM1 LOCK", chart + "^103").data, QStringLiteral("1"));

        QCOMPARE(provider.call("ZZTEST FILE LOCKED", chart).data, answer);
        Query results = harness.store->db().query(
            "SELECT count(*) FROM lab_results WHERE patient_ien = ?1 AND value = '9.9'");
        QVERIFY(results.bind(1, patient).next());
        QCOMPARE(results.integer(0), answer == "1" ? 1 : 0);
    }

    void aLockReleasedFromUtilitiesStopsTheHoldersFiling() {
        TestClient &provider = signedOn();
        const QString chart = QString::number(patient);
        QCOMPARE(provider.call("QXAM1 LOCK", chart + "^101").data, QStringLiteral("1"));
        TestClient utilities(harness.server());
        utilities.connect();
        utilities.signOn(Demo::twoDivAccess, Demo::twoDivVerify);
        utilities.createContext(AnticoagContext);
        QCOMPARE(utilities.call("QXAM1 UNLOCK", chart).data, QStringLiteral("1"));
        QVERIFY(provider.call("ZZTEST FILE LOCKED", chart).data.startsWith("0^"));
    }

    void listParametersReachTheHandlerInOrder_data() {
        QTest::addColumn<Wire::ParamKind>("kind");
        QTest::newRow("list") << Wire::ParamKind::List;
        QTest::newRow("global") << Wire::ParamKind::Global;
    }
    void listParametersReachTheHandlerInOrder() {
        QFETCH(Wire::ParamKind, kind);
        // In the order sent, not sorted; an entry without a value arrives as the wire's placeholder
        // and reads as empty; "^" and "=" inside values are the handler's to split.
        const QList<Wire::Entry> entries{
            {"2", "second^piece"}, {"10", "tenth"}, {"1", Wire::EmptyEntryValue}, {"\"b\",1", "x=y"}};
        const QStringList lines =
            signedOn().call("ZZTEST LISTS", {listParam(kind, entries), literal("plain")}).lines();
        QCOMPARE(lines, (QStringList{"2=second^piece", "10=tenth", "1=", "\"b\",1=x=y",
                                     "0 entries, text plain, list text empty"}));
    }
};

QTEST_GUILESS_MAIN(TestServerFiling)
#include "tst_server_filing.moc"
