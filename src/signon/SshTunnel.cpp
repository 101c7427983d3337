#include "SshTunnel.h"

#include "Clock.h"
#include "SettingsStore.h"
#include "TunnelPrompts.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The tunnel's end on this workstation: the tunnel program listens there, not on the server.
const QString TunnelEnd = QStringLiteral("127.0.0.1");

QString configuredProgram(const QString &valueName, const QString &fallback) {
    const std::optional<QString> stored =
        SettingsStore::readValue(SettingsStore::Store::Machine, TunnelSettingsKey, valueName);
    return stored && !stored->isEmpty() ? *stored : fallback;
}

bool takesConnections(int localPort, int waitMs = 250) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(TunnelEnd), quint16(localPort));
    return probe.waitForConnected(waitMs);
}

QString userAt(const QString &user, const QString &server) {
    return user.isEmpty() ? server : user + u'@' + server;
}

} // namespace

QString TunnelForward(TSecure secure, const QString &tunnelPort, const QString &server, int serverPort) {
    const QChar separator = secure == TSecure::secureAttachmate && server.contains(u':') ? u'/' : u':';
    return tunnelPort + separator + server + separator + QString::number(serverPort);
}

TTunnelCommand TunnelCommand(TSecure secure, const QString &forward, const QString &user,
                             const QString &server, const QString &passwordFile) {
    if (secure == TSecure::securePlink) {
#ifdef Q_OS_WIN
        const QString plink = QStringLiteral("plink.exe");
#else
        const QString plink = QStringLiteral("plink");
#endif
        return {configuredProgram(PlinkProgramValue, plink),
                {"-L", forward, userAt(user, server), "-pwfile", passwordFile}};
    }
#ifdef Q_OS_WIN
    return {configuredProgram(SshProgramValue, QStringLiteral("SSH")),
            {"-L", forward, "-S", "-o", "TryEmptyPassword yes", "-o", "FipsMode yes", "-o",
             "connectionReuse no", userAt(user, server)}};
#else
    // OpenSSH: forward only, no remote command; the server's host key is checked against the
    // known hosts as OpenSSH always does.
    return {configuredProgram(SshProgramValue, QStringLiteral("ssh")),
            {"-N", "-L", forward, userAt(user, server)}};
#endif
}

TSshTunnel::TSshTunnel(TTunnelOptions options) : options(std::move(options)) {}

TSshTunnel::~TSshTunnel() {
    End();
}

void TSshTunnel::Start(TRPCBroker &broker, QString &server, int &port) {
    // The switches are read at every connect; what was asked for once is kept for the next.
    broker.UseSecureConnection = options.secure;
    if (!options.port.isEmpty())
        broker.SSHport = options.port;
    if (!options.user.isEmpty())
        broker.SSHUser = options.user;
    if (!options.password.isEmpty())
        broker.SSHpw = options.password;
    broker.SSHHide = options.hide;
    broker.IPsecSecurity = 0;
    if (options.secure == TSecure::secureNone)
        return;
    End();

    bool portGiven = false;
    const int tunnelPort = broker.SSHport.toInt(&portGiven);
    const int localPort = portGiven && tunnelPort > 0 ? tunnelPort : broker.ListenerPort();
    // Whatever already listens there would get the session instead of the tunnel.
    if (takesConnections(localPort))
        throw EBrokerError(
            QStringLiteral("The SSH tunnel port %1 is already in use on this workstation.").arg(localPort),
            QStringLiteral("SSH tunnel"), 0, QString());
    if (broker.SSHUser.isEmpty())
        broker.SSHUser = AskSshUsername();
    const bool plink = options.secure == TSecure::securePlink;
    if (plink && broker.SSHpw.isEmpty())
        broker.SSHpw = AskPlinkPassword();

    const TTunnelCommand command = TunnelCommand(
        options.secure,
        TunnelForward(options.secure, QString::number(localPort), server, broker.ListenerPort()),
        broker.SSHUser, server, plink ? writePasswordFile(broker.SSHpw) : QString());
    process = std::make_unique<QProcess>();
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_WIN
    // The tunnel program's console stays out of the user's way: minimised, or hidden on request.
    process->setCreateProcessArgumentsModifier(
        [hide = options.hide](QProcess::CreateProcessArguments *arguments) {
            arguments->flags |= CREATE_NEW_CONSOLE;
            arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            arguments->startupInfo->wShowWindow = hide ? SW_HIDE : SW_SHOWMINNOACTIVE;
        });
#endif
    process->start();
    waitForTunnel(localPort);
    // The tunnel program has read the password by now; it is not left on the disk.
    passwordFile.reset();
    if (!Running()) {
        const QString reason = process->error() == QProcess::FailedToStart
                                   ? process->errorString()
                                   : QStringLiteral("it ended with exit code %1").arg(process->exitCode());
        throw EBrokerError(QStringLiteral("The SSH tunnel to %1 could not be opened: %2 (%3).")
                               .arg(server, reason, command.program),
                           QStringLiteral("SSH tunnel"), 0, QString());
    }

    if (!broker.SSHUser.isEmpty())
        broker.IPsecSecurity = 2;
    server = TunnelEnd;
    port = localPort;
}

QString TSshTunnel::writePasswordFile(const QString &password) {
    // A temporary file is readable and writable by its owner only.
    passwordFile = std::make_unique<QTemporaryFile>();
    if (!passwordFile->open())
        return {};
    passwordFile->write(password.toUtf8());
    passwordFile->flush();
    return passwordFile->fileName();
}

void TSshTunnel::waitForTunnel(int localPort) {
    // The tunnel program gives no sign that it is up, so it gets five seconds; the wait ends
    // sooner when its end on this workstation takes connections (a tunnel program opens it once
    // the server has let the user in) or when the program has ended.
    QElapsedTimer waited;
    waited.start();
    const int limit = Clock::timerInterval(5000);
    while (waited.elapsed() < limit) {
        if (process->state() == QProcess::NotRunning || process->waitForFinished(50))
            return;
        if (takesConnections(localPort, int(std::clamp<qint64>(limit - waited.elapsed(), 1, 250))))
            return;
    }
}

bool TSshTunnel::Running() const {
    return process && process->state() != QProcess::NotRunning;
}

void TSshTunnel::End() {
    if (process && process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
    process.reset();
    passwordFile.reset();
}
