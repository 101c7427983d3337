// anticoag-server under concurrent keep-alive load: 1, 16 and 128 clients each make 2,000
// "RLQ IM HERE" calls over loopback. Beside it, the same bytes against a bare echo over a raw
// socket, which is what the loopback itself can do. Prints calls per second, the ratios, and the
// server's peak memory.
#include "ServerProcess.h"
#include "WireCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int callsPerClient = 2000;

int connectLoopback(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

bool sendAll(int fd, const QByteArray &bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads up to and including the next byte 4 (the answers here carry no other 4).
bool readMessage(int fd) {
    char buffer[512];
    while (true) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        if (buffer[n - 1] == Wire::EndOfMessage)
            return true;
    }
}

// Runs `clients` threads that each connect and make callsPerClient calls; calls per second.
double measure(quint16 port, int clients) {
    const QByteArray connect = Wire::encodeConnect("127.0.0.1", "BENCH");
    const QByteArray keepAlive = Wire::encodeCall("1.106", "RLQ IM HERE", {});
    std::atomic<int> ready = 0, failures = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            const int fd = connectLoopback(port);
            const bool opened = fd >= 0 && sendAll(fd, connect) && readMessage(fd);
            ++ready;
            while (!go)
                std::this_thread::yield();
            for (int i = 0; opened && i < callsPerClient; ++i)
                if (!sendAll(fd, keepAlive) || !readMessage(fd)) {
                    ++failures;
                    break;
                }
            if (!opened)
                ++failures;
            if (fd >= 0)
                ::close(fd);
        });
    }
    while (ready < clients)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go = true;
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failures > 0)
        std::fprintf(stderr, "bench_server: %d of %d clients failed\n", int(failures), clients);
    return double(clients) * callsPerClient / seconds;
}

// The physical limit: a thread per connection that answers every message at once with the
// server's own answer bytes, without decoding or dispatch.
class RawEcho {
public:
    RawEcho() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
        port = ntohs(address.sin_port);
        acceptor = std::thread([this] {
            const QByteArray answer = Wire::encodeAnswer({}, {}, "1");
            while (true) {
                const int fd = ::accept(listener, nullptr, nullptr);
                if (fd < 0)
                    return;
                const int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                std::thread([fd, answer] {
                    while (readMessage(fd) && sendAll(fd, answer)) {
                    }
                    ::close(fd);
                }).detach();
            }
        });
    }
    ~RawEcho() {
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        acceptor.join();
    }
    quint16 port = 0;

private:
    int listener;
    std::thread acceptor;
};

QString peakMemory(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    return QStringLiteral("unknown");
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ANTICOAG_SERVER_BIN"))
        qputenv("ANTICOAG_SERVER_BIN", (app.applicationDirPath() + "/../server/anticoag-server").toUtf8());
    QTextStream out(stdout);

    ServerProcess server;
    if (!server.start({"--max-sessions", "256"})) {
        out << "bench_server: " << server.error() << "\n";
        return 1;
    }
    const qint64 pid = server.processId();

    double raw = 0;
    {
        RawEcho echo;
        raw = measure(echo.port, 1);
    }
    out << "clients  calls/s    ratio to 1 client\n";
    double single = 0;
    for (int clients : {1, 16, 128}) {
        const double rate = measure(server.port(), clients);
        if (clients == 1)
            single = rate;
        out << QString::asprintf("%7d  %9.0f  %.2f\n", clients, rate, rate / single);
    }
    out << QString::asprintf("raw loopback ping-pong, 1 client: %.0f calls/s\n", raw);
    out << "server peak memory (VmHWM): " << peakMemory(pid) << "\n";
    out << QString::asprintf("server / raw loopback, 1 client: %.2f\n", single / raw);
    server.stop();
    return 0;
}
