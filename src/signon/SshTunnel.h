// The SSH tunnel a site asks for on the command line: the tunnel program started on the
// workstation before the broker connects, and the broker then reaching the server through it.
#pragma once

#include "SignOnTypes.h"
#include "Trpcb.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

// The port forward "tunnel port:server:server port"; the OpenSSH-style client takes a
// server name with ":" (an IPv6 address) only with "/" between the three parts.
QString TunnelForward(TSecure secure, const QString &tunnelPort, const QString &server, int serverPort);

// The tunnel program and its arguments. A plink password travels in the file passwordFile, never
// on the command line, where every local user could read it.
struct TTunnelCommand {
    QString program;
    QStringList arguments;
};
TTunnelCommand TunnelCommand(TSecure secure, const QString &forward, const QString &user,
                             const QString &server, const QString &passwordFile);

// The machine-wide settings that name the tunnel programs; a site whose programs are not on the
// search path sets them.
inline const QString TunnelSettingsKey = QStringLiteral("Software\\Tarsa\\Broker");
inline const QString SshProgramValue = QStringLiteral("SSHProgram");
inline const QString PlinkProgramValue = QStringLiteral("PlinkProgram");

class TSshTunnel : public ITunnel {
public:
    explicit TSshTunnel(TTunnelOptions options);
    ~TSshTunnel() override;

    // Copies the switches into the broker; with a tunnel selected, asks for what is missing,
    // starts the program, waits for it to come up and points the broker at the tunnel's end on
    // this workstation.
    void Start(TRPCBroker &broker, QString &server, int &port) override;
    bool Running() const override;
    void End() override;

private:
    // The password in a file only this user can read, for the tunnel program to take.
    QString writePasswordFile(const QString &password);
    void waitForTunnel(int localPort);

    TTunnelOptions options;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryFile> passwordFile;
};
