// One client connection on a worker thread: its socket pumped through a SessionEngine. Requests
// are answered one at a time, and only while the answers the client has not read stay under a
// limit: past it the connection is not read until they drain, so a client that only sends holds
// little of the server's memory. Answers go out in pieces, so one large answer does not keep the
// worker's other connections waiting. The connection ends when the engine is finished and its
// last answer has gone, when the client goes away, or when a time limit passes: the connect
// request not made in time, a request begun and not finished in time, or silence (or unread
// answers) past the idle time-out.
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
    void answerRequests();
    void sendAnswers();
    void updatePumps();
    // When the connection is to be closed if nothing changes, on the clock of `age`, and why.
    qint64 deadline(QString *reason) const;
    void checkDeadline();
    void end();
    qsizetype backlog() const { return unsent.size() - sent; }

    ServerContext &context;
    const int descriptor;
    SessionEngine engine;
    QSocketNotifier readable, writable;
    QTimer timeLimit, resume, hold;
    QElapsedTimer age;
    qint64 idleLimitMs = 0;
    qint64 lastRequestMs = 0;     // when the last request was complete (or the connection came)
    qint64 requestBeganMs = -1;   // when the first bytes of the request under way came; -1: none
    qint64 overLimitSinceMs = -1; // when the unread answers passed the limit; -1: they are under it
    qint64 armedForMs = -1;       // when timeLimit fires
    QByteArray unsent;            // answers the system has not taken yet, from offset sent on
    qsizetype sent = 0;
    QByteArray held;      // an answer held back for its delay
    bool closing = false; // the engine is finished: what is left is to send its last answers
};
