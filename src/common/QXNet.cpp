/*
 * Runs remote calls over one shared broker and keeps the state around them in a single CallLayer
 * record reached through layer(). CallRpcValue and CallRpc fill the broker through SetParam, go
 * back to the base context and hand over to CallBroker, which times the call, logs it and passes a
 * dropped session to loseConnection. Until OpenContext has succeeded once, the base context is
 * empty and CallRpc switches nowhere. Handlers and screen hooks are read at the moment they are
 * needed, so they must be installed before the first event they are meant for.
 */
#include "QXNet.h"

#include "Clock.h"
#include "MessageBox.h"
#include "RLQSSOi.h"
#include "RpcSLogin.h"
#include "Trpcb.h"
#include "WireCodec.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

#include <stdexcept>

namespace {

// What the call layer keeps for the whole run: one per program.
struct CallLayer {
    // The application object owns the broker; this pointer turns null when the broker is deleted,
    // so it never dangles.
    QPointer<TRPCBroker> broker;
    QString baseContext;
    QString currentContext;
    bool showCalls = false;
    TCallLog log;
    ApplicationQuitHandler quit;
    ConnectionLostHandler lostHandler;
    // Set by loseConnection and cleared by CallBroker once a session is there again.
    bool lost = false;
    std::shared_ptr<ISignOnWindows> signOnWindows;
    std::shared_ptr<ITokenRoute> tokenRoute = std::make_shared<TSSOiTokenRoute>();
    TCallLayerScreen screen;
};

// Built on first use, so it is ready whichever function of the layer is called first.
CallLayer &layer() {
    static CallLayer state;
    return state;
}

void sendToMainWindow(const QString &rpcName) {
    const auto &mainWindow = layer().screen.mainWindow;
    if (QObject *window = mainWindow ? mainWindow() : nullptr) {
        // The event can live on the stack because sendEvent returns only after the window has
        // handled it.
        TShowRpcEvent event(rpcName);
        QCoreApplication::sendEvent(window, &event);
    }
}

// The main window hears of every call while SHOWRPCS is on, also of one that fails.
class ShowingCall {
public:
    // The flag is copied here so that the naming event and the empty one stay a pair, even if
    // calls start being shown while this one runs. Sending the second from the destructor covers a
    // call left by an exception.
    explicit ShowingCall(const QString &rpcName) : FOn(layer().showCalls) {
        if (FOn)
            sendToMainWindow(rpcName);
    }
    ~ShowingCall() {
        if (FOn)
            sendToMainWindow(QString());
    }
    ShowingCall(const ShowingCall &) = delete;
    ShowingCall &operator=(const ShowingCall &) = delete;

private:
    bool FOn;
};

void endApplication() {
    if (layer().quit) {
        layer().quit();
        return;
    }
    // Queued, so that the ending also holds when the connection is lost before the event loop runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

// The session is gone: the user is told, the program's own handler saves what it can, and the
// application ends. Once only, whichever call or keep-alive finds it first.
void loseConnection() {
    CallLayer &state = layer();
    if (state.lost)
        return;
    // Set before anything is shown: the message or the handler may lead back here, and that second
    // entry must return at the check above.
    state.lost = true;
    ShowCallLayerMessage(QStringLiteral("Application must shutdown due to lost Tarsa Connection."),
                         QStringLiteral("Server Error"), MessageFlags::Ok);
    if (state.lostHandler)
        state.lostHandler();
    endApplication();
}

} // namespace

TRPCBroker *SharedBroker() {
    CallLayer &state = layer();
    if (!state.broker) {
        auto *broker = new TRPCBroker(QCoreApplication::instance());
        broker->SetKernelLogIn(true);
        broker->LogIn().Mode = TLoginMode::lmAppHandle;
        broker->SetClearParameters(true);
        broker->SetClearResults(true);
        broker->SetDebugMode(false);
        // The sequence is given the windows and token route known now; SetSignOnWindows hands a
        // broker that already exists a new one.
        broker->SetSignOnLayer(std::make_shared<TSignOnSequence>(state.signOnWindows, state.tokenRoute));
        // With the broker as context object, the connection goes away together with it.
        QObject::connect(broker, &TRPCBroker::PulseLostConnection, broker, [] { loseConnection(); });
        state.broker = broker;
    }
    return state.broker;
}

void SetSignOnWindows(std::shared_ptr<ISignOnWindows> windows, std::shared_ptr<ITokenRoute> tokenRoute) {
    CallLayer &state = layer();
    state.signOnWindows = std::move(windows);
    // A null route selects the site's own, so the stored pointer is never null.
    state.tokenRoute = tokenRoute ? std::move(tokenRoute) : std::make_shared<TSSOiTokenRoute>();
    if (state.broker)
        state.broker->SetSignOnLayer(
            std::make_shared<TSignOnSequence>(state.signOnWindows, state.tokenRoute));
}

// Only the first success sets the base context. Opening "A" and then "B" leaves "A" as base and
// "B" as current; a failed opening changes neither name.
bool OpenContext(const QString &context) {
    CallLayer &state = layer();
    const bool opened = SharedBroker()->CreateContext(context);
    if (opened) {
        state.currentContext = context;
        if (state.baseContext.isEmpty())
            state.baseContext = context;
    }
    return opened;
}

// True means the asked-for context is in force, without a server request if it already was. False
// is returned even when the base context could be reopened, so a caller must not go on as if it
// had switched.
bool SwitchContext(const QString &context) {
    CallLayer &state = layer();
    if (context == state.currentContext)
        return true;
    TRPCBroker *broker = SharedBroker();
    if (broker->CreateContext(context)) {
        state.currentContext = context;
        return true;
    }
    // If the base itself was asked for, it is not tried a second time. Clearing the name when no
    // context could be opened makes the next SwitchContext to a named context ask the server again
    // instead of returning early.
    if (context != state.baseContext && broker->CreateContext(state.baseContext))
        state.currentContext = state.baseContext;
    else
        state.currentContext.clear();
    return false;
}

QString BaseContext() {
    return layer().baseContext;
}

QString CurrentCallContext() {
    return layer().currentContext;
}

// The name is checked before the shared broker is touched. When SetRpcParams throws, however, the
// broker already holds the new name and part of the arguments, so it must be filled anew before
// CallBroker.
void SetParam(const QString &rpcName, const TRpcArgs &args) {
    if (rpcName.isEmpty())
        throw std::invalid_argument("No RPC Name");
    TRPCBroker *broker = SharedBroker();
    broker->SetClearParameters(true);
    broker->SetRemoteProcedure(rpcName);
    SetRpcParams(rpcName, args, broker->Param());
}

// The transport puts the hourglass up for the call itself.
void CallRpc(const QString &rpcName, const TRpcArgs &args) {
    SetParam(rpcName, args);
    SwitchContext(layer().baseContext);
    CallBroker();
}

QString CallRpcValue(const QString &rpcName, const TRpcArgs &args) {
    CallRpc(rpcName, args);
    // CallBroker empties Results when there is no session or it is lost, so those cases give ""
    // just like a call without result lines.
    const QStringList &results = SharedBroker()->Results();
    return results.isEmpty() ? QString() : results.first();
}

ECallNotSent::ECallNotSent(const QString &rpcName, const QString &refusal)
    : EBrokerError(QStringLiteral("%1 was not sent to the server.\r\n").arg(rpcName) + refusal, refusal, 0,
                   QString()) {}

void CallBroker(QStringList *results) {
    CallLayer &state = layer();
    TRPCBroker *broker = SharedBroker();
    if (!broker->Connected()) {
        broker->SetResults({});
        return;
    }
    // Connected again (a new session): nothing of it has been lost.
    state.lost = false;
    // Name, context and parameters are noted before sending, so the entry shows the call as it was
    // made, whatever the call does to the broker's own fields.
    TLoggedCall call;
    call.rpcName = broker->RemoteProcedure();
    ShowingCall showing(call.rpcName);
    if (state.currentContext != state.baseContext)
        call.context = state.currentContext;
    call.paramLines = LoggedParamLines(call.rpcName, broker->Param());

    QElapsedTimer counter;
    counter.start();
    try {
        if (results)
            broker->lstCall(*results);
        else
            broker->Call();
    } catch (const Wire::PackError &refusal) {
        // Thrown before the entry is added, so the log holds no call that was not sent.
        throw ECallNotSent(call.rpcName, refusal.message());
    } catch (const EBrokerError &) {
        // A session that still stands means only this call failed: the caller gets the error and
        // nothing is logged. Without a session the error ends here, and the call is logged with no
        // result lines.
        if (broker->Connected())
            throw;
        // The broker has let the session go: nothing can be done without the server.
        loseConnection();
        if (results)
            results->clear();
        else
            broker->SetResults({});
    }
    call.runMilliseconds = counter.elapsed();
    // Read after the call, so the logged time is its end, not its start.
    call.ranAt = Clock::nowUtc();
    call.results = results ? *results : broker->Results();
    state.log.Add(std::move(call));
}

int LoggedCallCount() {
    return layer().log.Count();
}

void LoadLoggedCall(int index, QStringList &lines) {
    layer().log.Load(index, lines);
}

int LogCapacity() {
    return layer().log.Capacity();
}

void SetLogCapacity(int capacity) {
    layer().log.SetCapacity(capacity);
}

TCallLog &CallLog() {
    return layer().log;
}

void SetApplicationQuitHandler(ApplicationQuitHandler handler) {
    layer().quit = std::move(handler);
}

void SetConnectionLostHandler(ConnectionLostHandler handler) {
    layer().lostHandler = std::move(handler);
}

bool ConnectionLost() {
    return layer().lost;
}

void SetCallLayerScreen(TCallLayerScreen screen) {
    layer().screen = std::move(screen);
}

void ShowCallLayerMessage(const QString &text, const QString &caption, int flags) {
    const auto &message = layer().screen.message;
    if (message)
        message(text, caption, flags);
    else
        qWarning().noquote() << caption + QStringLiteral(": ") + text;
}

// A call already under way stays unannounced, because ShowingCall reads the flag when it is
// created.
void ShowCallsInMainWindow() {
    layer().showCalls = true;
}
