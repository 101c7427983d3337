// What the broker keeps about signing on: the sign-on parameters and outcome, the signed-on
// user's record, and the parts of connecting that live in the layers above the broker (the
// sign-on sequence, the secure tunnel, the context manager), which reach the broker only through
// the interfaces declared here.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TRPCBroker;

// The position is the mode's code.
enum class TLoginMode { lmAVCodes, lmAppHandle, lmSSOi };

class TTarsaLogin {
public:
    QString LogInHandle; // a handle or token the server validates instead of codes
    QString NTToken;
    QString AccessCode;
    QString VerifyCode;
    QString Division; // station number to set without asking, in the silent routes
    TLoginMode Mode = TLoginMode::lmAVCodes;
    QStringList DivList; // the last "KNS DIVISION GET" answer, count line included
    std::function<void(TTarsaLogin &)> OnFailedLogin;
    bool MultiDivision = false;
    QString DUZ;
    QString ErrorText; // reason of the last failure
    bool PromptDivision = false;
    bool IsProductionAccount = false;
    QString DomainName;
};

class TTarsaUser {
public:
    QString DUZ;
    QString Name;
    QString StandardName;
    QString Division;
    bool VerifyCodeChngd = false;
    QString Title;
    QString ServiceSection;
    QString Language;
    QString DTime;
    QString Kpid;
};

// The sign-on layer as the broker sees it. The program gives each broker one; without it a
// broker cannot sign on.
class ISignOnLayer {
public:
    virtual ~ISignOnLayer() = default;
    // Runs between opening the socket and reporting the broker connected. On failure the socket
    // is closed and EBrokerError 20004 is thrown.
    virtual void PerformSignOn(TRPCBroker &broker) = 0;
    // Context names travel scrambled like codes.
    virtual QString ScrambleText(const QString &text) const = 0;
    // A notice for the user while connecting (the debug-mode instructions).
    virtual void ShowMessage(const QString &text) = 0;
};

// A secure tunnel to the server, started on the workstation while connecting.
class ITunnel {
public:
    virtual ~ITunnel() = default;
    // Reads the tunnel options into the broker and, when a tunnel is selected, starts it and
    // changes server and port to the ones to connect to.
    virtual void Start(TRPCBroker &broker, QString &server, int &port) = 0;
    virtual bool Running() const = 0;
    // Ends the tunnel process.
    virtual void End() = 0;
};

// A clinical context manager that hands a signed-on user to this program and takes one back.
class IContextor {
public:
    virtual ~IContextor() = default;
    // The token of the user in the current context; empty when there is none.
    virtual QString GetCCOWtoken(TRPCBroker &broker) = 0;
    // Publishes the user who has just signed on.
    virtual void PublishUser(TRPCBroker &broker) = 0;
};
