// The broker component: creation defaults, settings, calls, application contexts, keep-alive.
#include "Trpcb.h"

#include "Clock.h"
#include "ErrorDisplay.h"
#include "MFunStr.h"
#include "WireCodec.h"
#include "WireCodecDecode.h"
#include "Wsockc.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include <optional>
#include <stdexcept>

namespace {

const QString BrokerKey = QStringLiteral("Software\\Tarsa\\Broker");

int storedWholeNumber(const QString &valueName, const QString &defaultText) {
    const QString text =
        ReadStoredValueDefault(SettingsStore::Store::Machine, BrokerKey, valueName, defaultText);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

// Both ends of the range belong to it: 10050 and 10058 end the session, while 10059 does so only
// when the action says "connection lost".
bool connectionLost(const EBrokerError &error) {
    return (error.Code >= 10050 && error.Code <= 10058) || error.Action == QLatin1String("connection lost");
}

} // namespace

TRPCBroker::TRPCBroker(QObject *owner)
    : QObject(owner), FParams([this] { return objectName(); }), FRLQWinsock(std::make_unique<TRLQWinsock>()) {
    FClearParameters = storedWholeNumber(QStringLiteral("ClearParameters"), QStringLiteral("1")) != 0;
    FClearResults = storedWholeNumber(QStringLiteral("ClearResults"), QStringLiteral("1")) != 0;
    FServer = ReadStoredValueDefault(SettingsStore::Store::Machine, BrokerKey, QStringLiteral("Server"),
                                     QStringLiteral("BROKERSERVER"));
    FListenerPort = storedWholeNumber(QStringLiteral("ListenerPort"), QStringLiteral("9200"));
    FPulse.setInterval(Clock::timerInterval(FPulseInterval));
    connect(&FPulse, &QTimer::timeout, this, [this] {
        // An error cannot travel up through the event loop: it goes to the general error display.
        try {
            KeepAlive();
        } catch (const EBrokerError &error) {
            if (!Connected() &&
                isSignalConnected(QMetaMethod::fromSignal(&TRPCBroker::PulseLostConnection))) {
                emit PulseLostConnection();
                return;
            }
            ErrorDisplay::show(error.Message);
        }
    });
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

TRPCBroker::~TRPCBroker() {
    // Destruction must not throw; a failing disconnect still leaves the socket closed.
    try {
        SetConnected(false);
    } catch (const EBrokerError &) {
    }
}

void TRPCBroker::SetClearParameters(bool value) {
    if (value)
        FParams.Clear();
    FClearParameters = value;
}

void TRPCBroker::SetClearResults(bool value) {
    if (value)
        FResults.clear();
    FClearResults = value;
}

void TRPCBroker::SetServer(const QString &value) {
    if (value != FServer && FConnected)
        SetConnected(false);
    FServer = value;
}

void TRPCBroker::SetRPCTimeLimit(int seconds) {
    FRPCTimeLimit = qMax(seconds, 30);
}

void TRPCBroker::SetKeepAliveInterval(int ms) {
    FPulseInterval = ms;
    FPulse.setInterval(Clock::timerInterval(ms));
}

// The sign-on reason, when there is one, follows the message on a line of its own.
QString TRPCBroker::errorTextOf(const EBrokerError &error) {
    return FLogIn.ErrorText.isEmpty() ? error.Message : error.Message + u'\n' + FLogIn.ErrorText;
}

void TRPCBroker::RaiseBrokerError(const QString &action, int code) {
    FRLQWinsock->NetError(action, code);
}

Wire::Answer TRPCBroker::call(Wire::DataForm form) {
    FRPCBError.clear();
    SetConnected(true);
    // A connect that failed without raising (quiet, or a failure handler) has reported itself;
    // there is no session to send the call on.
    if (FSocket == 0)
        return {};
    const bool pulseWasRunning = FPulse.isActive();
    FPulse.stop();
    bool restartPulse = pulseWasRunning;

    Wire::Answer result;
    std::optional<EBrokerError> error;
    try {
        QString security, application;
        result = FRLQWinsock->call(FSocket, FRemoteProcedure, FRPCTimeLimit, FParams, FRpcVersion, security,
                                   application, form);
        if (!security.isEmpty())
            error.emplace(security, QStringLiteral("Error Returned"), 0, QString());
    } catch (const Wire::PackError &) {
        // Nothing was sent: the session is as it was, its keep-alive too, and the parameters go as
        // after any call.
        if (FClearParameters)
            FParams.Clear();
        if (restartPulse)
            FPulse.start();
        throw;
    } catch (const EBrokerError &e) {
        error = e;
        result = {};
        if (connectionLost(e)) {
            SetConnected(false);
            restartPulse = false;
        }
    }
    if (OnRPCCall) {
        FOnCallResultStr = result.data;
        OnRPCCall(*this);
    }
    if (FClearParameters)
        FParams.Clear();
    if (restartPulse)
        FPulse.start();
    if (!error)
        return result;

    FRPCBError = errorTextOf(*error);
    if (OnRPCBFailure) {
        OnRPCBFailure(*this);
        if (!FCurrentContext.isEmpty())
            CreateContext(FCurrentContext);
        return {};
    }
    if (FShowErrorMsgs == TShowErrorMsgs::semRaise)
        throw *error;
    return result;
}

QString TRPCBroker::pchCall() {
    return call(Wire::DataForm::Text).data;
}

QString TRPCBroker::strCall() {
    return pchCall();
}

void TRPCBroker::lstCall(QStringList &OutputBuffer) {
    // The call's hook is shown the whole text, so then the lines are cut from that.
    if (OnRPCCall)
        OutputBuffer = ResultLines(pchCall());
    else
        OutputBuffer = call(Wire::DataForm::Lines).lines;
}

void TRPCBroker::Call() {
    // Cleared before the call, so a call that throws leaves no earlier results behind. With
    // ClearResults off, new lines are added after the old ones.
    if (FClearResults)
        FResults.clear();
    QStringList lines;
    lstCall(lines);
    // A large result is handed over whole instead of being copied line by line.
    if (FResults.isEmpty())
        FResults = std::move(lines);
    else
        FResults += std::move(lines);
}

bool TRPCBroker::CreateContext(const QString &strContext) {
    if (!FSignOn)
        throw std::logic_error("A broker without a sign-on layer cannot send a context name.");
    // Connecting comes first because the temporary broker copies the socket as it is at that
    // moment.
    SetConnected(true);
    const std::unique_ptr<TRPCBroker> context = sessionBroker();

    bool opened = false;
    try {
        context->SetRemoteProcedure(QStringLiteral("RLQ CREATE CONTEXT"));
        TParamRecord &name = context->Param()[0];
        name.PType = TParamType::literal;
        name.Value = FSignOn->ScrambleText(strContext);
        opened = context->strCall() == QLatin1String("1");
        FCurrentContext = opened ? strContext : QString();
    } catch (const EBrokerError &error) {
        FCurrentContext.clear();
        // A refusal for lack of access is an ordinary answer, returned as false; other errors go
        // on to the caller. Either way no context remains recorded.
        if (!error.Message.contains(QLatin1String("does not have access to option")))
            throw;
    }
    if (!context->FRPCBError.isEmpty())
        FRPCBError = context->FRPCBError;
    return opened;
}

// The socket is what makes the new broker share the session. Failure handlers and hooks are not
// passed on, so its errors are raised or kept quiet according to ShowErrorMsgs. It is a child of
// this broker, and the caller's unique_ptr deletes it first.
std::unique_ptr<TRPCBroker> TRPCBroker::sessionBroker() {
    auto joined = std::make_unique<TRPCBroker>(this);
    joined->Tag = 1234;
    joined->FSocket = FSocket;
    joined->FShowErrorMsgs = FShowErrorMsgs;
    joined->FServer = FServer;
    joined->FListenerPort = FListenerPort;
    joined->FDebugMode = FDebugMode;
    joined->FSignOn = FSignOn;
    joined->FClearParameters = true;
    return joined;
}

QStringList TRPCBroker::sessionCall(const QString &procedure) {
    const std::unique_ptr<TRPCBroker> joined = sessionBroker();
    joined->SetRemoteProcedure(procedure);
    return ResultLines(joined->strCall());
}

void TRPCBroker::KeepAlive() {
    const bool savedClear = FClearParameters;
    // A deep copy is needed because call() empties the parameters; restoring creates new records,
    // so references into Param() must be fetched again after a tick.
    TParams savedParams;
    savedParams.Assign(FParams);
    const QString savedProcedure = FRemoteProcedure;
    const QString savedVersion = FRpcVersion;
    auto restore = [&] {
        FClearParameters = savedClear;
        FParams.Assign(savedParams);
        FRemoteProcedure = savedProcedure;
        FRpcVersion = savedVersion;
    };
    // The keep-alive carries no parameters; the caller's come back afterwards.
    FParams.Clear();
    FRemoteProcedure = QStringLiteral("RLQ IM HERE");
    FClearParameters = true;
    FRpcVersion = QStringLiteral("1.106");
    try {
        strCall();
    } catch (const EBrokerError &error) {
        // Restored before the error is passed on, so OnPulseError or the catcher finds the
        // caller's procedure and parameters. Errors that call() gave to OnRPCBFailure or kept
        // quiet do not arrive here.
        restore();
        if (!OnPulseError)
            throw;
        OnPulseError(*this, error.Message);
        return;
    }
    restore();
}
