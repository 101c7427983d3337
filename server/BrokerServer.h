// The listener: it accepts connections on the thread that made it and hands each new one to the
// least loaded of its workers. A worker is a thread with its own event loop and its own
// connection to the store, which serves each of its connections (BrokerConnection).
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

struct ServerContext;
class BrokerWorker;

class BrokerServer : public QObject {
    Q_OBJECT
public:
    BrokerServer(ServerContext &context, int workers, QObject *parent = nullptr);
    ~BrokerServer() override;

    // Opens every worker's connection to the store, starts the workers and listens.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const;
    // Stops listening and ends every connection (their sessions release what they held).
    void stop();

    // The connections each worker serves now, in the order of the workers.
    QList<int> connectionsPerWorker() const;

private:
    class Listener;
    void place(qintptr descriptor);

    ServerContext &context;
    const int workerCount;
    Listener *listener;
    std::vector<std::unique_ptr<BrokerWorker>> workers;
    int lastChosen = -1;
};
