// The SSH tunnel against a live anticoag-server, with a stand-in tunnel program that records its
// arguments and forwards a loopback port: the switches, the command line, the prompts, the
// caption, the password kept off the command line and the process ended with the session.
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXNet.h"
#include "QXNetOptions.h"
#include "RpcSLogin.h"
#include "Screenshot.h"
#include "ServerProcess.h"
#include "SettingsStore.h"
#include "SignOnWindowsDouble.h"
#include "SshTunnel.h"
#include "Trpcb.h"
#include "TunnelPrompts.h"
#include "fAnticoagulator.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// QTest::addColumn and QFETCH carry TSecure between a data function and its test as a metatype.
// The declaration has to stand at global scope and ahead of that use.
Q_DECLARE_METATYPE(TSecure)

namespace {

const QString Caption = QStringLiteral("Anticoagulation Flow Sheet");
const QString ServerAddress = QStringLiteral("127.0.0.2");
const QString Suffix = QStringLiteral(" (SSH Secure connection)");

// Listening without a port number lets the system pick a free one. The probe closes when it goes
// out of scope, so nothing holds the port until the tunnel program or a test listens there.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Makes a real connection and waits up to one second for it. A port nobody listens on gives false,
// which is how the tests see from outside that a tunnel is gone.
bool portAccepts(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

// Read anew on each call and empty when the variable is unset. initTestCase checks for that first,
// and its failure keeps the tests from running.
QString standIn() {
    return qEnvironmentVariable("ANTICOAG_STANDIN_TUNNEL_BIN");
}

} // namespace

// All tests share one server, while init gives each test and each data row a new tunnel port and
// no record. Apart from the last test, which uses the shared broker, a test that connects builds
// its own broker with broker(), so no sign-on or tunnel carries over.
class TestTunnel : public QObject {
    Q_OBJECT
    ServerProcess server;
    QTemporaryDir dir;
    // Zero until init sets it. sshOptions reads it when called, so options have to be built inside
    // a test and not kept from one to the next.
    quint16 tunnelPort = 0;

    QString recordPath() const { return dir.filePath("tunnel-arguments.txt"); }
    // One entry for each line of the record. A missing file gives an empty list, which
    // portInUseIsRefused takes as proof that the program never started. For ssh the entries are
    // -N, -L, the forward and the destination, so the destination is at index 3.
    QStringList recorded() const {
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Only prepares the broker; the tunnel and the sign-on wait for SetConnected(true). The owner
    // may be null, and a test that passes a window can follow its title. The sign-on windows are
    // doubles, so the tests need answer only the tunnel's prompts.
    std::unique_ptr<TRPCBroker> broker(QWidget *owner, const TTunnelOptions &options) {
        auto b = std::make_unique<TRPCBroker>(owner);
        b->SetServer(ServerAddress);
        b->SetListenerPort(server.port());
        b->SetAccessVerifyCodes("DEMOPROV1;PROVIDER#1");
        b->SetSignOnLayer(std::make_shared<TSignOnSequence>(std::make_shared<SignOnWindowsDouble>()));
        b->SetTunnel(std::make_shared<TSshTunnel>(options));
        return b;
    }
    // The secure kind starts as ssh, and the plink tests overwrite it. An empty user is allowed
    // and leads to the username prompt.
    TTunnelOptions sshOptions(const QString &user) const {
        TTunnelOptions options;
        options.secure = TSecure::secureAttachmate;
        options.port = QString::number(int(tunnelPort));
        options.user = user;
        return options;
    }

private slots:
    void initTestCase();
    void init();
    void switches_data();
    void switches();
    void commandLines_data();
    void commandLines();
    void sessionRunsThroughTheTunnel();
    void missingUserIsAskedFor();
    void plinkPasswordStaysOffTheCommandLine();
    void plinkPasswordIsAskedForMasked();
    void failedSignOnEndsTheTunnel();
    void tunnelProgramThatDoesNotRunIsReported_data();
    void tunnelProgramThatDoesNotRunIsReported();
    void portInUseIsRefused();
    void toolShowsTheSecureConnection();
};

void TestTunnel::initTestCase() {
    QVERIFY2(!standIn().isEmpty(), "ANTICOAG_STANDIN_TUNNEL_BIN is not set");
    // The server listens on a loopback address of its own, apart from the tunnel's end: a broker that
    // went to the server's name at the tunnel port would find nothing there.
    QVERIFY2(server.start({}, ServerAddress), qPrintable(server.error()));
    QVERIFY(dir.isValid());
    qputenv("STANDIN_TUNNEL_RECORD", recordPath().toUtf8());
    for (const QString &value : {SshProgramValue, PlinkProgramValue})
        QVERIFY(
            SettingsStore::writeValue(SettingsStore::Store::Machine, TunnelSettingsKey, value, standIn()));
}

// Without the removal a test could pass on the arguments recorded by the one before it. Removing a
// file that isn't there does no harm.
void TestTunnel::init() {
    QFile::remove(recordPath());
    tunnelPort = freePort();
}

void TestTunnel::switches_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TSecure>("secure");
    QTest::addColumn<QStringList>("values"); // port, user, password, hidden
    // P= is the server's port and must not leak into the tunnel's, so the expected port is empty
    // although 9200 was given.
    QTest::newRow("none") << QStringList{"S=host", "P=9200"} << TSecure::secureNone
                          << QStringList{"", "", "", "shown"};
    // The switch names match in any case but the value keeps its own: SshUser=Clinic gives
    // "Clinic".
    QTest::newRow("ssh in any case") << QStringList{"ssh", "sshport=9300", "SshUser=Clinic"}
                                     << TSecure::secureAttachmate
                                     << QStringList{"9300", "Clinic", "", "shown"};
    // The order on the command line decides, so PLINK ahead of SSH gives plink. SSHHIDE is
    // independent of that choice.
    QTest::newRow("first of ssh and plink wins") << QStringList{"PLINK", "SSH", "SSHHIDE"}
                                                 << TSecure::securePlink << QStringList{"", "", "", "hidden"};
    // Only the first equals sign parts the name from the value: SSHPW=a=b c gives the password
    // "a=b c", with its blank kept.
    QTest::newRow("values as typed") << QStringList{"SSH", "SSHPW=a=b c", "SSHUSER=x=y"}
                                     << TSecure::secureAttachmate << QStringList{"", "x=y", "a=b c", "shown"};
    // SSHUSER and SSHPW don't turn the tunnel on by themselves either, so the kind stays
    // secureNone.
    QTest::newRow("a bare name is no value")
        << QStringList{"SSHUSER", "SSHPW"} << TSecure::secureNone << QStringList{"", "", "", "shown"};
}

void TestTunnel::switches() {
    QFETCH(QStringList, arguments);
    QFETCH(TSecure, secure);
    QFETCH(QStringList, values);
    const TTunnelOptions options = ParseSessionOptions(arguments).tunnel;
    QCOMPARE(options.secure, secure);
    // The four settings are compared as one list, so a failure shows the index that differs. The
    // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE((QStringList{options.port, options.user, options.password, options.hide ? "hidden" : "shown"}),
             values);
}

void TestTunnel::commandLines_data() {
    QTest::addColumn<TSecure>("secure");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("ssh") << TSecure::secureAttachmate << "clinic.example"
                         << "u" << QStringList{"-N", "-L", "9300:clinic.example:9200", "u@clinic.example"};
    // The colons of the address would run into those that part the forward, so slashes stand
    // between the pieces: 9300, fd00::5 and 9200 give 9300/fd00::5/9200.
    QTest::newRow("ssh to an IPv6 address")
        << TSecure::secureAttachmate << "fd00::5"
        << "u" << QStringList{"-N", "-L", "9300/fd00::5/9200", "u@fd00::5"};
    // With no user the at sign goes too, leaving the bare server name.
    QTest::newRow("ssh without a user")
        << TSecure::secureAttachmate << "clinic.example"
        << "" << QStringList{"-N", "-L", "9300:clinic.example:9200", "clinic.example"};
    QTest::newRow("plink") << TSecure::securePlink << "clinic.example"
                           << "u"
                           << QStringList{"-L", "9300:clinic.example:9200", "u@clinic.example", "-pwfile",
                                          "/pw"};
}

// The password file path is passed for every row, but only the plink row expects it back. The ssh
// rows thus also show that it's left out there.
void TestTunnel::commandLines() {
    QFETCH(TSecure, secure);
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QStringList, arguments);
    const TTunnelCommand command =
        TunnelCommand(secure, TunnelForward(secure, "9300", server, 9200), user, server, "/pw");
    QCOMPARE(command.arguments, arguments);
    QCOMPARE(command.program, standIn());
}

void TestTunnel::sessionRunsThroughTheTunnel() {
    QMainWindow owner;
    owner.setWindowTitle(Caption);
    auto b = broker(&owner, sshOptions("u"));
    b->SetConnected(true);
    QVERIFY2(b->Connected(), qPrintable(b->RPCBError()));
    QCOMPARE(recorded(),
             (QStringList{"-N", "-L", QStringLiteral("%1:127.0.0.2:%2").arg(tunnelPort).arg(server.port()),
                          "u@127.0.0.2"}));
    QCOMPARE(b->IPsecSecurity, 2);
    QCOMPARE(owner.windowTitle(), Caption + Suffix);
    QVERIFY(b->Tunnel()->Running());

    // The session really goes through the tunnel: without it the broker has no way to the server.
    b->SetRemoteProcedure("KNS GET USER INFO");
    b->Call();
    QCOMPARE(b->Results().value(1), "PROVIDER,DEMO");

    b->SetConnected(false);
    QVERIFY(!b->Tunnel()->Running());
    QCOMPARE(owner.windowTitle(), Caption);
    // Running() is the tunnel object's own word. A refused connection shows that nothing listens
    // at the port any more.
    QVERIFY(!portAccepts(tunnelPort));
}

void TestTunnel::missingUserIsAskedFor() {
    QString caption;
    // Set up before SetConnected, which opens the prompt modally and doesn't return until it's
    // closed. The texts are copied out here, as the prompt may be gone by the time they are
    // compared.
    answerModal<TfrmTunnelPrompt>([&caption](TfrmTunnelPrompt *prompt) {
        caption =
            prompt->windowTitle() + u'|' + prompt->lblPrompt->text() + u'|' + prompt->lblCommandLine->text();
        QTest::keyClicks(prompt->edtAnswer, "clinic");
        saveScreenshot(prompt, "ssh-username-prompt");
        prompt->btnOK->click();
    });
    auto b = broker(nullptr, sshOptions({}));
    b->SetConnected(true);
    QVERIFY2(b->Connected(), qPrintable(b->RPCBError()));
    QCOMPARE(caption,
             "Enter SSH username|&Enter the username for the SSH connection:|Or Enter it on the  command "
             "line as  SSHUser=username");
    QCOMPARE(recorded().value(3), "clinic@127.0.0.2");
    QCOMPARE(b->SSHUser, "clinic");

    // Asked once: connecting again uses the answer.
    b->SetConnected(false);
    // Without this the first connection's record could satisfy the check below, even if the second
    // one passed no user.
    QFile::remove(recordPath());
    b->SetConnected(true);
    QVERIFY(b->Connected());
    QCOMPARE(recorded().value(3), "clinic@127.0.0.2");
}

void TestTunnel::plinkPasswordStaysOffTheCommandLine() {
    TTunnelOptions options = sshOptions("u");
    options.secure = TSecure::securePlink;
    // The blank shows that the password is handed over whole and not cut at the first space.
    options.password = "s3cret pass";
    auto b = broker(nullptr, options);
    b->SetConnected(true);
    QVERIFY2(b->Connected(), qPrintable(b->RPCBError()));
    const QStringList lines = recorded();
    QCOMPARE(lines.mid(0, 4),
             (QStringList{"-L", QStringLiteral("%1:127.0.0.2:%2").arg(tunnelPort).arg(server.port()),
                          "u@127.0.0.2", "-pwfile"}));
    const QString passwordFile = lines.value(4);
    QVERIFY(!passwordFile.contains("s3cret"));
    // The report shows that the file could be read while the program ran and was closed to other
    // users. Comparing the whole rest also rules out further arguments.
    QCOMPARE(lines.mid(5), (QStringList{"password file: s3cret pass", "password file open to others: no"}));
    // Gone once the tunnel is up.
    QVERIFY(!QFile::exists(passwordFile));
}

void TestTunnel::plinkPasswordIsAskedForMasked() {
    // Starts as Normal so that a prompt which never opened, or one that shows what is typed, fails
    // the comparison with Password.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString caption;
    answerModal<TfrmTunnelPrompt>([&](TfrmTunnelPrompt *prompt) {
        caption = prompt->windowTitle();
        echo = prompt->edtAnswer->echoMode();
        QTest::keyClicks(prompt->edtAnswer, "typed");
        saveScreenshot(prompt, "plink-password-prompt");
        prompt->btnOK->click();
    });
    TTunnelOptions options = sshOptions("u");
    options.secure = TSecure::securePlink;
    auto b = broker(nullptr, options);
    b->SetConnected(true);
    QVERIFY2(b->Connected(), qPrintable(b->RPCBError()));
    QCOMPARE(caption, "Enter Plink Password");
    QCOMPARE(echo, QLineEdit::Password);
    // Index 5 is the first line after plink's five arguments, so the typed password reached the
    // program through the file.
    QCOMPARE(recorded().value(5), "password file: typed");
}

// The server can refuse the codes only once the tunnel carries the connection. The failure
// therefore has to end a running program and take the suffix off the title again.
void TestTunnel::failedSignOnEndsTheTunnel() {
    QMainWindow owner;
    owner.setWindowTitle(Caption);
    auto b = broker(&owner, sshOptions("u"));
    b->SetAccessVerifyCodes("NOSUCHUSER;WRONG#1");
    QVERIFY_THROWS_EXCEPTION(EBrokerError, b->SetConnected(true));
    QVERIFY(!b->Connected());
    QVERIFY(!b->Tunnel()->Running());
    QCOMPARE(owner.windowTitle(), Caption);
    QVERIFY(!portAccepts(tunnelPort));
}

void TestTunnel::tunnelProgramThatDoesNotRunIsReported_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason");
    // This row fails at the start of the program, the next one after it: /bin/false does start,
    // but exits with code 1 before it forwards anything.
    QTest::newRow("missing") << dir.filePath("no-such-tunnel-program") << "execvp: No such file or directory";
    QTest::newRow("ends at once") << QStringLiteral("/bin/false") << "it ended with exit code 1";
}

void TestTunnel::tunnelProgramThatDoesNotRunIsReported() {
    QFETCH(QString, program);
    QFETCH(QString, reason);
    QVERIFY(SettingsStore::writeValue(SettingsStore::Store::Machine, TunnelSettingsKey, SshProgramValue,
                                      program));
    // The QTest macros return from the function when they fail, so the setting is put back by a
    // guard. Otherwise the later ssh tests would start the wrong program.
    const auto restore = qScopeGuard([] {
        SettingsStore::writeValue(SettingsStore::Store::Machine, TunnelSettingsKey, SshProgramValue,
                                  standIn());
    });
    auto b = broker(nullptr, sshOptions("u"));
    try {
        b->SetConnected(true);
        QFAIL("connected without a tunnel");
    } catch (const EBrokerError &error) {
        QCOMPARE(
            error.Message,
            QStringLiteral("The SSH tunnel to 127.0.0.2 could not be opened: %1 (%2).").arg(reason, program));
    }
    QVERIFY(!b->Connected());
}

void TestTunnel::portInUseIsRefused() {
    // The squatter takes connections, so a broker that merely tried the port would think its
    // tunnel was up. It has to keep listening until the end of the test.
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost, tunnelPort));
    auto b = broker(nullptr, sshOptions("u"));
    try {
        b->SetConnected(true);
        QFAIL("connected to whatever held the tunnel port");
    } catch (const EBrokerError &error) {
        QCOMPARE(
            error.Message,
            QStringLiteral("The SSH tunnel port %1 is already in use on this workstation.").arg(tunnelPort));
    }
    // No record means the port was checked before the tunnel program was started.
    QVERIFY(recorded().isEmpty());
}

void TestTunnel::toolShowsTheSecureConnection() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    // The window signs on through the shared broker while FormCreate runs, so the codes have to be
    // set first. P= names the server's port and SSHPORT= the near end of the tunnel.
    SharedBroker()->SetAccessVerifyCodes("DEMOPROV1;PROVIDER#1");
    QVERIFY(w.FormCreate({"S=127.0.0.2", "P=" + QString::number(int(server.port())), "D=1005", "SSH",
                          "SSHUSER=u", "SSHPORT=" + QString::number(int(tunnelPort))}));
    QCOMPARE(recorded().value(3), "u@127.0.0.2");
    QCOMPARE(w.windowTitle(), Caption + Suffix);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    saveScreenshot(&w, "tool-through-ssh-tunnel");
    // The shared broker isn't owned by this window, so the connection is ended by hand while the
    // window still exists to show its plain title.
    SharedBroker()->SetConnected(false);
    QCOMPARE(w.windowTitle(), Caption);
}

QTEST_MAIN(TestTunnel)
#include "tst_tunnel.moc"
