// The broker signing on to a live anticoag-server through every route the demo users exercise.
#include "Clock.h"
#include "RpcSLogin.h"
#include "ServerProcess.h"
#include "SignOnWindowsDouble.h"
#include "TemporarySettings.h"
#include "Trpcb.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString anticoagContext = "QXAM ANTICOAGULATION CONTEXT";
const QString provider = "DEMOPROV1;PROVIDER#1";
const QString pharmacist = "DEMODIV1;DIVISION#1";
const QString invalidPair = "Not a valid ACCESS CODE/VERIFY CODE pair.";

// The broker's whole error text for a refused sign-on. The login's own reason, such as "Invalid
// Division", follows as a last line after a bare "\n"; without a reason the text ends at
// "completed.".
QString signOnFailure(const QString &errorText) {
    return "Error encountered.\r\nFunction was: Sign-on\r\nError was: Sign-on was not completed." +
           (errorText.isEmpty() ? QString() : "\n" + errorText);
}

} // namespace

// One server runs for the whole class, so its log grows from test to test, while the settings and
// the window double are made anew for each. A test scripts the double, makes a broker with or
// without codes, connects it, and then compares the broker's state with what the double recorded.
class TestBrokerSignOn : public QObject {
    Q_OBJECT
    ServerProcess server;
    std::unique_ptr<TemporarySettings> settings;
    // Shared with the sign-on layer of each broker from makeBroker(), so a test may still change
    // the double after making its broker, up to the moment it connects.
    std::shared_ptr<SignOnWindowsDouble> windows;

    // A broker for the demo server; with codes it signs on silently, without them through the
    // window double.
    std::unique_ptr<TRPCBroker> makeBroker(const QString &codes) {
        auto broker = std::make_unique<TRPCBroker>();
        broker->SetServer("127.0.0.1");
        broker->SetListenerPort(server.port());
        broker->SetAccessVerifyCodes(codes);
        // The layer takes the double that init() made for this test; no connection is made yet.
        broker->SetSignOnLayer(std::make_shared<TSignOnSequence>(windows));
        return broker;
    }
    // The remote procedures the server logged since the given length of its log.
    QStringList callsSince(qsizetype logLength) {
        // The quoted name after the word call is captured, so other log text is skipped.
        static const QRegularExpression call(QStringLiteral("call \"([^\"]+)\""));
        QStringList names;
        for (auto it = call.globalMatch(server.log().mid(logLength)); it.hasNext();)
            names << it.next().captured(1);
        return names;
    }
    // Connects and hands back the error that the sign-on raised, so that a test can compare its
    // code and then look at the broker.
    EBrokerError signOnError(TRPCBroker &broker) {
        try {
            broker.SetConnected(true);
        } catch (const EBrokerError &e) {
            return e;
        }
        // qFail records the failure but does not leave the function, so an error with code 0 is
        // returned, which also differs from the 20004 the tests expect.
        QTest::qFail("the sign-on did not fail", __FILE__, __LINE__);
        return EBrokerError({}, {}, 0, {});
    }

private slots:
    void initTestCase() {
        // A failure in initTestCase() keeps the tests from running, so a missing server program is
        // reported once.
        QVERIFY2(!ServerProcess::program().isEmpty(), "ANTICOAG_SERVER_BIN not set");
        QVERIFY2(server.start(), qPrintable(server.error()));
    }
    void init() {
        settings = std::make_unique<TemporarySettings>();
        windows = std::make_shared<SignOnWindowsDouble>();
    }
    void cleanup() {
        // The timer speed outlives a test, and a failed check leaves the test function early, so
        // it is set back here, where Qt Test comes after failures too.
        Clock::setTimerSpeed(1);
        settings.reset();
    }

    void aCallWhileDisconnectedSignsOnFirst();
    void contexts();
    void keepAlive();
    void aPendingCallSurvivesAFailedSignOn();
    void silentFailures_data();
    void silentFailures();
    void divisions_data();
    void divisions();
    void windowRoute_data();
    void windowRoute();
};

void TestBrokerSignOn::aCallWhileDisconnectedSignsOnFirst() {
    auto broker = makeBroker(provider);
    // Taken before the call, so that the sign-on's own procedures are counted as well.
    const qsizetype logLength = server.log().size();
    broker->SetRemoteProcedure("KNS INTRO MSG");
    // Nothing has set the broker connected: the call itself has to bring the sign-on about and
    // then still run as the procedure named above.
    broker->Call();
    QCOMPARE(broker->Results().value(0), QString("Anticoagulation Management demonstration server."));
    QVERIFY(broker->Connected());
    QCOMPARE(broker->CurrentContext(), QString());
    QCOMPARE(broker->User().DUZ, QString("101"));
    QCOMPARE(broker->User().Name, QString("PROVIDER,DEMO"));
    QCOMPARE(broker->User().Kpid, QString("1000000101"));
    QCOMPARE(broker->LogIn().DUZ, QString("101"));
    QCOMPARE(broker->LogIn().DomainName, QString("DEMO.ANTICOAG.LOCAL"));
    QCOMPARE(broker->IPprotocol, 4);
    QCOMPARE(broker->KeepAliveInterval(), 180 * 450); // the demo site's time-out is 180 seconds
    QVERIFY(windows->divisionWindows.isEmpty());
    // The server is a separate process and its log may lag behind the answer, hence the retrying
    // comparison. The order matters as well as the names: the pending KNS INTRO MSG comes last,
    // after the sign-on's six calls.
    QTRY_COMPARE(callsSince(logLength),
                 (QStringList{"KNS SIGNON SETUP", "KNS AV CODE", "KNS DIVISION GET", "KNS GET USER INFO",
                              "RLQ GET BROKER INFO", "RLQ CREATE CONTEXT", "KNS INTRO MSG"}));
}

void TestBrokerSignOn::contexts() {
    auto broker = makeBroker(provider);
    QVERIFY(broker->CreateContext(anticoagContext));
    QCOMPARE(broker->CurrentContext(), anticoagContext);
    broker->SetRemoteProcedure("QXWU HASKEY");
    broker->Param()[0].PType = TParamType::literal;
    // The pharmacy of checks needs a context to run in: this call succeeds under the one just
    // opened and answers "1" for a key the user holds.
    broker->Param()[0].Value = "KNPROGMODE";
    QCOMPARE(broker->strCall(), QString("1"));
    // A refused context also drops the one held before, so the broker is left with an empty
    // context rather than the earlier one.
    QVERIFY(!broker->CreateContext("QXAM NO SUCH CONTEXT"));
    QCOMPARE(broker->CurrentContext(), QString());

    // These codes sign on, but the user lacks the context: the refusal must leave the connection
    // up.
    auto clerk = makeBroker("DEMOCLERK1;NOCONTEXT#1");
    QVERIFY(!clerk->CreateContext(anticoagContext));
    QCOMPARE(clerk->CurrentContext(), QString());
    QVERIFY(clerk->Connected());
}

void TestBrokerSignOn::keepAlive() {
    // Set before connecting, so that the keep-alive comes round within the few seconds QTRY_VERIFY
    // waits, not after its normal interval.
    Clock::setTimerSpeed(1000);
    auto broker = makeBroker(provider);
    broker->SetConnected(true);
    // A call of the test's own is left half prepared here, with settings unlike the keep-alive's,
    // to show that the keep-alive puts everything back.
    broker->SetClearParameters(false);
    broker->SetRemoteProcedure("QXAM1 ACDATA");
    broker->SetRpcVersion("2");
    broker->Param()[0].PType = TParamType::literal;
    broker->Param()[0].Value = "kept";
    QStringList seen;
    // The handler runs while the keep-alive is the broker's current call, so it sees that call's
    // name, version, answer and parameter count, joined as "RLQ IM HERE|1.106|1|0". The 0 shows
    // that the pending parameter "kept" was set aside and not sent along.
    broker->OnRPCCall = [&seen](TRPCBroker &b) {
        seen << QStringList{b.RemoteProcedure(), b.RpcVersion(), b.OnCallResultStr(),
                            QString::number(uint(b.Param().Count()))}
                    .join('|');
    };
    QTRY_VERIFY(!seen.isEmpty());
    QCOMPARE(seen.first(), QString("RLQ IM HERE|1.106|1|0"));
    // From here on the broker must look as it did before the keep-alive, down to the
    // ClearParameters setting, and the timer must still run for the next round.
    QCOMPARE(broker->RemoteProcedure(), QString("QXAM1 ACDATA"));
    QCOMPARE(broker->RpcVersion(), QString("2"));
    QCOMPARE(broker->Param().Count(), 1);
    QCOMPARE(broker->Param()[0].Value, QString("kept"));
    QVERIFY(!broker->ClearParameters());
    QVERIFY(broker->KeepAliveRunning());
}

void TestBrokerSignOn::aPendingCallSurvivesAFailedSignOn() {
    auto broker = makeBroker("DEMOPROV1;WRONG");
    // Without a sign-on window, the refused codes end in an error instead of a chance to type
    // others.
    windows->hasSignOnWindow = false;
    broker->SetClearParameters(false);
    broker->SetClearResults(false);
    broker->SetRemoteProcedure("QXAM1 ACDATA");
    broker->SetRpcVersion("3");
    broker->SetResults({"r1", "r2"});
    broker->Param()[0].PType = TParamType::literal;
    broker->Param()[0].Value = "123";
    // Slot 2 is filled and slot 1 skipped on purpose: the gap has to survive the sign-on, which
    // uses the same broker for its own calls.
    TParamRecord &list = broker->Param()[2];
    list.PType = TParamType::list;
    list.Mult["a"] = "1";
    list.Mult["b"] = "";

    const EBrokerError error = signOnError(*broker);
    QCOMPARE(error.Code, 20004);
    QCOMPARE(broker->RPCBError(), signOnFailure("Invalid Access/Verify Codes"));
    QCOMPARE(broker->RemoteProcedure(), QString("QXAM1 ACDATA"));
    QCOMPARE(broker->RpcVersion(), QString("3"));
    QCOMPARE(broker->Results(), (QStringList{"r1", "r2"}));
    QVERIFY(!broker->ClearParameters());
    QVERIFY(!broker->ClearResults());
    // The count runs to the highest filled slot, so slots 0 and 2 give 3, and slot 1 must still be
    // unfilled.
    QCOMPARE(broker->Param().Count(), 3);
    QCOMPARE(broker->Param()[0].Value, QString("123"));
    QVERIFY(!broker->Param().Slot(1));
    QCOMPARE(broker->Param()[2].PType, TParamType::list);
    // The count proves that the entry "b" was kept: its empty value alone would compare equal to
    // that of a missing entry.
    QCOMPARE(broker->Param()[2].Mult.Count(), 2);
    QCOMPARE(broker->Param()[2].Mult["b"], QString());
    QCOMPARE(broker->Socket(), 0);
}

void TestBrokerSignOn::silentFailures_data() {
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("errorText");
    QTest::newRow("wrong codes") << "DEMOPROV1;WRONG"
                                 << "Invalid Access/Verify Codes";
    QTest::newRow("expired verify code") << "DEMOEXP1;EXPIRED#1"
                                         << "Expired Verify Code";
    // These codes are valid; the sign-on fails because the double picks no division and there is
    // no window.
    QTest::newRow("several divisions, none picked") << pharmacist << "Invalid Division";
}

void TestBrokerSignOn::silentFailures() {
    QFETCH(QString, codes);
    QFETCH(QString, errorText);
    windows->hasSignOnWindow = false;
    auto broker = makeBroker(codes);
    // The rows share one code, 20004, so the reason is told apart by the text alone.
    QCOMPARE(signOnError(*broker).Code, 20004);
    QCOMPARE(broker->LogIn().ErrorText, errorText);
    QCOMPARE(broker->RPCBError(), signOnFailure(errorText));
    QVERIFY(!broker->Connected());
}

void TestBrokerSignOn::divisions_data() {
    QTest::addColumn<bool>("window"); // the window route instead of the silent one
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("division");  // the user record's division afterwards
    QTest::addColumn<QString>("errorText"); // kept although signed on
    // A pick has the form "(station) name". After the silent route the user record holds the first
    // three pieces of the division line; after the window route a good pick leaves just the
    // station, "500A".
    QTest::newRow("silent, picked") << false << "(500A) ANTICOAG CLINIC NORTH"
                                    << "2^ANTICOAG CLINIC NORTH^500A"
                                    << "";
    // A station outside the user's list does not stop the sign-on: the default division, 500, is
    // taken and the error text stays behind.
    QTest::newRow("silent, rejected pick") << false << "(999) NOWHERE"
                                           << "1^ANTICOAG CLINIC MAIN^500"
                                           << "Invalid Division";
    QTest::newRow("window, picked") << true << "(500A) ANTICOAG CLINIC NORTH"
                                    << "500A"
                                    << "";
    QTest::newRow("window, rejected pick") << true << "(999) NOWHERE"
                                           << "1^ANTICOAG CLINIC MAIN^500"
                                           << "Invalid Division";
}

void TestBrokerSignOn::divisions() {
    QFETCH(bool, window);
    QFETCH(QString, pick);
    QFETCH(QString, division);
    QFETCH(QString, errorText);
    windows->divisionPick = pick;
    windows->typedCodes = {{"DEMODIV1", "DIVISION#1"}};
    // Empty codes send the sign-on through the window, where the double types the pair set above;
    // the silent route uses the pharmacist's codes directly.
    auto broker = makeBroker(window ? QString() : pharmacist);
    broker->SetConnected(true);
    QVERIFY(broker->Connected());
    // The division choice is offered once, with both lines. The fourth piece marks the default: 1
    // for station 500, 0 for 500A.
    QCOMPARE(windows->divisionWindows,
             (QList<QStringList>{{"1^ANTICOAG CLINIC MAIN^500^1", "2^ANTICOAG CLINIC NORTH^500A^0"}}));
    QCOMPARE(broker->User().Division, division);
    QCOMPARE(broker->LogIn().ErrorText, errorText);
    // On the window route the flag stays false although two divisions were offered.
    QCOMPARE(broker->LogIn().MultiDivision, !window);
}

void TestBrokerSignOn::windowRoute_data() {
    QTest::addColumn<QList<SignOnWindowsDouble::Codes>>("typed");
    QTest::addColumn<bool>("signedOn");
    QTest::addColumn<QString>("errorText");
    // Expected error boxes, in the order shown; the next column holds the old verify code handed
    // over with each request to change it.
    QTest::addColumn<QStringList>("errorBoxes");
    QTest::addColumn<QStringList>("verifyChanges");
    using C = SignOnWindowsDouble::Codes;
    // One refused pair costs one error box, and the same window then takes the second pair.
    QTest::newRow("wrong, then right") << QList<C>{{"DEMOPROV1", "NOPE"}, {"DEMOPROV1", "PROVIDER#1"}} << true
                                       << "" << QStringList{invalidPair} << QStringList{};
    QTest::newRow("right, with a verify-code change asked for")
        << QList<C>{{"DEMOPROV1", "PROVIDER#1", true}} << true << "" << QStringList{}
        << QStringList{"PROVIDER#1"};
    // The first two refusals show the usual message and the third shows the limit's message in its
    // place. The login's error text stays empty, so the broker's error has no reason line.
    QTest::newRow("attempt limit") << QList<C>{{"X", "1"}, {"X", "2"}, {"X", "3"}} << false << ""
                                   << QStringList{invalidPair, invalidPair,
                                                  "Too many invalid sign-on attempts on this connection."}
                                   << QStringList{};
    // The expired code leads to a change request, and since the change is not made the sign-on
    // fails, with neither an error box nor a reason text.
    QTest::newRow("expired code, change not made")
        << QList<C>{{"DEMOEXP1", "EXPIRED#1"}} << false << "" << QStringList{} << QStringList{"EXPIRED#1"};
    QTest::newRow("several divisions, none picked")
        << QList<C>{{"DEMODIV1", "DIVISION#1"}} << false << "Failed to select Division" << QStringList{}
        << QStringList{};
    // With no codes left to type, the double stands for a user who closes the window.
    QTest::newRow("given up") << QList<C>{} << false << "User Cancelled Login Process" << QStringList{}
                              << QStringList{};
}

void TestBrokerSignOn::windowRoute() {
    QFETCH(QList<SignOnWindowsDouble::Codes>, typed);
    QFETCH(bool, signedOn);
    QFETCH(QString, errorText);
    QFETCH(QStringList, errorBoxes);
    QFETCH(QStringList, verifyChanges);
    windows->typedCodes = typed;
    auto broker = makeBroker({});
    if (signedOn) {
        broker->SetConnected(true);
        QVERIFY(broker->Connected());
    } else {
        QCOMPARE(signOnError(*broker).Code, 20004);
        QCOMPARE(broker->RPCBError(), signOnFailure(errorText));
    }
    QCOMPARE(broker->LogIn().ErrorText, errorText);
    // Repeated attempts reuse one window, so even three refused pairs count 1 here.
    QCOMPARE(windows->windowsCreated, 1);
    QCOMPARE(windows->serverDetails,
             (QStringList{"ANTICOAG-DEMO", "DEMO", "ACM", QString::number(uint(server.port()))}));
    QCOMPARE(windows->errors, errorBoxes);
    QCOMPARE(windows->verifyChanges, verifyChanges);
    // The warning belongs to an expired code. A change the user asked for, as with PROVIDER#1, is
    // recorded as a change but brings no warning.
    QCOMPARE(windows->warnings, verifyChanges.contains("EXPIRED#1")
                                    ? QStringList{"You must change your VERIFY CODE at this time."}
                                    : QStringList{});
}

// The test class with Q_OBJECT is defined in this source file, so moc's output for it has to be
// included below, after the class.
QTEST_MAIN(TestBrokerSignOn)
#include "tst_broker_signon.moc"
