// The broker protocol of one connection, without the socket: bytes from the client go in,
// answer bytes come out. It takes the connect request, dispatches calls, ends on "#BYE#", and
// closes on anything it cannot read. The listener pumps a socket through it; tests and the fuzz
// target feed it directly.
#pragma once

#include "Session.h"
#include "WireCodecDecode.h"

#include <QByteArray>

class Store;
struct ServerContext;

class SessionEngine {
public:
    // A session whose calls run on the given connection to the store, which only this thread
    // uses; without one, on the server's own (for a server on one thread).
    SessionEngine(ServerContext &server, Store &store);
    explicit SessionEngine(ServerContext &server);
    // Releases everything the session held.
    ~SessionEngine();
    SessionEngine(const SessionEngine &) = delete;
    SessionEngine &operator=(const SessionEngine &) = delete;

    // Takes bytes from the client; the requests they complete wait for answerNext().
    void receive(QByteArrayView bytes);
    // Whether a request (or bytes that cannot be read as one) waits for its answer.
    bool hasRequest() const;
    // Whether part of a request has arrived and the rest is awaited.
    bool midRequest() const { return state != State::Finished && decoder.midRequest(); }
    // Whether the connect request has been taken; the first thing a client must send.
    bool connected() const { return state != State::AwaitingConnect; }
    // The answer to the oldest waiting request; empty when none waits. Whatever goes wrong while
    // answering ends this session only.
    QByteArray answerNext();
    // Answers to every request the bytes complete, in order.
    QByteArray feed(QByteArrayView bytes);
    // After this, the connection is to be closed once the last answer is sent.
    bool finished() const { return state == State::Finished; }

    Session &session() { return FSession; }

private:
    enum class State { AwaitingConnect, Open, Finished };
    QByteArray handle(const Wire::Request &request);
    QByteArray handleCommand(const Wire::Request &request);
    QByteArray closeWithError(const QString &message);
    void log(const QString &line);

    // One of the server's session places, if one is free; ids are never handed out twice.
    bool takeSessionPlace();

    ServerContext &server;
    Store &store;
    Session FSession;
    Wire::RequestDecoder decoder;
    State state = State::AwaitingConnect;
    bool counted = false; // holds one of the server's session places
};
