// A loopback broker server that answers from a script, for the wire faults a real server never
// makes: stalls, answers cut short, dropped connections, incomplete reads. It serves from its own
// thread because the client transport blocks the test's thread during a call.
#pragma once

#include "WireCodecDecode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class ScriptedServer {
public:
    struct Step {
        enum Kind { Send, Stall, Close, Reset } kind = Send;
        QByteArray bytes; // Send
        int ms = 0;       // Stall
    };
    using Reply = QList<Step>;
    // Given a request and how many requests of the same name came before it on any connection.
    // No reply: "accept" for the connect request, an empty answer (then closing) for "#BYE#", an
    // empty answer for anything else.
    // With several clients connected it runs on several threads at once.
    using Handler = std::function<std::optional<Reply>(const Wire::Request &, int)>;

    // Listens on 127.0.0.1, or on ::1 with ipv6, at a free port.
    explicit ScriptedServer(Handler handler = {}, bool ipv6 = false);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    quint16 port() const { return FPort; }
    QList<Wire::Request> requests() const;
    int count(const QString &name) const;
    int connections() const { return FConnections; }
    // Bytes the client sent while the server was stalling (a client should wait for the answer).
    qsizetype bytesDuringStalls() const { return FBytesDuringStalls; }

    static Reply answer(const QString &data, const QString &security = {}, const QString &application = {});
    static Step send(const QByteArray &bytes) { return {Step::Send, bytes, 0}; }
    static Step stall(int ms) { return {Step::Stall, {}, ms}; }
    static Step close() { return {Step::Close, {}, 0}; }
    // Closes with a reset, as a crashed server or a dropped network link does.
    static Step reset() { return {Step::Reset, {}, 0}; }

private:
    void run();
    void serve(int connection);
    bool perform(int connection, const Reply &reply);
    Reply replyTo(const Wire::Request &request);

    Handler FHandler;
    int FListener = -1;
    quint16 FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FConnections{0};
    std::atomic<qsizetype> FBytesDuringStalls{0};
    mutable std::mutex FMutex;
    QList<Wire::Request> FRequests;
    std::thread FThread;
    std::vector<std::thread> FSessions; // one per connection, so several clients can be served at once
};
