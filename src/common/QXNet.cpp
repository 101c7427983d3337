#include "QXNet.h"

#include "Clock.h"
#include "Hourglass.h"
#include "MessageBox.h"
#include "QXNetOptions.h"
#include "RLQSSOi.h"
#include "RpcSLogin.h"
#include "Rpcconf1.h"
#include "SiteScrambleTable.h"
#include "SshTunnel.h"
#include "Trpcb.h"
#include "WireCodec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <stdexcept>

namespace {

// What the call layer keeps for the whole run: one per program.
struct CallLayer {
    QPointer<TRPCBroker> broker;
    QString baseContext;
    QString currentContext;
    bool showCalls = false;
    TCallLog log;
    ApplicationQuitHandler quit;
    ConnectionLostHandler lostHandler;
    bool lost = false;
    std::shared_ptr<ISignOnWindows> signOnWindows;
    std::shared_ptr<ITokenRoute> tokenRoute = std::make_shared<TSSOiTokenRoute>();
};

CallLayer &layer() {
    static CallLayer state;
    return state;
}

QWidget *mainWindow() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window))
            return window;
    return nullptr;
}

void sendToMainWindow(const QString &rpcName) {
    if (QWidget *window = mainWindow()) {
        TShowRpcEvent event(rpcName);
        QCoreApplication::sendEvent(window, &event);
    }
}

// The main window hears of every call while SHOWRPCS is on, also of one that fails.
class ShowingCall {
public:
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
    state.lost = true;
    ShowMessageBox("Application must shutdown due to lost Tarsa Connection.", "Server Error",
                   MessageFlags::Ok);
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
        broker->SetSignOnLayer(std::make_shared<TSignOnSequence>(state.signOnWindows, state.tokenRoute));
        QObject::connect(broker, &TRPCBroker::PulseLostConnection, broker, [] { loseConnection(); });
        state.broker = broker;
    }
    return state.broker;
}

void SetSignOnWindows(std::shared_ptr<ISignOnWindows> windows, std::shared_ptr<ITokenRoute> tokenRoute) {
    CallLayer &state = layer();
    state.signOnWindows = std::move(windows);
    state.tokenRoute = tokenRoute ? std::move(tokenRoute) : std::make_shared<TSSOiTokenRoute>();
    if (state.broker)
        state.broker->SetSignOnLayer(
            std::make_shared<TSignOnSequence>(state.signOnWindows, state.tokenRoute));
}

bool OpenServerSession(const QString &context) {
    return OpenServerSession(context, QCoreApplication::arguments().mid(1));
}

bool OpenServerSession(const QString &context, const QStringList &arguments) {
    TRPCBroker *broker = SharedBroker();
    const TSessionOptions options = ParseSessionOptions(arguments);
    if (options.showCalls)
        layer().showCalls = true;
    QString server = options.server;
    QString port = options.port;
    if (server.isEmpty() || port.isEmpty()) {
        const ServerChoice choice = ChooseServer();
        if (choice.outcome != ChoiceOk)
            return false;
        server = choice.server;
        port = choice.port;
    }
    const int portNumber = SessionPortNumber(port);
    QString tableError;
    if (!LoadSiteScrambleTable(&tableError)) {
        ShowMessageBox(tableError, "Error", MessageFlags::IconError);
        return false;
    }
    // A session already open keeps the tunnel it runs through.
    if (!broker->Connected()) {
        broker->SetTunnel(std::make_shared<TSshTunnel>(options.tunnel));
        broker->SetOwnerForm(mainWindow());
    }
    try {
        broker->SetServer(server);
        if (portNumber > 0)
            broker->SetListenerPort(portNumber);
        broker->SetDebugMode(options.debugMode);
        broker->SetConnected(true);
        const bool opened = OpenContext(context) && broker->Connected();
        broker->SetRPCTimeLimit(300);
        return opened;
    } catch (const EBrokerError &error) {
        // A sign-on the user did not complete has said all there is to say.
        if (error.Code != 20004)
            ShowMessageBox(error.Message, "Error", MessageFlags::IconError);
        return false;
    }
}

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

bool SwitchContext(const QString &context) {
    CallLayer &state = layer();
    if (context == state.currentContext)
        return true;
    TRPCBroker *broker = SharedBroker();
    if (broker->CreateContext(context)) {
        state.currentContext = context;
        return true;
    }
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

void SetParam(const QString &rpcName, const TRpcArgs &args) {
    if (rpcName.isEmpty())
        throw std::invalid_argument("No RPC Name");
    TRPCBroker *broker = SharedBroker();
    broker->SetClearParameters(true);
    broker->SetRemoteProcedure(rpcName);
    SetRpcParams(rpcName, args, broker->Param());
}

void CallRpc(const QString &rpcName, const TRpcArgs &args) {
    THourglass hourglass(false);
    SetParam(rpcName, args);
    SwitchContext(layer().baseContext);
    CallBroker();
}

QString CallRpcValue(const QString &rpcName, const TRpcArgs &args) {
    CallRpc(rpcName, args);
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
        throw ECallNotSent(call.rpcName, refusal.message());
    } catch (const EBrokerError &) {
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
    call.ranAt = Clock::now().time();
    call.results = results ? *results : broker->Results();
    state.log.Add(LoggedCallLines(call));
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
