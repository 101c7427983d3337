#include "BrokerServer.h"

#include "ServerContext.h"
#include "SessionEngine.h"
#include "store/Store.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qint64 readChunk = 64 * 1024;
// An unread backlog of answers this large stops the reading of further requests until the client
// catches up, so a client that only sends cannot make the server buffer without end.
constexpr qint64 writeBacklogLimit = 1024 * 1024;
// Connections beyond the session limit are still read, so that they get their "(connection lost)"
// answer; past this many more they are dropped at once.
constexpr int extraConnections = 32;

class BrokerConnection : public QObject {
public:
    BrokerConnection(ServerContext &context, QTcpSocket *socket, QObject *parent)
        : QObject(parent), socket(socket), engine(context) {
        socket->setParent(this);
        socket->setReadBufferSize(readChunk);
        const int idleSeconds = context.limits.idleSeconds > 0 ? context.limits.idleSeconds
                                                               : context.store.site().brokerTimeoutSeconds;
        idle.setSingleShot(true);
        idle.setInterval(idleSeconds * 1000);
        connect(&idle, &QTimer::timeout, this, [this, &context] {
            if (context.log)
                context.log(QStringLiteral("session %1 idle too long; closed").arg(engine.session().id));
            this->socket->abort();
        });
        connect(socket, &QTcpSocket::readyRead, this, &BrokerConnection::readRequests);
        connect(socket, &QTcpSocket::bytesWritten, this, &BrokerConnection::readRequests);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        idle.start();
        readRequests();
    }

private:
    void readRequests() {
        if (closing)
            return;
        while (socket->bytesAvailable() > 0 && socket->bytesToWrite() < writeBacklogLimit) {
            idle.start();
            const QByteArray answers = engine.feed(socket->read(readChunk));
            if (!answers.isEmpty())
                socket->write(answers);
            if (engine.finished()) {
                closing = true;
                socket->disconnectFromHost(); // after the last answer has gone out
                return;
            }
        }
    }

    QTcpSocket *socket;
    SessionEngine engine;
    QTimer idle;
    bool closing = false;
};

} // namespace

BrokerServer::BrokerServer(ServerContext &context, QObject *parent) : QObject(parent), context(context) {
    connect(&server, &QTcpServer::newConnection, this, &BrokerServer::acceptPending);
}

BrokerServer::~BrokerServer() {
    stop();
}

bool BrokerServer::listen(const QHostAddress &address, quint16 port, QString *error) {
    server.setMaxPendingConnections(256);
    if (server.listen(address, port))
        return true;
    *error = server.errorString();
    return false;
}

void BrokerServer::acceptPending() {
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        if (int(connections.size()) >= context.limits.maxSessions + extraConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *connection = new BrokerConnection(context, socket, this);
        connections.insert(connection);
        connect(connection, &QObject::destroyed, this, [this, connection] { connections.erase(connection); });
    }
}

void BrokerServer::stop() {
    server.close();
    const std::set<QObject *> open = connections;
    connections.clear();
    for (QObject *connection : open)
        delete connection;
}
