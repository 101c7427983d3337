// The call layer, its log viewer and anticoag-rpc --log against a live anticoag-server with the
// demo users.
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "QXNet.h"
#include "ServerProcess.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "Trpcb.h"
#include "fxBroker.h"

#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString Context = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");

// A main window that keeps the names the call layer shows it.
class CallWatcher : public QMainWindow {
public:
    // Kept in order of arrival, empty names included.
    QStringList shown;

protected:
    bool event(QEvent *event) override {
        if (event->type() == TShowRpcEvent::eventType())
            shown << static_cast<TShowRpcEvent *>(event)->rpcName;
        return QMainWindow::event(event);
    }
};

struct Run {
    // Stays -1 when the program did not finish in time, so a comparison with a real exit code
    // fails.
    int exitCode = -1;
    QString out, err;
};

} // namespace

class TestCallLayer : public QObject {
    Q_OBJECT
    TemporarySettings settings;
    // One server and its database serve all the tests here, and the session opened by the first
    // test is used again by the later ones in this process.
    ServerProcess server;

    Run runRpc(const QStringList &arguments, const QString &codes = "DEMOPROV1;PROVIDER#1");

private slots:
    void initTestCase();
    void sessionCallsAndShowCalls();
    void callTooLongToSendIsRefused();
    void rltWithTheKeyIsLogged();
    void rpcLogPrintsTheEntry();
    void rpcLogNeedsASignOn();
};

void TestCallLayer::initTestCase() {
    QVERIFY2(!ServerProcess::program().isEmpty(), "ANTICOAG_SERVER_BIN not set");
    QVERIFY2(!qEnvironmentVariable("ANTICOAG_RPC_BIN").isEmpty(), "ANTICOAG_RPC_BIN not set");
    QVERIFY2(server.start(), qPrintable(server.error()));
}

Run TestCallLayer::runRpc(const QStringList &arguments, const QString &codes) {
    QProcess rpc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Codes in the environment keep the program from asking for them, and also from choosing the
    // token sign-on, which it takes only when this variable is empty.
    environment.insert("ANTICOAG_AV", codes);
    environment.insert("ANTICOAG_SETTINGS_DIR", settings.folder());
    rpc.setProcessEnvironment(environment);
    // With nothing to read on standard input, a stray prompt cannot wait for the person running
    // the tests.
    rpc.setStandardInputFile(QProcess::nullDevice());
    rpc.start(qEnvironmentVariable("ANTICOAG_RPC_BIN"),
              QStringList{"--server", "127.0.0.1", "--port", QString::number(uint(server.port()))} +
                  arguments);
    if (!rpc.waitForFinished(60000))
        return {};
    return {rpc.exitCode(), QString::fromUtf8(rpc.readAllStandardOutput()),
            QString::fromUtf8(rpc.readAllStandardError())};
}

// Has to stay the first test after initTestCase: it opens the shared broker's session for those
// that follow, and it expects an exact number of logged calls where they compare with a count
// taken beforehand.
void TestCallLayer::sessionCallsAndShowCalls() {
    CallWatcher mainWindow;
    MessageBoxResponder noBoxes;
    SharedBroker()->SetAccessVerifyCodes("DEMOPROV1;PROVIDER#1");
    QVERIFY(
        OpenServerSession(Context, {"S=127.0.0.1", QStringLiteral("P=%1").arg(server.port()), "SHOWRPCS"}));
    QCOMPARE(BaseContext(), Context);
    QCOMPARE(SharedBroker()->User().Name, "PROVIDER,DEMO");

    QVERIFY(UserHasKey("KNPROGMODE"));
    QVERIFY(!UserHasKey("QXES"));
    // A call shows its name and then an empty one, so two calls leave four entries.
    QCOMPARE(mainWindow.shown, (QStringList{"QXWU HASKEY", "", "QXWU HASKEY", ""}));
    QCOMPARE(LoggedCallCount(), 2);
    QStringList entry;
    // Log entries count from 0, so 1 is the second call, the one for QXES. Its last line is the
    // server's answer, 0 for a key the user does not hold.
    LoadLoggedCall(1, entry);
    QCOMPARE(entry.first(), "QXWU HASKEY");
    QVERIFY(entry.contains("literal\tQXES"));
    QCOMPARE(entry.last(), "0");
}

// A parameter of 1000 characters cannot be packed: the call is refused with the broker's reason
// before anything is sent, and the session carries on.
void TestCallLayer::callTooLongToSendIsRefused() {
    const int logged = LoggedCallCount();
    try {
        // The length 1000 takes four digits and the length field holds three, which is the reason
        // quoted in the refusal.
        CallRpc("QXWU HASKEY", {QString(1000, u'K')});
        QFAIL("the call was made");
    } catch (const ECallNotSent &refusal) {
        QCOMPARE(refusal.Message,
                 "QXWU HASKEY was not sent to the server.\r\nIn generation of message to server, call to "
                 "LPack where Length of string of 4 chars exceeds number of chars for output length (3)");
    }
    QCOMPARE(LoggedCallCount(), logged);
    QVERIFY(SharedBroker()->Connected());
    // The refused parameter must not stay behind, or it would go out with the next call.
    QCOMPARE(SharedBroker()->Param().Count(), 0);
    QVERIFY(UserHasKey("KNPROGMODE"));
}

void TestCallLayer::rltWithTheKeyIsLogged() {
    const int logged = LoggedCallCount();
    MessageBoxResponder responder;
    // Queued before the click, because the box opens while the click is still being handled.
    responder.answer(MessageButton::Ok);
    TfrmBroker window;
    window.show();
    QTest::mouseClick(window.btnRLT, Qt::LeftButton);
    QCOMPARE(responder.boxes().size(), 1); // no miracle: the provider holds the key
    QCOMPARE(responder.boxes()[0].caption, "NOTE: Strictly relative indicator:");
    // The button makes one real call, and its entry is therefore the newest in the log.
    QCOMPARE(LoggedCallCount(), logged + 1);
    QStringList entry;
    LoadLoggedCall(LoggedCallCount() - 1, entry);
    QCOMPARE(entry.first(), "QXWU HASKEY");
    QCOMPARE(entry.last(), "1");
}

void TestCallLayer::rpcLogPrintsTheEntry() {
    // The entry goes to standard error and the bare answer to standard output, without a line
    // break, so the two can be compared apart.
    const Run run = runRpc({"--log", "--context", Context, "QXWU HASKEY", "literal:KNPROGMODE"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "1");
    const QStringList lines = run.err.split('\n');
    QCOMPARE(lines.value(0), "QXWU HASKEY");
    QVERIFY2(
        QRegularExpression("^Ran at:\\d\\d:\\d\\d:\\d\\d\\.\\d{1,3} [ap]$").match(lines.value(1)).hasMatch(),
        qPrintable(run.err));
    QVERIFY2(lines.value(2).startsWith("Run time:00:00:"), qPrintable(run.err));
    // The empty last item comes from the line break that ends the printed entry.
    QCOMPARE(
        lines.mid(3),
        (QStringList{" ", "Params ------------------------------------------------------------------",
                     "literal\tKNPROGMODE", " ",
                     "Results -----------------------------------------------------------------", "1", ""}));

    // Without --log nothing but the answer.
    const Run quiet = runRpc({"--context", Context, "QXWU HASKEY", "literal:KNPROGMODE"});
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(quiet.err, "");
}

void TestCallLayer::rpcLogNeedsASignOn() {
    const Run run = runRpc({"--no-sign-on", "--log", "X"});
    // 2 is the exit code for wrong usage; a refused session would give 1.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("--log needs a sign-on; leave out --no-sign-on"), qPrintable(run.err));
}

QTEST_MAIN(TestCallLayer)
#include "tst_calllayer.moc"
