// One client connection on a worker thread: its socket pumped through a SessionEngine. Answers go
// out at once, straight to the socket; only what the system cannot take yet waits for it. The
// connection ends when the engine is finished and its last answer has gone, when the client goes
// away, or when it stays idle past the time-out.
#pragma once

#include "SessionEngine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

class Store;
struct ServerContext;

class BrokerConnection : public QObject {
public:
    // Takes over the connected socket and closes it when it ends.
    BrokerConnection(ServerContext &context, Store &store, qintptr descriptor, QObject *parent);
    ~BrokerConnection() override;

private:
    void readRequests();
    void sendAnswers();
    void end();

    const int descriptor;
    SessionEngine engine;
    QSocketNotifier readable, writable;
    QTimer idle;
    QElapsedTimer sinceRequest;
    qint64 idleLimitMs = 0;
    QByteArray unsent; // answers the system has not taken yet, from offset sent on
    qsizetype sent = 0;
    bool closing = false; // the engine is finished: what is left is to send its last answers
};
