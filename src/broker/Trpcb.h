// The broker component through which the program talks to the clinical server, the parameter
// model of a remote call (kinds, subscripted lists, the parameter list), the broker's exception,
// and the reading of a result as lines.
#pragma once

#include "SignOnTypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QCollator;
class TRLQWinsock;
class TParamRecord;
class TParams;
namespace Wire {
struct Answer;
enum class DataForm;
} // namespace Wire

// The position of a kind is its code.
enum class TParamType { literal, reference, list, global, empty, stream, undefined };

// The broker's exception: what was being done, the code from the broker's tables and its text.
class EBrokerError : public std::exception {
public:
    EBrokerError(const QString &message, const QString &action, int code, const QString &mnemonic);
    const char *what() const noexcept override { return FWhat.constData(); }

    QString Message;
    QString Action;
    int Code = 0;
    QString Mnemonic;

private:
    QByteArray FWhat;
};

// Holds the value of one list entry.
class TString {
public:
    QString Str;
};

// A subscripted list: unique subscripts compared without regard to letter case, kept in the order
// they were added or, while Sorted, in the workstation locale's case-insensitive order.
class TMult {
public:
    explicit TMult(const QString &name = {});
    ~TMult();
    TMult(const TMult &) = delete;
    TMult &operator=(const TMult &) = delete;

    // mult["7"] = "x" adds or replaces; reading an absent subscript throws std::invalid_argument
    // with the "is undefined" text.
    class Item {
    public:
        operator QString() const { return FMult.Get(FSubscript); }
        Item &operator=(const QString &value) {
            FMult.Set(FSubscript, value);
            return *this;
        }

    private:
        friend class TMult;
        Item(TMult &mult, const QString &subscript) : FMult(mult), FSubscript(subscript) {}
        TMult &FMult;
        QString FSubscript;
    };
    Item operator[](const QString &subscript) { return Item(*this, subscript); }
    QString operator[](const QString &subscript) const { return Get(subscript); }
    QString Get(const QString &subscript) const;
    // Adding more than 65535 entries throws std::out_of_range.
    void Set(const QString &subscript, const QString &value);

    quint16 Count() const { return quint16(FEntries.size()); }
    QString First() const;
    QString Last() const;
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    int Position(const QString &subscript) const;
    QString Subscript(int position) const;
    // The neighbouring subscript in Direction's sense; "" past either end, for an absent start
    // or Direction 0. An empty start gives First (Direction > 0) or Last.
    QString Order(const QString &StartSubscript, int Direction) const;
    void Assign(const TMult &source);
    // Subscripts "0", "1", ... by line.
    void Assign(const QStringList &lines);

    QString Name;

private:
    friend class TParamRecord;
    struct Entry {
        QString subscript;
        TString value;
    };
    QString undefinedText(const QString &subscript) const;
    void sortEntries();
    qsizetype sortedInsertPosition(const QString &subscript) const;
    void rebuildIndex() const;

    std::vector<Entry> FEntries;
    bool FSorted = false;
    std::unique_ptr<QCollator> FCollator;
    TParamRecord *FOwner = nullptr;
    // Case-folded subscript to position; rebuilt when sorted inserts shift positions.
    mutable QHash<QString, qsizetype> FIndex;
    mutable bool FIndexValid = true;
};

// One parameter of a call.
class TParamRecord {
public:
    TParamRecord();
    TParamRecord(const TParamRecord &) = delete;
    TParamRecord &operator=(const TParamRecord &) = delete;

    QString Value; // literal, reference, stream
    TParamType PType = TParamType::undefined;
    TMult Mult; // list, global

private:
    friend class TParams;
    friend class TMult;
    TParams *FOwner = nullptr;
};

// The parameters of the next call: 0-based slots, each empty or holding one record. Slots
// appear on read and on write; an empty slot reads as a new undefined record.
class TParams {
public:
    // The broker that owns the list names it in the "is undefined" text of its lists; without
    // one the lists name only themselves.
    using OwnerName = std::function<QString()>;
    explicit TParams(OwnerName brokerName = {});
    ~TParams();
    TParams(const TParams &) = delete;
    TParams &operator=(const TParams &) = delete;

    TParamRecord &operator[](int index) { return GetParameter(index); }
    // An index beyond 65534 throws std::out_of_range.
    TParamRecord &GetParameter(int index);
    // Stores the record only into an empty slot; otherwise the slot keeps its record.
    void SetParameter(int index, std::unique_ptr<TParamRecord> record);
    // The record of a slot without creating one; nullptr for an empty or absent slot.
    const TParamRecord *Slot(int index) const;
    quint16 Count() const { return quint16(FSlots.size()); }
    void Clear();
    void Assign(const TParams &source);

private:
    friend class TMult;
    void extendTo(int index);
    int indexOf(const TParamRecord *record) const;

    OwnerName FBrokerName;
    std::vector<std::unique_ptr<TParamRecord>> FSlots;
};

// A result text as lines: split at CR LF, lone LF or lone CR; a final line break adds no line.
QStringList ResultLines(const QString &text);

enum class TShowErrorMsgs { semRaise, semQuiet };

// The connection to the clinical server: settings, the next call's parameters, the last call's
// results, sign-on, application contexts and the keep-alive. The component name is the object
// name; the owner is the parent.
class TRPCBroker : public QObject {
    Q_OBJECT
public:
    // Reads the defaults from the machine-wide "Software\Tarsa\Broker", writing back missing
    // ones; a stored ClearParameters, ClearResults or ListenerPort that is not a whole number
    // throws std::invalid_argument.
    explicit TRPCBroker(QObject *owner = nullptr);
    ~TRPCBroker() override;

    // Writing true connects and signs on, writing false disconnects.
    bool Connected() const { return FConnected; }
    void SetConnected(bool value);

    bool CreateContext(const QString &strContext);
    void Call();
    void lstCall(QStringList &OutputBuffer);
    QString strCall();
    QString pchCall();

    bool ClearParameters() const { return FClearParameters; }
    void SetClearParameters(bool value); // true clears Param now
    bool ClearResults() const { return FClearResults; }
    void SetClearResults(bool value); // true clears Results now
    const QStringList &Results() const { return FResults; }
    void SetResults(const QStringList &lines) { FResults = lines; }
    TParams &Param() { return FParams; }
    QString Server() const { return FServer; }
    void SetServer(const QString &value); // another name disconnects first
    int RPCTimeLimit() const { return FRPCTimeLimit; }
    void SetRPCTimeLimit(int seconds); // never below 30

    QString BrokerVersion() const { return FBrokerVersion; }
    QString AccessVerifyCodes() const { return FAccessVerifyCodes; }
    void SetAccessVerifyCodes(const QString &value) { FAccessVerifyCodes = value; }
    bool Connecting() const { return FConnecting; }
    QString CurrentContext() const { return FCurrentContext; }
    bool DebugMode() const { return FDebugMode; }
    void SetDebugMode(bool value) { FDebugMode = value; }
    int ListenerPort() const { return FListenerPort; }
    void SetListenerPort(int value) { FListenerPort = value; }
    QString OnCallResultStr() const { return FOnCallResultStr; }
    QString RemoteProcedure() const { return FRemoteProcedure; }
    void SetRemoteProcedure(const QString &value) { FRemoteProcedure = value; }
    QString RpcVersion() const { return FRpcVersion; }
    void SetRpcVersion(const QString &value) { FRpcVersion = value; }
    // A broker given the socket of an open session joins it on connecting instead of opening one.
    int Socket() const { return FSocket; }
    void SetSocket(int value) { FSocket = value; }
    bool KernelLogIn() const { return FKernelLogIn; }
    void SetKernelLogIn(bool value) { FKernelLogIn = value; }
    TTarsaLogin &LogIn() { return FLogIn; }
    TTarsaUser &User() { return FUser; }
    void SetUser(const TTarsaUser &value) { FUser = value; }
    TShowErrorMsgs ShowErrorMsgs() const { return FShowErrorMsgs; }
    void SetShowErrorMsgs(TShowErrorMsgs value) { FShowErrorMsgs = value; }
    QString RPCBError() const { return FRPCBError; }
    void SetRPCBError(const QString &value) { FRPCBError = value; }
    QString SecurityPhrase() const { return FSecurityPhrase; }
    void SetSecurityPhrase(const QString &value) { FSecurityPhrase = value; }

    // Events. OnRPCBFailure and OnPulseError, when set, receive errors instead of their being
    // raised; OnRPCCall fires after every call.
    std::function<void(TRPCBroker &)> OnRPCBFailure;
    std::function<void(TRPCBroker &, const QString &)> OnPulseError;
    std::function<void(TRPCBroker &)> OnRPCCall;

    // The keep-alive timer, in milliseconds of nominal time; the timer runs between calls while
    // connected.
    int KeepAliveInterval() const { return FPulseInterval; }
    void SetKeepAliveInterval(int ms);
    bool KeepAliveRunning() const { return FPulse.isActive(); }
    // One tick of the keep-alive: "RLQ IM HERE", the caller's call state kept. Raises its error
    // when OnPulseError is not set.
    void KeepAlive();

signals:
    // The keep-alive timer found the session gone (the broker has disconnected). Without a
    // receiver the error goes to the general error display like any other.
    void PulseLostConnection();

public:
    // Context manager (none unless attached), tunnel and token values of the other sign-on routes.
    std::shared_ptr<IContextor> Contextor() const { return FContextor; }
    void SetContextor(std::shared_ptr<IContextor> contextor) { FContextor = std::move(contextor); }
    QString CCOWLogonIDName, CCOWLogonIDValue, CCOWLogonName, CCOWLogonNameValue;
    QString TarsaDomain;
    QString CCOWLogonKpid, CCOWLogonKpidValue;
    // The user's token from the context manager's current context, with the broker's context
    // items filled from it; empty when the context holds none.
    QString GetCCOWtoken(IContextor &contextor);
    // True when the current context names no user.
    bool IsUserCleared();
    bool WasUserDefined() const { return FWasUserDefined; }
    // True when the proposed items name another user than the one this broker signed on.
    bool IsUserContextPending(const TContextItemCollection &aContextItemCollection) const;
    // The CCOW token the server gave last, kept for the whole process; the sign-on window forgets
    // it so that a new user does not inherit it.
    static QString CCOWtoken();
    static void ForgetCCOWtoken();
    TSecure UseSecureConnection = TSecure::secureNone;
    QString SSHport, SSHUser, SSHpw;
    bool SSHHide = false;
    QString SSOiToken, SSOiSECID, SSOiADUPN, SSOiLogonName;
    int IPsecSecurity = 0; // 0 plain, 1 secure, 2 encrypted
    int IPprotocol = 0;    // 4 or 6 after sign-on

    // The layers above the broker that take part in connecting.
    std::shared_ptr<ISignOnLayer> SignOnLayer() const { return FSignOn; }
    void SetSignOnLayer(std::shared_ptr<ISignOnLayer> layer) { FSignOn = std::move(layer); }
    std::shared_ptr<ITunnel> Tunnel() const { return FTunnel; }
    void SetTunnel(std::shared_ptr<ITunnel> tunnel) { FTunnel = std::move(tunnel); }
    // The window whose caption tells that the session runs through the tunnel: the owner when it
    // is a window (has a "windowTitle"), unless another is named (a broker owned by the application
    // names its main window).
    QObject *OwnerForm() const;
    void SetOwnerForm(QObject *form);

    // Signs on over the open socket through the sign-on layer; closes the socket and throws
    // EBrokerError 20004 when that fails.
    void PerformSignOn();
    // Throws the broker's error with this code, its text from the table.
    [[noreturn]] void RaiseBrokerError(const QString &action, int code);

    TRLQWinsock &RLQWinsock() { return *FRLQWinsock; }
    int Tag = 0; // 1234 marks the temporary broker that opens a context

private:
    void connectToServer();
    void disconnectFromServer();
    void reportError(const EBrokerError &error);
    // One call, its answer kept as text or split into lines as it arrives.
    Wire::Answer call(Wire::DataForm form);
    QString errorTextOf(const EBrokerError &error);
    void appendTunnelCaption();
    void removeTunnelCaption();
    void endTunnel();
    void publishUserToContextor();
    // A broker that joins this one's session for a call of its own, leaving this one's parameters
    // and results alone.
    std::unique_ptr<TRPCBroker> sessionBroker();
    QStringList sessionCall(const QString &procedure);

    QString FBrokerVersion = QStringLiteral("RLQ*1.1*65");
    QString FAccessVerifyCodes;
    bool FClearParameters = true;
    bool FClearResults = true;
    bool FConnected = false;
    bool FConnecting = false;
    QString FCurrentContext;
    bool FDebugMode = false;
    int FListenerPort = 9200;
    TParams FParams;
    QStringList FResults;
    QString FOnCallResultStr;
    QString FRemoteProcedure;
    QString FRpcVersion = QStringLiteral("0");
    QString FServer;
    int FSocket = 0;
    int FRPCTimeLimit = 30;
    QTimer FPulse;
    int FPulseInterval = 81000;
    bool FKernelLogIn = true;
    TTarsaLogin FLogIn;
    TTarsaUser FUser;
    TShowErrorMsgs FShowErrorMsgs = TShowErrorMsgs::semRaise;
    QString FRPCBError;
    QString FSecurityPhrase;
    std::shared_ptr<IContextor> FContextor;
    bool FWasUserDefined = false;
    QString FLastServer;
    int FLastPort = 0;
    std::shared_ptr<ISignOnLayer> FSignOn;
    std::shared_ptr<ITunnel> FTunnel;
    QPointer<QObject> FOwnerForm;
    std::unique_ptr<TRLQWinsock> FRLQWinsock;
};
