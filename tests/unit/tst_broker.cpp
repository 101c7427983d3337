// The broker component and the sign-on sequence against a scripted server: answers and wire
// faults that the reference server never gives.
#include "CannedSignOnServer.h"
#include "MFunStr.h"
#include "RpcSLogin.h"
#include "SignOnWindowsDouble.h"
#include "TemporarySettings.h"
#include "Trpcb.h"

#include <QTest>

#include <stdexcept>

using Reply = ScriptedServer::Reply;
// Lets a scripted reply be a column of a data table, which is how each way of dropping the
// connection reaches its test.
Q_DECLARE_METATYPE(Reply)

namespace {

const QString BrokerKey = QStringLiteral("Software\\Tarsa\\Broker");

// A sign-on by handle instead of codes, so the division rules without a division window apply.
void useHandle(TRPCBroker &broker) {
    // With no codes and the kernel log-in off, the handle set below is what the sign-on has to go
    // on. It has to be in place before the broker connects.
    broker.SetAccessVerifyCodes({});
    broker.SetKernelLogIn(false);
    broker.LogIn().Mode = TLoginMode::lmAppHandle;
    broker.LogIn().LogInHandle = "HANDLE-1";
}

// Runs the action and returns a copy of the error it raises, so that a test can compare its Code
// and Action after the catch has ended. Exceptions of other types pass through unchanged.
template <typename F> EBrokerError brokerError(F &&action) {
    try {
        action();
    } catch (const EBrokerError &e) {
        return e;
    }
    // An action that raises nothing must not look like success, so this exception leaves the test
    // function and fails the test.
    throw std::runtime_error("no EBrokerError was raised");
}

// Builds the whole message the broker keeps for a failed sign-on. The fixed part is split by CR
// LF, but the reason is added after a single LF: "Locked out" gives "...was not completed.\nLocked
// out". Without a reason nothing follows the full stop.
QString signOnFailure(const QString &errorText) {
    return QStringLiteral(
               "Error encountered.\r\nFunction was: Sign-on\r\nError was: Sign-on was not completed.") +
           (errorText.isEmpty() ? QString() : u'\n' + errorText);
}

} // namespace

// There are no data members: each test makes its own broker, and its own settings and server where
// it needs them, so nothing is handed on through this object.
class TestBroker : public QObject {
    Q_OBJECT
private slots:
    void creationDefaults_data();
    void creationDefaults();
    void timeLimitFloor();
    void signOnAnswers_data();
    void signOnAnswers();
    void brokerInformation_data();
    void brokerInformation();
    void droppedConnectionSignsOnAgain_data();
    void droppedConnectionSignsOnAgain();
    void brokersSharingOneSocket();
    void clearingSwitchedOff();
    void resultsWithAndWithoutTheCallHook();
    void contextErrorsOtherThanAccessAreRaised();
};

void TestBroker::creationDefaults_data() {
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("fails");
    QTest::newRow("nothing stored") << QString() << QString() << false;
    QTest::newRow("ClearParameters 0") << "ClearParameters"
                                       << "0" << false;
    QTest::newRow("ListenerPort 9300") << "ListenerPort"
                                       << "9300" << false;
    QTest::newRow("ClearParameters not a number") << "ClearParameters"
                                                  << "yes" << true;
    QTest::newRow("ClearResults not a number") << "ClearResults"
                                               << "1x" << true;
    QTest::newRow("ListenerPort not a number") << "ListenerPort"
                                               << "ninety" << true;
}

// An empty valueName means that nothing is stored beforehand. Otherwise one value is stored and
// the others are left missing, which shows that each is read and defaulted on its own.
void TestBroker::creationDefaults() {
    QFETCH(QString, valueName);
    QFETCH(QString, stored);
    QFETCH(bool, fails);
    // Stands before the stored value and the broker, because creating a broker writes to the
    // machine store as well as reading it.
    TemporarySettings settings;
    if (!valueName.isEmpty())
        WriteStoredValue(Store::Machine, BrokerKey, valueName, stored);
    if (fails) {
        // The number is converted while the broker is being constructed, so in these rows there is
        // no broker left to look at and the test ends here.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TRPCBroker());
        return;
    }
    TRPCBroker broker;
    // Of the rows that get this far, the one that stores ClearParameters stores "0", so comparing
    // the name is enough: false for that row, true for the others.
    QCOMPARE(broker.ClearParameters(), valueName != "ClearParameters");
    QVERIFY(broker.ClearResults());
    QCOMPARE(broker.Server(), QString("BROKERSERVER"));
    QCOMPARE(broker.ListenerPort(), valueName == "ListenerPort" ? 9300 : 9200);
    QCOMPARE(broker.BrokerVersion(), QString("RLQ*1.1*65"));
    QCOMPARE(broker.RpcVersion(), QString("0"));
    // The interval a broker has before it has asked a server. brokerInformation expects the same
    // 81000 when the server gives no usable timeout.
    QCOMPARE(broker.KeepAliveInterval(), 81000);
    QVERIFY(!broker.KeepAliveRunning());
    // Missing values are written back with their defaults; stored ones are kept.
    QCOMPARE(ReadStoredValue(Store::Machine, BrokerKey, "ClearParameters"),
             stored.isEmpty() || valueName != "ClearParameters" ? QString("1") : stored);
    QCOMPARE(ReadStoredValue(Store::Machine, BrokerKey, "ClearResults"), QString("1"));
    QCOMPARE(ReadStoredValue(Store::Machine, BrokerKey, "Server"), QString("BROKERSERVER"));
    QCOMPARE(ReadStoredValue(Store::Machine, BrokerKey, "ListenerPort"),
             valueName == "ListenerPort" ? QString("9300") : QString("9200"));
}

// A limit below the floor is raised, not refused: 10 reads back as 30, while 300 is kept as given.
void TestBroker::timeLimitFloor() {
    TRPCBroker broker;
    broker.SetRPCTimeLimit(10);
    QCOMPARE(broker.RPCTimeLimit(), 30);
    broker.SetRPCTimeLimit(300);
    QCOMPARE(broker.RPCTimeLimit(), 300);
}

void TestBroker::signOnAnswers_data() {
    QTest::addColumn<bool>("byHandle");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QString>("presetDivision");
    QTest::addColumn<QString>("errorText"); // empty: signed on
    // The first entry is the number of divisions that follow, one per line. The preset accepted
    // below, 500A, is the third ^ piece of its line.
    const QStringList twoDivisions{"2", "1^MAIN^500^1", "2^NORTH^500A^0"};
    QTest::newRow("codes: empty user number, the server's reason")
        << false << "KNS AV CODE" << QStringList{"", "0", "0", "Locked out"} << ""
        << "Locked out";
    // The third entry is "1" here, and the expiry text is expected in place of the server's own
    // "Locked out".
    QTest::newRow("codes: negative user number, expired")
        << false << "KNS AV CODE" << QStringList{"-1", "0", "1", "Locked out"} << ""
        << "Expired Verify Code";
    // A user number of "0" gives the fixed text even though the server sent a reason, "No". With
    // the empty number above, the server's reason is used.
    QTest::newRow("codes: refused") << false << "KNS AV CODE" << QStringList{"0", "0", "0", "No"} << ""
                                    << "Invalid Access/Verify Codes";
    QTest::newRow("handle 57") << true << "KNS AV CODE" << QStringList{"57", "0", "0", ""} << ""
                               << "";
    // A user number with a leading zero does not count as a sign-on: "57" is accepted above, but
    // this row fails with the text in the fourth entry.
    QTest::newRow("handle 057") << true << "KNS AV CODE" << QStringList{"057", "0", "0", "Bad handle"} << ""
                                << "Bad handle";
    QTest::newRow("handle 0") << true << "KNS AV CODE" << QStringList{"0", "0", "0", ""} << ""
                              << "Invalid Access/Verify Codes";
    QTest::newRow("several divisions, none preset") << true << "KNS DIVISION GET" << twoDivisions << ""
                                                    << "No Division Selected";
    // The server's answer is the same as in the row above; the preset alone turns the failure into
    // a sign-on.
    QTest::newRow("several divisions, preset accepted")
        << true << "KNS DIVISION GET" << twoDivisions << "500A"
        << "";
    // With this answer to the setup call the user is signed on without the codes being sent; the
    // test checks that the server never received them.
    QTest::newRow("already signed on")
        << false << "KNS SIGNON SETUP" << QStringList{"SRV", "VOL", "UCI", "", "3", "1"} << ""
        << "";
}

// One body serves both outcomes: an empty errorText means that the sign-on must succeed. The
// scripted answer replaces that of one procedure, and the rest of the sequence runs on the
// server's usual answers.
void TestBroker::signOnAnswers() {
    QFETCH(bool, byHandle);
    QFETCH(QString, procedure);
    QFETCH(QStringList, answer);
    QFETCH(QString, presetDivision);
    QFETCH(QString, errorText);
    TemporarySettings settings;
    CannedSignOnServer s;
    s.set(procedure, answer);
    auto broker = s.broker();
    if (byHandle)
        useHandle(*broker);
    // Has to be set before connecting, since the division is settled during the sign-on. An empty
    // text means no preset.
    broker->LogIn().Division = presetDivision;

    if (errorText.isEmpty()) {
        broker->SetConnected(true);
        QVERIFY(broker->Connected());
        QCOMPARE(broker->User().Name, QString("PROVIDER,DEMO"));
    } else {
        // A failed sign-on shows in several places that must agree: the exception's code, the bare
        // reason in LogIn().ErrorText and the full message in RPCBError(). The broker must also be
        // left unconnected, with socket 0.
        const EBrokerError error = brokerError([&] { broker->SetConnected(true); });
        QCOMPARE(error.Code, 20004);
        QCOMPARE(broker->LogIn().ErrorText, errorText);
        QCOMPARE(broker->RPCBError(), signOnFailure(errorText));
        QVERIFY(!broker->Connected());
        QCOMPARE(broker->Socket(), 0);
        // The farewell may reach the server after SetConnected has already raised its error, so
        // the count is waited for, not read once.
        QTRY_COMPARE(s.server.count("#BYE#"), 1);
    }
    if (procedure == "KNS SIGNON SETUP")
        QCOMPARE(s.server.count("KNS AV CODE"), 0);
    if (byHandle && s.server.count("KNS AV CODE") > 0)
        QCOMPARE(s.sent("KNS AV CODE"), QStringList{"HANDLE-1"}); // a handle travels as it is
    // The division is sent to the server when one was preset, and exactly as preset. In the other
    // rows, including the one that fails for want of a division, nothing may be sent.
    QCOMPARE(s.sent("KNS DIVISION SET"),
             presetDivision.isEmpty() ? QStringList() : QStringList{presetDivision});
}

// From 15 seconds up the interval is 45 percent of the timeout in milliseconds: 15 gives 15000 *
// 0.45 = 6750 and 300 gives 135000. The row for 14 marks the edge: it falls back to the default of
// 81000.
void TestBroker::brokerInformation_data() {
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<int>("interval");
    QTest::newRow("14") << "14" << 81000;
    QTest::newRow("15") << "15" << 6750;
    QTest::newRow("300") << "300" << 135000;
    QTest::newRow("server error") << "" << 81000;
}

void TestBroker::brokerInformation() {
    QFETCH(QString, timeout);
    QFETCH(int, interval);
    TemporarySettings settings;
    CannedSignOnServer s;
    // An empty timeout stands for a server error. The character 24 at the start makes the broker
    // take the answer as an error, and the text after it turns up behind "Function was:".
    if (timeout.isEmpty())
        s.fault("RLQ GET BROKER INFO", ScriptedServer::answer(QChar(24) + QStringLiteral("no info")));
    else
        s.set("RLQ GET BROKER INFO", {timeout});
    auto windows = std::make_shared<SignOnWindowsDouble>();
    auto broker = s.broker(windows);
    // Failing to get the broker information does not undo the sign-on: the user sees one message,
    // the connection stays and the keep-alive runs at the default interval.
    broker->SetConnected(true);
    QVERIFY(broker->Connected());
    QCOMPARE(broker->KeepAliveInterval(), interval);
    QVERIFY(broker->KeepAliveRunning());
    if (timeout.isEmpty())
        QCOMPARE(windows->messages,
                 QStringList{"A problem was encountered getting Broker information.  Error "
                             "encountered.\r\nFunction was: no info\r\nError was: M Error - "
                             "Use ^JVER"});
    else
        QVERIFY(windows->messages.isEmpty());
}

// A reset gives the socket error 10054 from "recv", while an orderly close before the answer has
// no error number, so its code is 0 and the action says what happened.
void TestBroker::droppedConnectionSignsOnAgain_data() {
    QTest::addColumn<Reply>("drop");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("action");
    // The length is passed because the bytes begin with zeros, which would otherwise end the text
    // at once. The answer breaks off after "ec", before the whole "echo" has arrived.
    QTest::newRow("reset in the middle of the answer")
        << Reply{ScriptedServer::send(QByteArray("\0\0ec", 4)), ScriptedServer::reset()} << 10054 << "recv";
    QTest::newRow("closed before the answer") << Reply{ScriptedServer::close()} << 0 << "connection lost";
}

void TestBroker::droppedConnectionSignsOnAgain() {
    QFETCH(Reply, drop);
    QFETCH(int, code);
    QFETCH(QString, action);
    TemporarySettings settings;
    CannedSignOnServer s;
    // The fault strikes the first call of the procedure; the second call below gets the ordinary
    // answer.
    s.fault("QXAM ECHO", drop);
    auto broker = s.broker();
    broker->SetRemoteProcedure("QXAM ECHO");
    // Nothing has connected the broker yet: the call itself does that, and then loses the
    // connection while waiting for its answer.
    const EBrokerError error = brokerError([&] { broker->strCall(); });
    QCOMPARE(error.Code, code);
    QCOMPARE(error.Action, action);
    QVERIFY(!broker->Connected());
    QVERIFY(!broker->KeepAliveRunning());
    QCOMPARE(broker->Socket(), 0);

    broker->SetRemoteProcedure("QXAM ECHO");
    QCOMPARE(broker->strCall(), QString("echo"));
    // The second call connected and signed on again by itself, with the codes the broker still
    // held: two connections and two sign-ons over the whole test.
    QCOMPARE(s.server.connections(), 2);
    QCOMPARE(s.server.count("KNS AV CODE"), 2);
    QVERIFY(broker->KeepAliveRunning());
}

// The socket belongs to the brokers that use it together: it must survive the first one leaving
// and be closed, with one farewell, when the last one leaves.
void TestBroker::brokersSharingOneSocket() {
    TemporarySettings settings;
    CannedSignOnServer s;
    auto first = s.broker();
    first->SetConnected(true);
    TRPCBroker second;
    second.SetSignOnLayer(first->SignOnLayer());
    // A socket given before connecting is what makes the second broker join. It takes over the
    // sign-on layer of the first as well.
    second.SetSocket(first->Socket());
    second.SetConnected(true);
    QVERIFY(second.Connected());
    QCOMPARE(s.server.count("TCPConnect"), 1); // joined, not connected anew
    QCOMPARE(s.server.count("KNS AV CODE"), 1);

    first->SetConnected(false);
    second.SetRemoteProcedure("QXAM ECHO");
    QCOMPARE(second.strCall(), QString("echo"));
    // The call above worked although the broker that opened the connection has left, and the
    // server has not been told goodbye.
    QCOMPARE(s.server.count("#BYE#"), 0);

    second.SetConnected(false);
    QTRY_COMPARE(s.server.count("#BYE#"), 1);
    QCOMPARE(second.Socket(), 0);
}

// With clearing off, the results of a call are added to those already there and the parameters
// stay, so the second call sends "again" without being set up anew.
void TestBroker::clearingSwitchedOff() {
    TemporarySettings settings;
    CannedSignOnServer s;
    auto broker = s.broker();
    broker->SetClearParameters(false);
    broker->SetClearResults(false);
    broker->SetRemoteProcedure("QXAM ECHO");
    broker->Param()[0].PType = TParamType::literal;
    broker->Param()[0].Value = "again";
    broker->Call();
    broker->Call();
    QCOMPARE(broker->Results(), (QStringList{"echo", "echo"}));
    QCOMPARE(s.sent("QXAM ECHO"), (QStringList{"again", "again"}));
    QCOMPARE(broker->Param()[0].Value, QString("again"));

    // Switching clearing on empties both at once, with no further call in between.
    broker->SetClearResults(true);
    broker->SetClearParameters(true);
    QVERIFY(broker->Results().isEmpty());
    QCOMPARE(broker->Param().Count(), 0);
}

// Callers receive the same lines whether or not a hook is shown the text of each call.
void TestBroker::resultsWithAndWithoutTheCallHook() {
    TemporarySettings settings;
    CannedSignOnServer s;
    // Mixes the line ends on purpose: CR LF, LF, an empty line and a lone CR at the end. They
    // split into four lines; the empty one is kept and the last CR adds no fifth.
    const QString text = u"1^a\r\n2^caf\u00e9\n\r\n3\r"_qs;
    const QStringList lines{"1^a", u"2^caf\u00e9"_qs, "", "3"};
    // The test makes four calls of this procedure, and each needs the same answer.
    s.fault("QXAM BIG", ScriptedServer::answer(text), CannedSignOnServer::EveryCall);
    auto broker = s.broker();
    broker->SetRemoteProcedure("QXAM BIG");
    broker->Call();
    QCOMPARE(broker->Results(), lines);

    QStringList seen;
    // The hook sees the answer as one text with its line ends untouched, while Results() holds the
    // split lines.
    broker->OnRPCCall = [&seen](TRPCBroker &b) { seen << b.OnCallResultStr(); };
    broker->Call();
    QCOMPARE(broker->Results(), lines);
    QCOMPARE(seen, QStringList{text});
    QStringList out;
    broker->OnRPCCall = nullptr;
    broker->lstCall(out);
    QCOMPARE(out, lines);
    // strCall returns the unsplit text, so its line ends are those the server sent.
    QCOMPARE(broker->strCall(), text);
}

void TestBroker::contextErrorsOtherThanAccessAreRaised() {
    TemporarySettings settings;
    CannedSignOnServer s;
    auto broker = s.broker();
    broker->SetConnected(true); // opens the empty context: the first request of its name
    QVERIFY(broker->CreateContext("QXAM ANTICOAGULATION CONTEXT"));
    QCOMPARE(broker->CurrentContext(), QString("QXAM ANTICOAGULATION CONTEXT"));

    // Connecting and the CreateContext above have each made a request of this name, so the fault
    // is aimed at the one that comes next.
    s.fault("RLQ CREATE CONTEXT", ScriptedServer::answer(QChar(24) + QStringLiteral("<UNDEFINED>CTX+3")), 2);
    // CreateContext has a result for success, but an error from the server's code is raised as
    // 20002, with the server's text as the Action.
    const EBrokerError error = brokerError([&] { broker->CreateContext("QXAM ANTICOAGULATION CONTEXT"); });
    QCOMPARE(error.Code, 20002);
    QCOMPARE(error.Action, QString("<UNDEFINED>CTX+3"));
    // A failed request leaves no context, even though the same one was current just before. The
    // connection itself is kept.
    QCOMPARE(broker->CurrentContext(), QString());
    QVERIFY(broker->Connected());
}

QTEST_MAIN(TestBroker)
#include "tst_broker.moc"
