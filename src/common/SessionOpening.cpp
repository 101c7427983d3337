/*
 * Opens the broker session in a fixed order. The call layer gets its windows first, so that
 * whatever follows can show a message; then the server and port are settled and the scramble table
 * is loaded, and only after that is the shared broker configured and connected and the context
 * opened. Steps before the connection return false on their own; an EBrokerError thrown while
 * connecting ends in the catch below.
 */
#include "SessionOpening.h"

#include "MessageBox.h"
#include "QXNet.h"
#include "QXNetOptions.h"
#include "Rpcconf1.h"
#include "SiteScrambleTable.h"
#include "SshTunnel.h"
#include "Trpcb.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

namespace {

QWidget *mainWindow() {
    // Top-level widgets exist only under a QApplication; in a console program or before start-up
    // the answer is nullptr.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window))
            return window;
    return nullptr;
}

} // namespace

void InstallCallLayerWindows() {
    SetCallLayerScreen(
        {[](const QString &text, const QString &caption, int flags) { ShowMessageBox(text, caption, flags); },
         []() -> QObject * { return mainWindow(); }});
    InstallWaitCursor();
}

bool OpenServerSession(const QString &context) {
    return OpenServerSession(context, QCoreApplication::arguments().mid(1));
}

bool OpenServerSession(const QString &context, const QStringList &arguments) {
    InstallCallLayerWindows();
    TRPCBroker *broker = SharedBroker();
    const TSessionOptions options = ParseSessionOptions(arguments);
    if (options.showCalls)
        ShowCallsInMainWindow();
    QString server = options.server;
    QString port = options.port;
    // Server and port are taken as a pair: with "S=abc" but no port, the typed server gives way to
    // the one chosen in the window.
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
        // Text that is no number has already become 9200, so only a typed zero or negative number
        // leaves the broker's port as it was.
        if (portNumber > 0)
            broker->SetListenerPort(portNumber);
        broker->SetDebugMode(options.debugMode);
        broker->SetConnected(true);
        const bool opened = OpenContext(context) && broker->Connected();
        // Set after connecting and opening the context, so neither runs under this limit.
        broker->SetRPCTimeLimit(300);
        return opened;
    } catch (const EBrokerError &error) {
        // A sign-on the user did not complete has said all there is to say.
        if (error.Code != 20004)
            ShowMessageBox(error.Message, "Error", MessageFlags::IconError);
        return false;
    }
}
