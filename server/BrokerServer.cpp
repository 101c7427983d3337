#include "BrokerServer.h"

#include "BrokerConnection.h"
#include "ServerContext.h"
#include "store/Store.h"

#include <QThread>

#include <unistd.h>

#include <atomic>

namespace {

// Connections beyond the session limits are still read, so that they get their "(connection lost)"
// answer; past this many more they are dropped at once.
constexpr int extraConnections = 32;
// Connections the system may hold for the listener before it accepts them; a burst of clients
// starting together should not wait for the system's second try.
constexpr int listenBacklog = 1024;

} // namespace

// One worker thread's sessions. The object lives in its thread; its connections are its
// children, and its store is used by that thread alone.
class BrokerWorker : public QObject {
public:
    BrokerWorker(ServerContext &context, std::unique_ptr<Store> store)
        : context(context), store(std::move(store)) {
        moveToThread(&thread);
        thread.start();
    }
    ~BrokerWorker() override {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QObjectList connections = children(); // each one leaves the list as it goes
                qDeleteAll(connections);
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    // Called on the listener's thread; the connection is counted at once, so the next placement
    // already sees it.
    void adopt(qintptr descriptor) {
        ++load;
        QMetaObject::invokeMethod(
            this, [this, descriptor] { open(descriptor); }, Qt::QueuedConnection);
    }

    std::atomic<int> load = 0;

private:
    void open(qintptr descriptor) {
        auto *connection = new BrokerConnection(context, *store, descriptor, this);
        connect(connection, &QObject::destroyed, this, [this] { --load; });
    }

    ServerContext &context;
    std::unique_ptr<Store> store;
    QThread thread;
};

class BrokerServer::Listener : public QTcpServer {
public:
    explicit Listener(BrokerServer *owner) : QTcpServer(owner), owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { owner->place(descriptor); }

private:
    BrokerServer *owner;
};

BrokerServer::BrokerServer(ServerContext &context, int workers, QObject *parent)
    : QObject(parent), context(context), workerCount(qMax(1, workers)), listener(new Listener(this)) {}

BrokerServer::~BrokerServer() {
    stop();
}

bool BrokerServer::listen(const QHostAddress &address, quint16 port, QString *error) {
    try {
        for (int i = int(workers.size()); i < workerCount; ++i) {
            std::unique_ptr<Store> store = Store::open(context.store.path());
            if (context.limits.storeLimitMiB > 0)
                store->db().setSizeLimit(qint64(context.limits.storeLimitMiB) << 20);
            workers.push_back(std::make_unique<BrokerWorker>(context, std::move(store)));
        }
    } catch (const StoreError &e) {
        *error = QString::fromStdString(e.what());
        workers.clear();
        return false;
    }
    listener->setListenBacklogSize(listenBacklog);
    if (listener->listen(address, port))
        return true;
    *error = listener->errorString();
    return false;
}

quint16 BrokerServer::port() const {
    return listener->serverPort();
}

void BrokerServer::place(qintptr descriptor) {
    int open = 0;
    for (const auto &worker : workers)
        open += worker->load;
    if (open >= context.limits.maxSessions + context.limits.maxUnsignedConnections + extraConnections) {
        ::close(int(descriptor));
        return;
    }
    // Of workers equally loaded, the search starts after the last one chosen, so that short
    // connections one after another still spread over them all.
    const int count = int(workers.size());
    int chosen = (lastChosen + 1) % count;
    for (int step = 1; step < count; ++step) {
        const int candidate = (lastChosen + 1 + step) % count;
        if (workers[candidate]->load < workers[chosen]->load)
            chosen = candidate;
    }
    lastChosen = chosen;
    workers[chosen]->adopt(descriptor);
}

void BrokerServer::stop() {
    listener->close();
    workers.clear();
}

QList<int> BrokerServer::connectionsPerWorker() const {
    QList<int> out;
    for (const auto &worker : workers)
        out.append(worker->load);
    return out;
}
