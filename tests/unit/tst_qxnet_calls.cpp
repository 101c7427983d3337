#include "Clock.h"
#include "MFunStr.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "NoteCalls.h"
#include "QXNet.h"
#include "RLQHash.h"
#include "Rpcconf1.h"
#include "ScriptedServer.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "Trpcb.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

const QString BaseName = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");
// Both rules come to 73 characters, 7 + 66 and 8 + 65. They must match the log's own lines
// exactly, since afterTheTimes searches for the first and the tests compare the second.
const QString ParamsRule = QStringLiteral("Params ") + QString(66, u'-');
const QString ResultsRule = QStringLiteral("Results ") + QString(65, u'-');

ScriptedServer::Reply lines(const QStringList &answer) {
    return ScriptedServer::answer(answer.join(QStringLiteral("\r\n")));
}

// A clinical server that signs the user on with codes, holds the base context and one other, and
// answers a few test procedures.
std::optional<ScriptedServer::Reply> clinicalServer(const Wire::Request &request, int) {
    const auto text = [&](int i) { return request.params.value(i).value; };
    // The silent form sends an empty first parameter. The window form is told that the connection
    // is signed on already, which ends a failed sign-on without a window.
    if (request.name == "KNS SIGNON SETUP")
        return lines({"ANTICOAG-TEST", "VOL", "UCI", "", "", text(0).isEmpty() ? "0" : "1"});
    if (request.name == "KNS AV CODE")
        return lines({UnscrambleText(text(0)) == "ACC1;VER1" ? "101" : "0", "0", "0",
                      "Not a valid ACCESS CODE/VERIFY CODE pair."});
    if (request.name == "KNS DIVISION GET")
        return lines({"0"});
    if (request.name == "KNS GET USER INFO")
        return lines({"101", "PROVIDER,DEMO", "Demo Provider", "500", "PHYSICIAN", "MEDICINE", "", "300"});
    if (request.name == "RLQ GET BROKER INFO")
        return lines({"300"});
    if (request.name == "RLQ CREATE CONTEXT") {
        const QString context = UnscrambleText(text(0));
        return lines({context == BaseName || context == "QXAM OTHER" || context.isEmpty() ? "1" : "0"});
    }
    if (request.name == "QXWU HASKEY")
        return lines({text(0) == "KNPROGMODE" ? "1" : "0"});
    if (request.name == "QXAM ECHO" || request.name == "QXAM SIGCHECK" || request.name == "DQN SIGN RECORD") {
        QStringList echoed;
        for (const Wire::Param &param : request.params)
            echoed << param.value;
        return lines(echoed);
    }
    if (request.name == "QXAM FAILS")
        return ScriptedServer::answer({}, QStringLiteral("The server refused this."));
    // A server older than the unfiled-notes listing, as the classic broker refuses it; any other
    // patient gets a fault of the procedure itself.
    if (request.name == "QXAMNOTE UNFILED")
        return ScriptedServer::answer({}, text(0) == "1"
                                              ? QStringLiteral("Remote Procedure 'QXAMNOTE UNFILED' doesn't "
                                                               "exist on the server.")
                                              : QStringLiteral("The server refused this."));
    if (request.name == "QXAM DROP")
        return ScriptedServer::Reply{ScriptedServer::close()};
    return std::nullopt;
}

// Reads the newest entry, which sits at the highest index. At least one call must have been
// logged, or the index would be -1.
QStringList lastEntry() {
    QStringList entry;
    LoadLoggedCall(LoggedCallCount() - 1, entry);
    return entry;
}

// The lines after the "Params" rule: parameters, " ", the "Results" rule and the results.
QStringList afterTheTimes(const QStringList &entry) {
    // If the rule is absent, indexOf gives -1 and the whole entry is returned, so a comparison
    // shows everything that was logged.
    return entry.mid(entry.indexOf(ParamsRule) + 1);
}

} // namespace

class TestQXNetCalls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void setParamErrors();
    void callBeforeAnyConnectionDoesNothing();
    void sessionFromTheServerList();
    void oneLineCallsAreLogged();
    void callTimesShownInLocalTime_data();
    void callTimesShownInLocalTime();
    void signatureCodesReachTheServerButNotTheLog();
    void contexts();
    void namedListCallsReachTheServerInTheBaseContext();
    void serverErrorsReachTheCallerUnlogged();
    void anOlderServerHasNoUnfiledNotes();
    void lostConnectionEndsTheApplication();
    void failedSignOnSaysNothing();
    void connectErrorIsShown();
    void lostConnectionLeavesTheEventLoop();

private:
    TemporarySettings settings;
    // Created once in initTestCase and used by all sessions that succeed; the tests read its port
    // to connect and its requests to see what was sent.
    std::unique_ptr<ScriptedServer> server;
    // Filled by the handler set in initTestCase. lostConnectionEndsTheApplication compares the
    // whole list, so a quit request from an earlier test would fail it.
    QStringList quitRequests;
};

void TestQXNetCalls::initTestCase() {
    server = std::make_unique<ScriptedServer>(clinicalServer);
    // As the tool at start: the call layer's messages are message boxes.
    InstallCallLayerWindows();
    SetApplicationQuitHandler([this] { quitRequests << "quit"; });
}

void TestQXNetCalls::setParamErrors() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SetParam("", {"a"}));
    try {
        SetParam("", {});
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), "No RPC Name");
    }
    int notText = 0;
    try {
        // A non-null pointer to an int must raise the error, so reaching the next line is a
        // failure.
        CallRpc("QXAM ECHO", {&notText});
        QFAIL("a pointer that is not text was passed");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), "Pointer type must be nil.");
    }
}

void TestQXNetCalls::callBeforeAnyConnectionDoesNothing() {
    // Seeded so that the empty results below prove that the call cleared them, not that they had
    // been empty all along.
    SharedBroker()->SetResults({"left over"});
    QCOMPARE(CallRpcValue("QXAM ECHO", {"a"}), QString());
    QVERIFY(SharedBroker()->Results().isEmpty());
    QCOMPARE(LoggedCallCount(), 0);
    QCOMPARE(server->connections(), 0);
}

void TestQXNetCalls::sessionFromTheServerList() {
    // No port on the command line: server and port both come from the one stored server.
    WriteStoredValue(Store::User, ServersKey, QStringLiteral("127.0.0.1,%1").arg(server->port()), "");
    MessageBoxResponder noBoxes;
    // The codes have to be set before the session is opened, because the sign-on inside
    // OpenServerSession uses them.
    SharedBroker()->SetAccessVerifyCodes("ACC1;VER1");
    // SRV2 is named without a port, and the stored address is used in its place, as Server() shows
    // below.
    QVERIFY(OpenServerSession(BaseName, {"SERVER=SRV2", "D=123"}));
    QVERIFY(SharedBroker()->Connected());
    QCOMPARE(SharedBroker()->Server(), "127.0.0.1");
    QCOMPARE(SharedBroker()->ListenerPort(), int(server->port()));
    QCOMPARE(SharedBroker()->RPCTimeLimit(), 300);
    QCOMPARE(BaseContext(), BaseName);
    QCOMPARE(CurrentCallContext(), BaseName);
    QCOMPARE(LoggedCallCount(), 0); // sign-on and contexts bypass the log
}

void TestQXNetCalls::oneLineCallsAreLogged() {
    QCOMPARE(CallRpcValue("QXWU HASKEY", {"KNPROGMODE"}), "1");
    const QStringList entry = lastEntry();
    QCOMPARE(entry.value(0), "QXWU HASKEY");
    // The hour is on a 12-hour clock, with a or p at the end. The milliseconds have one to three
    // digits because they are not padded.
    QVERIFY2(QRegularExpression("^Ran at:(0\\d|1[0-2]):[0-5]\\d:[0-5]\\d\\.\\d{1,3} [ap]$")
                 .match(entry.value(1))
                 .hasMatch(),
             qPrintable(entry.value(1)));
    QVERIFY2(
        QRegularExpression("^Run time:\\d\\d:\\d\\d:\\d\\d\\.\\d{1,3}$").match(entry.value(2)).hasMatch(),
        qPrintable(entry.value(2)));
    // In the base context the blank line follows the times directly. In another context this index
    // holds a "Context: " line, as contexts() checks.
    QCOMPARE(entry.value(3), " ");
    QCOMPARE(afterTheTimes(entry), (QStringList{"literal\tKNPROGMODE", " ", ResultsRule, "1"}));
    QCOMPARE(server->requests().last().params.value(0).value, "KNPROGMODE");

    // The script has no reply for this name, yet the call counts as made: it is the second entry
    // after the one for QXWU HASKEY.
    QCOMPARE(CallRpcValue("QXAM NOTHING"), "");
    QCOMPARE(LoggedCallCount(), 2);

    CallRpc("QXAM ECHO", {"x", QStringList{"A", "B"}});
    // List entries are logged one per line with subscripts from 1. A and B are missing from the
    // results because the echo returns only each parameter's own value.
    QCOMPARE(afterTheTimes(lastEntry()),
             (QStringList{"literal\tx", "list\t", "\t(1)=A", "\t(2)=B", " ", ResultsRule, "x"}));

    // Into a list of the caller's; the broker's results stay as they were.
    SetParam("QXAM ECHO", {"into list"});
    QStringList mine;
    CallBroker(&mine);
    QCOMPARE(mine, QStringList{"into list"});
    QCOMPARE(SharedBroker()->Results().value(0), "x");
    QCOMPARE(lastEntry().last(), "into list");
}

void TestQXNetCalls::callTimesShownInLocalTime_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QTime>("pinned");
    QTest::addColumn<QString>("shown");
    QTest::newRow("east of UTC") << QByteArray("XST-9") << QTime(15, 4, 5, 6) << "Ran at:03:04:05.6 p";
    QTest::newRow("west of UTC") << QByteArray("YST+5") << QTime(9, 30) << "Ran at:09:30:00.0 a";
    QTest::newRow("another day in UTC") << QByteArray("XST-9") << QTime(0, 30) << "Ran at:12:30:00.0 a";
}

// The log keeps the moment of a call in UTC: what it shows is still the local time of the call.
void TestQXNetCalls::callTimesShownInLocalTime() {
    QFETCH(QByteArray, zone);
    QFETCH(QTime, pinned);
    QFETCH(QString, shown);
    const QByteArray savedZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    Clock::setNow(QDateTime(QDate(2026, 3, 4), pinned));
    CallRpcValue("QXWU HASKEY", {"KNPROGMODE"});
    const QString ranAt = lastEntry().value(1);
    Clock::resetNow();
    if (hadZone)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    QCOMPARE(ranAt, shown);
}

void TestQXNetCalls::signatureCodesReachTheServerButNotTheLog() {
    CallRpc("QXAM SIGCHECK", {"MYSIG1"});
    // The server must get the code as typed. The log shows eight asterisks although MYSIG1 has six
    // characters, so the length is hidden too.
    QCOMPARE(server->requests().last().params.value(0).value, "MYSIG1");
    QStringList entry = lastEntry();
    QCOMPARE(entry.mid(entry.indexOf(ParamsRule) + 1, 1), QStringList{"literal\t********"});

    const QString scrambled = ScrambleText("MYSIG1");
    // Here the code is the second parameter and already scrambled; it is masked all the same,
    // while the first one stays readable.
    CallRpc("DQN SIGN RECORD", {"4711", scrambled});
    entry = lastEntry();
    QCOMPARE(entry.mid(entry.indexOf(ParamsRule) + 1, 2),
             (QStringList{"literal\t4711", "literal\t********"}));
}

void TestQXNetCalls::contexts() {
    QVERIFY(SwitchContext("QXAM OTHER"));
    QCOMPARE(CurrentCallContext(), "QXAM OTHER");
    // SetParam followed by CallBroker runs in whatever context is current, here QXAM OTHER.
    // CallRpc, used further down, returns to the base context before it calls.
    SetParam("QXAM ECHO", {"in other"});
    CallBroker();
    QCOMPARE(lastEntry().value(3), "Context: QXAM OTHER");

    // A one-line call goes back to the base context first.
    CallRpc("QXAM ECHO", {"in base"});
    QCOMPARE(CurrentCallContext(), BaseName);
    QCOMPARE(lastEntry().value(3), " ");

    // A context the user lacks leaves the broker in the base context.
    QVERIFY(SwitchContext("QXAM OTHER"));
    // The switch away from the base context just before matters: without it, finding the base
    // context afterwards would not show that the refusal led back to it.
    QVERIFY(!SwitchContext("QXAM REFUSED"));
    QCOMPARE(CurrentCallContext(), BaseName);
    QCOMPARE(BaseContext(), BaseName);
}

// The list calls of the record and the notes build their lists as named subscripts; what the
// server receives is each subscript as given, in order, from the base context like any call.
void TestQXNetCalls::namedListCallsReachTheServerInTheBaseContext() {
    QVERIFY(SwitchContext("QXAM OTHER"));
    CallRpc("QXAM ECHO", {"x", TNamedList{{"\"TEXT\",1,0", "first"}, {"9", "second"}, {"DFN", "7"}}});
    const Wire::Param sent = server->requests().last().params.value(1);
    QCOMPARE(sent.kind, Wire::ParamKind::List);
    QStringList entries;
    for (const Wire::Entry &entry : sent.entries)
        entries << entry.subscript + u'=' + entry.value;
    QCOMPARE(entries, (QStringList{"\"TEXT\",1,0=first", "9=second", "DFN=7"}));
    QCOMPARE(CurrentCallContext(), BaseName);
    QCOMPARE(afterTheTimes(lastEntry()).mid(0, 5),
             (QStringList{"literal\tx", "list\t", "\t(\"TEXT\",1,0)=first", "\t(9)=second", "\t(DFN)=7"}));
}

void TestQXNetCalls::serverErrorsReachTheCallerUnlogged() {
    // Counted from here, so the test does not depend on how many calls earlier tests logged.
    const int logged = LoggedCallCount();
    try {
        CallRpc("QXAM FAILS", {"x"});
        QFAIL("the server's error was not raised");
    } catch (const EBrokerError &error) {
        QCOMPARE(error.Message, "The server refused this.");
    }
    QCOMPARE(LoggedCallCount(), logged);
    QVERIFY(SharedBroker()->Connected());
    QCOMPARE(CallRpcValue("QXWU HASKEY", {"KNPROGMODE"}), "1"); // the session goes on
}

// The start asks for unfiled notes of every patient: a server without the procedure is not an
// error to tell, but a fault of the procedure is.
void TestQXNetCalls::anOlderServerHasNoUnfiledNotes() {
    MessageBoxResponder noBoxes;
    QCOMPARE(FetchUnfiledNotes("1"), QList<TUnfiledNote>());
    QVERIFY(SharedBroker()->Connected());
    QVERIFY_THROWS_EXCEPTION(EBrokerError, FetchUnfiledNotes("2"));
    QVERIFY(noBoxes.boxes().isEmpty());
}

void TestQXNetCalls::lostConnectionEndsTheApplication() {
    const int logged = LoggedCallCount();
    // Must exist before the call, since the message box comes up while CallRpc is running.
    MessageBoxResponder responder;
    responder.answer(MessageButton::Ok, "Application must shutdown due to lost Tarsa Connection.");
    // Unlike an error sent by the server, a lost connection is not thrown to the caller: the call
    // returns, with a message box and a quit request on the way.
    CallRpc("QXAM DROP", {"x"});
    QCOMPARE(responder.boxes().size(), 1);
    QCOMPARE(responder.boxes()[0].caption, "Server Error");
    QCOMPARE(responder.boxes()[0].flags, MessageFlags::Ok);
    QCOMPARE(quitRequests, QStringList{"quit"});
    QVERIFY(!SharedBroker()->Connected());
    QVERIFY(SharedBroker()->Results().isEmpty());
    // The broken call is logged, with its parameters and nothing below the results rule.
    QCOMPARE(LoggedCallCount(), logged + 1);
    QCOMPARE(afterTheTimes(lastEntry()), (QStringList{"literal\tx", " ", ResultsRule}));
}

void TestQXNetCalls::failedSignOnSaysNothing() {
    MessageBoxResponder noBoxes;
    SharedBroker()->SetAccessVerifyCodes("ACC1;WRONG");
    // The wrong verify code gets 0 from KNS AV CODE, so no session is opened. No answer is queued
    // for a box, as none is expected.
    QVERIFY(!OpenServerSession(BaseName, {"s=127.0.0.1", QStringLiteral("p=%1").arg(server->port())}));
    QVERIFY(!SharedBroker()->Connected());
}

void TestQXNetCalls::connectErrorIsShown() {
    quint16 closedPort = 0;
    {
        // Lives just long enough to get a port number. Once it is gone, connecting to that port
        // should find nobody listening.
        ScriptedServer gone;
        closedPort = gone.port();
    }
    MessageBoxResponder responder;
    responder.answer(MessageButton::Ok);
    QVERIFY(!OpenServerSession(BaseName, {"S=127.0.0.1", QStringLiteral("P=%1").arg(closedPort)}));
    QCOMPARE(responder.boxes().size(), 1);
    QCOMPARE(responder.boxes()[0].caption, "Error");
    QCOMPARE(responder.boxes()[0].flags, MessageFlags::IconError);
    // The port that was tried stays set after the failure.
    QCOMPARE(SharedBroker()->ListenerPort(), int(closedPort));
}

void TestQXNetCalls::lostConnectionLeavesTheEventLoop() {
    // Removes the recording handler, so that the lost connection takes the route through the event
    // loop.
    SetApplicationQuitHandler({});
    SharedBroker()->SetAccessVerifyCodes("ACC1;VER1");
    QVERIFY(OpenServerSession(BaseName, {"S=127.0.0.1", QStringLiteral("P=%1").arg(server->port())}));
    {
        MessageBoxResponder responder;
        responder.answer(MessageButton::Ok, "Application must shutdown due to lost Tarsa Connection.");
        CallRpc("QXAM DROP");
    }
    // The ending waits for the event loop, which then ends at once with a failure code.
    QEventLoop loop;
    // Keeps a missing exit from hanging the test: after five seconds the loop ends with 99, which
    // cannot be mistaken for the expected 1.
    QTimer::singleShot(5000, &loop, [&] { loop.exit(99); });
    QCOMPARE(loop.exec(), 1);
}

// Creates a core application without a GUI, which the event loop and the timer in the last test
// need.
QTEST_GUILESS_MAIN(TestQXNetCalls)
#include "tst_qxnet_calls.moc"
