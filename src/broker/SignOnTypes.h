// What the broker keeps about signing on: the sign-on parameters and outcome, the signed-on
// user's record, and the parts of connecting that live in the layers above the broker (the
// sign-on sequence, the secure tunnel, the context manager), which reach the broker only through
// the interfaces declared here.
#pragma once

#include <QList>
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

// How the session reaches the server: directly, or through an OpenSSH or a plink tunnel.
enum class TSecure { secureNone, secureAttachmate, securePlink };

// The tunnel switches of the command line.
struct TTunnelOptions {
    TSecure secure = TSecure::secureNone;
    QString port;
    QString user;
    QString password; // the user's own; never logged, shown or put on a command line
    bool hide = false;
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

// One item of a clinical context: a name such as "user.id.logon.tarsatoken" and its value.
struct TContextItem {
    QString Name;
    QString Value;
};
using TContextItemCollection = QList<TContextItem>;

// A clinical context manager that hands a signed-on user to this program and takes one back. It
// is an outside component; this program attaches none, a site's integration may.
class IContextor {
public:
    virtual ~IContextor() = default;
    // Joins the context as the named application; a refusal throws std::runtime_error.
    virtual void Run(const QString &applicationName, const QString &passcode, const QString &site,
                     bool survey) = 0;
    // The items of the current context.
    virtual TContextItemCollection CurrentContext() const = 0;
    virtual void StartContextChange() = 0;
    // With commit, the items become the current context for every application in it.
    virtual void EndContextChange(bool commit, const TContextItemCollection &items) = 0;
};
