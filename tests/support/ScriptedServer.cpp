/*
 * Serves scripted replies over real sockets. One thread accepts connections and starts a session
 * thread for each; a session decodes requests, asks replyTo for the steps and has perform carry
 * them out until one ends the connection. FMutex guards the request log that sessions and the test
 * share, and all loops watch FStop.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {
// Also true when the peer has hung up, so that recv then reports the end.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}
} // namespace

ScriptedServer::ScriptedServer(Handler handler, bool ipv6) : FHandler(std::move(handler)) {
    FListener = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays 0, which lets the system pick a free one; getsockname then tells which.
    sockaddr_storage address{};
    if (ipv6) {
        auto *a6 = reinterpret_cast<sockaddr_in6 *>(&address);
        a6->sin6_family = AF_INET6;
        a6->sin6_addr = in6addr_loopback;
    } else {
        auto *a4 = reinterpret_cast<sockaddr_in *>(&address);
        a4->sin_family = AF_INET;
        a4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    socklen_t length = ipv6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (bind(FListener, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(FListener, 8) != 0 ||
        getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("ScriptedServer: cannot listen on the loopback address");
    FPort = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port
                       : reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    // Started last, because the thread uses the listener at once.
    FThread = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    // The order matters: the flag ends the loops, the join waits for run and its sessions, and
    // only then is the listener closed.
    FStop = true;
    FThread.join();
    ::close(FListener);
}

QList<Wire::Request> ScriptedServer::requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
}

int ScriptedServer::count(const QString &name) const {
    std::lock_guard lock(FMutex);
    int n = 0;
    for (const Wire::Request &r : FRequests)
        n += r.name == name;
    return n;
}

ScriptedServer::Reply ScriptedServer::answer(const QString &data, const QString &security,
                                             const QString &application) {
    return {send(Wire::encodeAnswer(security, application, data))};
}

void ScriptedServer::run() {
    while (!FStop) {
        // The short wait lets the loop notice FStop within about 20 ms even when nobody connects.
        if (!readable(FListener, 20))
            continue;
        const int connection = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        ++FConnections;
        FSessions.emplace_back([this, connection] {
            serve(connection);
            ::close(connection);
        });
    }
    for (std::thread &session : FSessions)
        session.join();
}

ScriptedServer::Reply ScriptedServer::replyTo(const Wire::Request &request) {
    int before = 0;
    {
        // Counting and logging share one lock, so simultaneous requests of the same name get
        // different counts. It is released before the handler runs, which may therefore call
        // requests() or count().
        std::lock_guard lock(FMutex);
        for (const Wire::Request &r : FRequests)
            before += r.name == request.name;
        FRequests.append(request);
    }
    if (FHandler)
        if (std::optional<Reply> reply = FHandler(request, before))
            return *reply;
    if (request.isCommand && request.name == QLatin1String("TCPConnect"))
        return answer(QStringLiteral("accept"));
    if (request.isCommand && request.name == QLatin1String("#BYE#"))
        return answer({}) << close();
    return answer({});
}

void ScriptedServer::serve(int connection) {
    Wire::RequestDecoder decoder;
    char block[65536];
    while (!FStop) {
        if (!readable(connection, 20))
            continue;
        const ssize_t n = recv(connection, block, sizeof block, 0);
        if (n <= 0 || decoder.feed(QByteArrayView(block, n)) == Wire::DecodeStatus::Error)
            return;
        // One read may bring several requests or only part of one, so complete ones are answered
        // in turn and the decoder keeps the rest.
        while (decoder.status() == Wire::DecodeStatus::Complete)
            if (!perform(connection, replyTo(decoder.take())))
                return;
    }
}

// False when the connection is to be closed.
bool ScriptedServer::perform(int connection, const Reply &reply) {
    for (const Step &step : reply) {
        switch (step.kind) {
        case Step::Send:
            // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // vanished client into an error instead of a signal that would end the test program.
            for (qsizetype sent = 0; sent < step.bytes.size();) {
                const ssize_t n =
                    ::send(connection, step.bytes.constData() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                sent += n;
            }
            break;
        case Step::Stall: {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.ms);
            // Sleeps in 5 ms slices so that a long stall does not hold up the destructor.
            while (!FStop && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            int waiting = 0;
            // Counts the unread bytes without taking them, so they are still decoded afterwards.
            ioctl(connection, FIONREAD, &waiting);
            FBytesDuringStalls += waiting;
            break;
        }
        case Step::Close:
            return false;
        case Step::Reset: {
            // Lingering for zero seconds makes the session's later close send a reset and not an
            // orderly end.
            const linger abort{1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            return false;
        }
        }
    }
    return true;
}
