// Connecting and disconnecting the broker, and the process-wide index of open connections that
// lets several brokers share one session.
#include "Trpcb.h"

#include "Wsockc.h"

#include <QMetaObject>
#include <QVariant>

#include <map>
#include <memory>

namespace {

const QString TunnelCaption = QStringLiteral(" (SSH Secure connection)");
// A window's caption, read and written as a property: the broker needs no widget for it.
constexpr const char *CaptionProperty = "windowTitle";

// Two sorted lists that allow duplicates: by socket number in decimal and by "server/port".
struct ConnectionIndex {
    std::multimap<QString, TRPCBroker *> bySocket;
    std::multimap<QString, TRPCBroker *> byServer;
};

// Empty until the first broker registers, and emptied again when the last one leaves. Returned by
// reference so that registerBroker() and unregisterBroker() can replace the pointer itself.
std::unique_ptr<ConnectionIndex> &connectionIndex() {
    static std::unique_ptr<ConnectionIndex> index;
    return index;
}

QString socketKey(int socket) {
    return QString::number(socket);
}

QString serverKey(const TRPCBroker &broker) {
    return broker.Server() + u'/' + QString::number(broker.ListenerPort());
}

void registerBroker(TRPCBroker &broker) {
    auto &index = connectionIndex();
    try {
        if (!index)
            index = std::make_unique<ConnectionIndex>();
    } catch (const std::bad_alloc &) {
        broker.RaiseBrokerError(QStringLiteral("store connection"), 20005);
    }
    // The index holds plain pointers and owns no broker, so an entry has to be gone before its
    // broker is destroyed.
    index->bySocket.emplace(socketKey(broker.Socket()), &broker);
    index->byServer.emplace(serverKey(broker), &broker);
}

// Searches by pointer and not by key, because the socket or server of the broker may have changed
// since it was registered. erase() hands back the following element, so the walk goes on past a
// removed entry.
void removeFrom(std::multimap<QString, TRPCBroker *> &list, const TRPCBroker &broker) {
    for (auto it = list.begin(); it != list.end();)
        it = it->second == &broker ? list.erase(it) : std::next(it);
}

void unregisterBroker(const TRPCBroker &broker) {
    auto &index = connectionIndex();
    if (!index)
        return;
    removeFrom(index->bySocket, broker);
    removeFrom(index->byServer, broker);
    if (index->bySocket.empty() && index->byServer.empty())
        index.reset();
}

// Has to be asked after the leaving broker has been unregistered, or that broker's own entry would
// count as a sharer.
bool socketStillShared(int socket) {
    const auto &index = connectionIndex();
    return index && index->bySocket.count(socketKey(socket)) > 0;
}

} // namespace

void TRPCBroker::SetConnected(bool value) {
    // The calls of the sign-on itself ask to connect again; they must not wipe the reason the
    // sign-on has recorded so far.
    if (value == FConnected || (value && FConnecting))
        return;
    FRPCBError.clear();
    FLogIn.ErrorText.clear();
    if (value)
        connectToServer();
    else
        disconnectFromServer();
}

void TRPCBroker::connectToServer() {
    // Values kept from an earlier connect are dropped as soon as either server or port differs, so
    // they are not carried over to another server.
    if (FLastServer != FServer || FLastPort != FListenerPort) {
        SSOiToken.clear();
        SSOiSECID.clear();
        SSOiADUPN.clear();
        SSOiLogonName.clear();
        IPsecSecurity = 0;
        IPprotocol = 0;
    }
    FLastServer = FServer;
    FLastPort = FListenerPort;
    // Stays set through the sign-on, so that a nested SetConnected(true) returns at once; both the
    // normal end and the catch block clear it.
    FConnecting = true;
    bool openedSocket = false;
    try {
        if (FSocket != 0) {
            // Joining a session another broker opened: no new connection and no sign-on. The
            // transport must know the session is open so the last broker to leave can end it.
            registerBroker(*this);
            FRLQWinsock->IsConnected = true;
            FPulse.start();
        } else {
            if (FDebugMode && FSignOn)
                FSignOn->ShowMessage(QStringLiteral(
                    "Control of debugging has been moved from the client to the server. To start a Debug "
                    "session, do the following:\r\n\r\n1. On the server, set initial breakpoints where "
                    "desired.\r\n2. DO DEBUG^RLQTCPM.\r\n3. Enter a unique Listener port number (i.e., a "
                    "port number not in general use).\r\n4. Connect the client application using the port "
                    "number entered in Step #3."));
            // These copies go to the tunnel and on to NetworkConnect(), so FServer and
            // FListenerPort, which the next connect compares with, are not the variables handed
            // over.
            QString server = FServer;
            int port = FListenerPort;
            if (FTunnel)
                FTunnel->Start(*this, server, port);
            FSocket = FRLQWinsock->NetworkConnect(FDebugMode, server, FRPCTimeLimit, port);
            // Tells the catch block whether this call opened the session. It stays false when
            // joining, so a failed join leaves the other brokers' connection open.
            openedSocket = FSocket != 0;
            if (!openedSocket)
                RaiseBrokerError(QStringLiteral("NetworkConnect"), 10002);
            // Registration follows the sign-on, so a session whose sign-on threw never appears in
            // the index. FConnected is set only after CreateContext() has returned, which means an
            // exception from one of these steps still takes the cleanup path.
            PerformSignOn();
            registerBroker(*this);
            SSOiToken.clear();
            if (FContextor)
                publishUserToContextor();
            FPulse.start();
            CreateContext(QString());
        }
        FConnected = true;
        FConnecting = false;
        appendTunnelCaption();
    } catch (...) {
        // Whatever stopped the connect, a session this broker opened is closed again: nobody
        // else knows its socket.
        if (openedSocket)
            FRLQWinsock->NetworkDisconnect(FSocket);
        unregisterBroker(*this);
        FPulse.stop();
        FSocket = 0;
        FConnected = false;
        FConnecting = false;
        endTunnel();
        // The cleanup above is finished before the exception is sorted by type: a broker error
        // goes to reportError(), anything else carries on to the caller.
        try {
            throw;
        } catch (const EBrokerError &error) {
            reportError(error);
        }
    }
}

// A failure handler takes precedence over raising. With neither a handler nor semRaise, the caller
// learns of the failure only from the recorded text and the connected state.
void TRPCBroker::reportError(const EBrokerError &error) {
    FRPCBError = errorTextOf(error);
    if (OnRPCBFailure)
        OnRPCBFailure(*this);
    else if (FShowErrorMsgs == TShowErrorMsgs::semRaise)
        throw error;
}

// With two brokers on socket 7, the first to leave still finds the other's entry and returns; the
// second finds none and closes the connection.
void TRPCBroker::disconnectFromServer() {
    FConnected = false;
    FPulse.stop();
    unregisterBroker(*this);
    if (FSocket == 0 || socketStillShared(FSocket))
        return;
    FRLQWinsock->NetworkDisconnect(FSocket);
    FSocket = 0;
    if (FTunnel && FTunnel->Running()) {
        endTunnel();
        removeTunnelCaption();
    }
}

void TRPCBroker::PerformSignOn() {
    if (!FSignOn) {
        FLogIn.ErrorText = QStringLiteral("This program has no sign-on for the broker.");
        FRLQWinsock->NetworkDisconnect(FSocket);
        RaiseBrokerError(QStringLiteral("Sign-on"), 20004);
    }
    FSignOn->PerformSignOn(*this);
}

void TRPCBroker::endTunnel() {
    if (FTunnel && FTunnel->Running())
        FTunnel->End();
}

void TRPCBroker::SetOwnerForm(QObject *form) {
    FOwnerForm = form;
}

QObject *TRPCBroker::OwnerForm() const {
    if (FOwnerForm)
        return FOwnerForm.data();
    QObject *owner = parent();
    return owner && owner->metaObject()->indexOfProperty(CaptionProperty) >= 0 ? owner : nullptr;
}

void TRPCBroker::appendTunnelCaption() {
    QObject *form = OwnerForm();
    if (!FTunnel || !FTunnel->Running() || !form)
        return;
    const QString caption = form->property(CaptionProperty).toString();
    if (!caption.contains(TunnelCaption.trimmed()))
        form->setProperty(CaptionProperty, caption + TunnelCaption);
}

void TRPCBroker::removeTunnelCaption() {
    QObject *form = OwnerForm();
    const QString caption = form ? form->property(CaptionProperty).toString() : QString();
    if (caption.endsWith(TunnelCaption))
        form->setProperty(CaptionProperty, caption.chopped(TunnelCaption.size()));
}
