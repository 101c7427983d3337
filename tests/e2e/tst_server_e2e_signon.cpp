// Signing on to a live anticoag-server through the broker's own transport and scrambler.
#include "RLQHash.h"
#include "ServerProcess.h"
#include "Wsockc.h"

#include <QTest>

namespace {

// One workstation's session over the broker transport.
class Workstation {
public:
    // A refused connection leaves socket at 0 instead of failing the test here, so a test can
    // inspect it; aFullServerRefusesTheSession relies on that, and the destructor then has nothing
    // to disconnect.
    explicit Workstation(quint16 port) { socket = transport.NetworkConnect(false, "127.0.0.1", 30, port); }
    ~Workstation() {
        if (socket)
            transport.NetworkDisconnect(socket);
    }

    // Each literal is stored under its position in the list, so the list order is the order in
    // which the server receives the parameters. A broker error passes through to the caller, which
    // is what refusal catches.
    QString call(const QString &name, const QStringList &literals = {}) {
        TParams params;
        for (int i = 0; i < literals.size(); ++i) {
            params[i].PType = TParamType::literal;
            params[i].Value = literals[i];
        }
        return transport.tCall(socket, name, 30, params, "0", security, application);
    }
    QStringList lines(const QString &name, const QStringList &literals = {}) {
        return ResultLines(call(name, literals));
    }
    // Both codes travel as one parameter, joined by a semicolon before scrambling.
    QStringList signOn(const QString &access, const QString &verify) {
        return lines("KNS AV CODE", {ScrambleText(access + ";" + verify)});
    }
    QString createContext(const QString &name) { return call("RLQ CREATE CONTEXT", {ScrambleText(name)}); }

    // The server error a call raises; fails the test when it raises none.
    EBrokerError refusal(const QString &name, const QStringList &literals = {}) {
        try {
            call(name, literals);
        } catch (const EBrokerError &e) {
            return e;
        }
        // qFail records the failure but does not leave this function, so an empty error with code
        // 0 is still returned and the caller's own checks run against it.
        QTest::qFail(qPrintable(name + " was not refused"), __FILE__, __LINE__);
        return EBrokerError({}, {}, 0, {});
    }

    TRLQWinsock transport;
    int socket = 0;
    QString security, application;
};

const QString anticoagContext = "QXAM ANTICOAGULATION CONTEXT";

} // namespace

// The tests share one server and its database, and Qt Test runs them in the order they are
// declared, so stored changes and log entries from earlier tests are there for later ones. Sign-on
// and context belong to a connection, so each test opens its own Workstation.
class TestServerSignOnE2E : public QObject {
    Q_OBJECT
    ServerProcess server;

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
        // A failure here keeps the tests below from running, so they can take server.port() as
        // usable.
        QVERIFY2(server.start(), qPrintable(server.error()));
    }

    void aDemoProviderSignsOnOpensTheContextAndChecksAKey() {
        Workstation ws(server.port());
        QVERIFY(ws.transport.IsConnected);
        const QStringList setup = ws.lines("KNS SIGNON SETUP", {"-35^" + ScrambleText("S-1-22-1-1000"), "1"});
        QCOMPARE(setup.mid(0, 3), (QStringList{"ANTICOAG-DEMO", "DEMO", "ACM"}));
        // The sixth line is 0 on a connection nobody has signed on to;
        // twoSessionsAtOnceKeepTheirOwnState expects 1 there after sign-on.
        QCOMPARE(setup.value(5), QStringLiteral("0"));
        QVERIFY(!ws.lines("KNS INTRO MSG").isEmpty());

        const QStringList signedOn = ws.signOn("DEMOPROV1", "PROVIDER#1");
        // The first line of a successful sign-on is the user's number, 101 here, which KNS GET
        // USER INFO repeats below. A refused sign-on has 0 in its place.
        QCOMPARE(signedOn.mid(0, 3), (QStringList{"101", "0", "0"}));
        QCOMPARE(ws.lines("KNS DIVISION GET"), QStringList{"0"});
        const QStringList user = ws.lines("KNS GET USER INFO");
        QCOMPARE(user.size(), 9);
        QCOMPARE(user.mid(0, 2), (QStringList{"101", "PROVIDER,DEMO"}));
        QCOMPARE(ws.lines("RLQ GET BROKER INFO").value(0), QStringLiteral("180"));

        // The context has to be open before QXWU HASKEY; signing on alone is not enough, as the
        // next test shows.
        QCOMPARE(ws.createContext(anticoagContext), QStringLiteral("1"));
        QCOMPARE(ws.call("QXWU HASKEY", {"KNPROGMODE"}), QStringLiteral("1"));
        QCOMPARE(ws.call("RLQ IM HERE"), QStringLiteral("1"));
    }

    void callsAreRefusedBeforeSignOnAndOutsideTheContext() {
        Workstation ws(server.port());
        EBrokerError e = ws.refusal("QXWU HASKEY", {"KNPROGMODE"});
        QCOMPARE(e.Code, 20002);
        QVERIFY2(e.Action.contains("signed-on session"), qPrintable(e.Action));
        ws.signOn("DEMOPROV1", "PROVIDER#1");
        // The same call is now refused for a different reason: the sign-on is done, but no context
        // has been created.
        e = ws.refusal("QXWU HASKEY", {"KNPROGMODE"});
        QVERIFY2(e.Action.contains("application context"), qPrintable(e.Action));
        // Still without a context, an unknown name is reported by that name and not as a missing
        // context.
        e = ws.refusal("QXAM NOT THERE");
        QVERIFY2(e.Action.contains("QXAM NOT THERE"), qPrintable(e.Action));
    }

    void aUserWithoutTheOptionCannotOpenTheContext() {
        Workstation ws(server.port());
        // The sign-on itself succeeds, so the refusal that follows comes from the context step.
        QCOMPARE(ws.signOn("DEMOCLERK1", "NOCONTEXT#1").value(0), QStringLiteral("104"));
        const EBrokerError e = ws.refusal("RLQ CREATE CONTEXT", {ScrambleText(anticoagContext)});
        QVERIFY2(e.Message.contains("does not have access to option"), qPrintable(e.Message));
    }

    void wrongCodesUntilTheAttemptLimit() {
        Workstation ws(server.port());
        QCOMPARE(ws.signOn("DEMOPROV1", "WRONG#123").mid(0, 4),
                 (QStringList{"0", "0", "0", "Not a valid ACCESS CODE/VERIFY CODE pair."}));
        // An unknown access code uses up an attempt just as a wrong verify code does, so this is
        // the second of three.
        QCOMPARE(ws.signOn("NOSUCH1", "PROVIDER#1").mid(0, 2), (QStringList{"0", "0"}));
        // The third failure on this connection turns the second line from 0 to 1.
        QCOMPARE(ws.signOn("DEMOPROV1", "WRONG#456").mid(0, 2), (QStringList{"0", "1"}));
        // Past the limit even the right pair is refused. The count does not follow the user to a
        // new connection: later tests sign on as DEMOPROV1 again.
        QCOMPARE(ws.signOn("DEMOPROV1", "PROVIDER#1").mid(0, 2), (QStringList{"0", "1"}));
    }

    void twoDivisions() {
        Workstation ws(server.port());
        ws.signOn("DEMODIV1", "DIVISION#1");
        const QStringList divisions = ws.lines("KNS DIVISION GET");
        QCOMPARE(divisions.value(0), QStringLiteral("2"));
        QCOMPARE(ws.lines("KNS DIVISION SET", {"500A"}), QStringList{"1"});
        // The fourth line carries the division just set, so the choice is kept in the session
        // between calls.
        QCOMPARE(ws.lines("KNS GET USER INFO").value(3), QStringLiteral("2^ANTICOAG CLINIC NORTH^500A"));
    }

    void twoSessionsAtOnceKeepTheirOwnState() {
        Workstation provider(server.port()), stranger(server.port());
        provider.signOn("DEMOPROV1", "PROVIDER#1");
        QCOMPARE(provider.createContext(anticoagContext), QStringLiteral("1"));
        QVERIFY(stranger.refusal("QXWU HASKEY", {"KNPROGMODE"}).Action.contains("signed-on"));
        QCOMPARE(provider.call("QXWU HASKEY", {"KNPROGMODE"}), QStringLiteral("1"));
        // Asking both sessions the same question after one has signed on shows that the server
        // keeps the state per connection.
        QCOMPARE(stranger.lines("KNS SIGNON SETUP", {"", "1"}).value(5), QStringLiteral("0"));
        QCOMPARE(provider.lines("KNS SIGNON SETUP", {"", "1"}).value(5), QStringLiteral("1"));
    }

    // Runs last: it changes the expired user's code for good.
    void anExpiredCodeIsChangedAndThenSignsOn() {
        Workstation ws(server.port());
        // An expired code gives 0 for the user, as a wrong one does, but 1 on the third line,
        // where a wrong code gives 0.
        QCOMPARE(ws.signOn("DEMOEXP1", "EXPIRED#1").mid(0, 3), (QStringList{"0", "0", "1"}));
        const QString help = ws.lines("KNS AV HELP").value(0);
        QVERIFY2(help.contains("8 to 20"), qPrintable(help));
        // The old code, the new one and its repetition are scrambled separately and then joined
        // with carets into one parameter.
        auto change = [&](const QString &oldCode, const QString &newCode) {
            return ws.lines("KNS CVC", {ScrambleText(oldCode) + "^" + ScrambleText(newCode) + "^" +
                                        ScrambleText(newCode)});
        };
        // Seven characters including punctuation, so only the length rule is broken.
        QStringList refused = change("EXPIRED#1", "SHORT1.");
        QCOMPARE(refused.value(0), QStringLiteral("1"));
        QVERIFY2(refused.value(1).contains("8 to 20"), qPrintable(refused.value(1)));
        // Fourteen characters satisfy the length rule, leaving the missing punctuation as the
        // reason for refusal. Neither refusal changes the stored code, so EXPIRED#1 is still the
        // old code below.
        refused = change("EXPIRED#1", "NOPUNCTUATION1");
        QVERIFY2(refused.value(1).contains("punctuation"), qPrintable(refused.value(1)));
        QCOMPARE(change("EXPIRED#1", "RENEWED.CODE9"), QStringList{"0"});
        // A successful change also signs this session on, with no second KNS AV CODE call.
        QCOMPARE(ws.lines("KNS GET USER INFO").value(0), QStringLiteral("102"));
        QCOMPARE(ws.createContext(anticoagContext), QStringLiteral("1"));

        // A fresh connection shows that the new code was stored and not just accepted by the
        // session that changed it.
        Workstation again(server.port());
        QCOMPARE(again.signOn("DEMOEXP1", "RENEWED.CODE9").value(0), QStringLiteral("102"));
    }

    void theLogKeepsNoCodes() {
        // The change of the expired code is the last call the tests made.
        QTRY_VERIFY_WITH_TIMEOUT(server.log().contains("call \"KNS CVC\""), 5000);
        const QString log = server.log();
        // Finding the sign-on call first keeps the absence checks below from passing on a log that
        // recorded no sign-ons.
        QVERIFY(log.contains("call \"KNS AV CODE\""));
        for (const char *code : {"PROVIDER#1", "DEMOPROV1", "EXPIRED#1", "RENEWED.CODE9", "WRONG#123"})
            QVERIFY2(!log.contains(code), code);
    }

    void aFullServerRefusesTheSession() {
        // A server of its own keeps the limit of one session away from the other tests.
        ServerProcess full;
        QVERIFY2(full.start({"--max-sessions", "1"}), qPrintable(full.error()));
        Workstation first(full.port());
        QVERIFY(first.transport.IsConnected);
        // The places are those of signed-on sessions.
        first.signOn("DEMOPROV1", "PROVIDER#1");
        // With the single place taken, the refusal comes at connecting, before any sign-on is
        // tried.
        Workstation second(full.port());
        QCOMPARE(second.socket, 0);
        QVERIFY(!second.transport.IsConnected);
    }
};

QTEST_MAIN(TestServerSignOnE2E)
#include "tst_server_e2e_signon.moc"
