// The listener: one event loop serves every connection. Each connection pumps its socket through
// a SessionEngine and is closed when the engine is finished, when the client goes away, or when
// it stays idle past the time-out.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <set>

struct ServerContext;

class BrokerServer : public QObject {
    Q_OBJECT
public:
    explicit BrokerServer(ServerContext &context, QObject *parent = nullptr);
    ~BrokerServer() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return server.serverPort(); }
    // Stops listening and ends every connection (their sessions release what they held).
    void stop();

private:
    void acceptPending();

    ServerContext &context;
    QTcpServer server;
    std::set<QObject *> connections;
};
