// Signing on from the command line: the codes from the environment or typed on the terminal
// without echo, and the sign-on's windows played on standard error and the terminal.
#pragma once

#include "SignOnWindows.h"

#include <QString>

#include <optional>

// "access;verify" from ANTICOAG_AV, else asked on the terminal. Nothing, with the reason, when
// neither is there or the user typed no access code.
std::optional<QString> SignOnCodes(QString &error);

// The user's pick among several divisions: the given station number, or one chosen on the
// terminal when none was given.
class TerminalSignOnWindows : public ISignOnWindows {
public:
    explicit TerminalSignOnWindows(const QString &station) : station(station) {}

    // The command line has no sign-on window: its codes were gathered before connecting.
    std::unique_ptr<SignOnWindow> CreateSignOnWindow(TRPCBroker &) override { return nullptr; }
    // The notice after a token sign-on has no place on a command line.
    void ShowNotification(TRPCBroker &) override {}
    QString SelectDivision(const QStringList &divisionLines) override;
    void ShowSignOnError(const QString &text) override { ShowMessage(text); }
    void ShowMessage(const QString &text) override;
    void ShowWarning(const QString &text) override { ShowMessage(text); }
    bool ChangeVerifyCode(TRPCBroker &broker, const QString &oldVerifyCode) override;

private:
    QString station;
};
