// The server's log holds nothing a client sent: every registered procedure gets distinctive values
// in every parameter position, as literals and as list entries, from a session before sign-on and
// from one signed on in the context, and no log line may quote any of them.
#include "tst_server_harness.h"

#include "store/AnticoagFile.h"
#include "store/Patients.h"

namespace {

const QString secretText = QStringLiteral("SECRETPARAM77");
const QString secretNumber = QStringLiteral("987654321"); // reads as a patient number no patient has
const int positions = 4;
// A patient of this test only, enrolled, whose number is distinctive too: the log holds no
// patient's number either.
const qint64 testPatient = 7654321;
const QString realPatient = QString::number(testPatient);

// What handlers split or unscramble, so that the values reach them as patients, pieces and codes.
QStringList secretValues() {
    return {secretText,
            secretNumber,
            secretNumber + u'^' + secretText,
            secretText + u'^' + secretNumber,
            ScrambleText(secretText),
            ScrambleText(secretNumber + u';' + secretText)};
}

// The values and parts of them long enough to be recognised in a line cut short.
QStringList forbiddenInLog() {
    QStringList out{secretText, secretText.left(7), secretNumber, secretNumber.left(6), realPatient};
    for (const QString &v : secretValues())
        out << v.mid(1, 8);
    return out;
}

// Parameters with the value at one position as kind, and a real patient in every other one.
QList<Wire::Param> paramsWith(int position, const QString &value, bool asList) {
    QList<Wire::Param> params;
    for (int i = 0; i < positions; ++i) {
        if (i != position)
            params << literal(realPatient);
        else if (asList)
            params << Wire::Param{Wire::ParamKind::List, {}, {{"1", value}, {value, value}}};
        else
            params << literal(value);
    }
    return params;
}

} // namespace

class TestServerLog : public QObject {
    Q_OBJECT
    ServerHarness harness;

private slots:
    void initTestCase() { harness.makeTemplate(); }
    void init() {
        harness.start();
        Transaction transaction(harness.store->db());
        PatientRecord patient;
        patient.ien = testPatient;
        patient.name = "LOGTEST,PATIENT";
        patient.sex = "F";
        patient.birthDate = QDate(1950, 5, 6);
        Patients(*harness.store).add(patient);
        Profile profile;
        profile.patientIen = testPatient;
        AnticoagFile(*harness.store).addProfile(profile);
        transaction.commit();
    }
    void cleanup() { harness.stop(); }

    void noLogLineQuotesWhatAClientSent() {
        const QStringList procedures = harness.registry.names();
        QVERIFY(procedures.contains("QXAM1 LOCK") && procedures.contains("KNS AV CODE"));
        TestClient signedOn(harness.server()), holder(harness.server());
        signedOn.connect();
        signedOn.signOn(Demo::providerAccess, Demo::providerVerify);
        holder.connect();
        holder.signOn(Demo::twoDivAccess, Demo::twoDivVerify);
        holder.createContext(AnticoagContext);
        int calls = 3;
        for (const QString &procedure : procedures)
            for (int position = 0; position < positions; ++position)
                for (const QString &value : secretValues())
                    for (bool asList : {false, true}) {
                        const QList<Wire::Param> params = paramsWith(position, value, asList);
                        TestClient fresh(harness.server());
                        fresh.connect();
                        fresh.call(procedure, params);
                        // A call may have closed the context; each one is made inside it, with the
                        // patient's chart held by another session (so that unlocking it is logged).
                        signedOn.createContext(AnticoagContext);
                        signedOn.call("QXAM1 UNLOCK", realPatient);
                        holder.call("QXAM1 LOCK", realPatient + "^103");
                        signedOn.call(procedure, params);
                        calls += 5;
                    }
        QVERIFY(signedOn.session().session().signedOn());

        // Every call left its line, so the search below looked at what the calls logged.
        QCOMPARE(harness.log.filter(" call ").size(), calls);
        for (const QString &procedure : procedures)
            QVERIFY2(!harness.log.filter(QStringLiteral("\"%1\"").arg(procedure)).isEmpty(),
                     qPrintable(procedure));
        for (const QString &line : std::as_const(harness.log))
            for (const QString &secret : forbiddenInLog())
                QVERIFY2(!line.contains(secret), qPrintable(line));
    }

    void theClientStillGetsTheWholeErrorText() {
        TestClient client(harness.server());
        client.connect();
        client.signOn(Demo::providerAccess, Demo::providerVerify);
        client.createContext(AnticoagContext);
        const ClientAnswer answer = client.call("QXAM1 LOCK", secretText + "^101");
        QVERIFY(answer.serverError);
        QCOMPARE(answer.data, "There is no patient " + secretText + " to lock.");
        QVERIFY2(harness.log.last().endsWith(" ms error: bad parameter"), qPrintable(harness.log.last()));
        client.call("QXAM1 LOCK", secretNumber + "^101");
        QVERIFY2(harness.log.last().endsWith(" ms error: no such record"), qPrintable(harness.log.last()));
    }
};

QTEST_GUILESS_MAIN(TestServerLog)
#include "tst_server_log.moc"
