// The windows the sign-on sequence opens, and the token service it asks before the sign-on
// window. The program plugs its real windows in; a program without windows gives its own
// stand-ins, and tests give doubles.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TRPCBroker;

class ISignOnWindows {
public:
    virtual ~ISignOnWindows() = default;

    // One sign-on window. Creating it brings it forward (the window that had the foreground is
    // remembered); destroying it gives the foreground back and brings the application forward.
    class SignOnWindow {
    public:
        virtual ~SignOnWindow() = default;
        virtual void SetServerDetails(const QString &server, const QString &volume, const QString &uci,
                                      const QString &port) = 0;
        // Shows it modally; true when it closed with its success mark. Its OK button runs
        // CheckSignOnWindowCodes.
        virtual bool ShowModal() = 0;
    };
    // Nothing when this program has no sign-on window.
    virtual std::unique_ptr<SignOnWindow> CreateSignOnWindow(TRPCBroker &broker) = 0;

    // The system-use notification after a token sign-on, shown modally.
    virtual void ShowNotification(TRPCBroker &broker) = 0;
    // The division window over division lines (record number ^ name ^ station number ^ default
    // flag); the picked item as it shows it, "(station) name", or empty when none was picked.
    virtual QString SelectDivision(const QStringList &divisionLines) = 0;
    // The sign-on error box.
    virtual void ShowSignOnError(const QString &text) = 0;
    virtual void ShowMessage(const QString &text) = 0;
    // A warning with one OK button.
    virtual void ShowWarning(const QString &text) = 0;
    // The verify-code change with the old code already known; true when the code was changed.
    virtual bool ChangeVerifyCode(TRPCBroker &broker, const QString &oldVerifyCode) = 0;
};

// The single-sign-on token service.
class ITokenRoute {
public:
    virtual ~ITokenRoute() = default;
    // A token for this workstation's user, with the broker's token values (SSOiToken, SSOiSECID,
    // SSOiADUPN, SSOiLogonName) filled from it; empty when none could be had.
    virtual QString ObtainToken(TRPCBroker &broker) = 0;
    // Binds the token's identity to the signed-on server user; errors are the route's to ignore.
    virtual void BindUser(TRPCBroker &broker) = 0;
};
