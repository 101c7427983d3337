// Broker transport against the physical limit of the same loopback connection:
// (a) the median round trip of a call without parameters beside a raw-socket ping-pong of the
//     same request and answer bytes;
// (b) one large answer received and split into lines beside a raw receive of the same bytes, at
//     1, 8 and 64 MiB.
#include "ScriptedServer.h"
#include "Wsockc.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Reply = ScriptedServer::Reply;

int rawConnect(quint16 port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::perror("connect");
        std::exit(1);
    }
    return s;
}

// Sends the request and receives the answer's bytes up to its end byte, as a client that knows
// nothing of the format beyond the terminator would, keeping them as any receiver must.
void rawExchange(int s, const QByteArray &request, std::vector<char> &buffer, QByteArray &received) {
    received.clear();
    if (send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
        std::exit(1);
    for (;;) {
        const ssize_t n = recv(s, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            std::exit(1);
        received.append(buffer.data(), n);
        if (buffer[size_t(n) - 1] == '\x04')
            return;
    }
}

double median(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

void roundTrip() {
    constexpr int rounds = 4000;
    ScriptedServer server;
    TRLQWinsock transport;
    const int socket = transport.NetworkConnect(false, "127.0.0.1", 30, server.port());
    const int raw = rawConnect(server.port());
    TParams none;
    const QByteArray request = transport.BuildPar("RLQ IM HERE", none, "1.106");
    std::vector<char> buffer(32767);
    QByteArray received;
    QString security, application;
    std::vector<qint64> brokerNs, rawNs;
    QElapsedTimer timer;
    for (int i = 0; i < rounds + 200; ++i) { // the first 200 of each warm up
        timer.start();
        transport.tCall(socket, "RLQ IM HERE", 30, none, "1.106", security, application);
        const qint64 broker = timer.nsecsElapsed();
        timer.start();
        rawExchange(raw, request, buffer, received);
        const qint64 plain = timer.nsecsElapsed();
        if (i >= 200) {
            brokerNs.push_back(broker);
            rawNs.push_back(plain);
        }
    }
    ::close(raw);
    transport.NetworkDisconnect(socket);
    const double b = median(brokerNs) / 1000.0, r = median(rawNs) / 1000.0;
    std::printf("(a) call without parameters, median of %d: broker %.1f us, raw ping-pong %.1f us\n", rounds,
                b, r);
    std::printf("(a) ratio broker / raw: %.2f (target <= 1.3)\n", b / r);
}

QByteArray linesOf(qsizetype bytes) {
    const QByteArray line = "12345^DOE,JOHN^3.1^2024-01-02^a comment of some length\r\n";
    QByteArray data;
    data.reserve(bytes);
    while (data.size() + line.size() <= bytes)
        data += line;
    data += QByteArray(bytes - data.size(), 'x');
    return data;
}

struct LargeResult {
    double brokerMs, rawMs;
    qsizetype lines;
};

LargeResult largeAnswer(qsizetype bytes) {
    const QByteArray data = linesOf(bytes);
    const QByteArray answer = QByteArray("\0\0", 2) + data + "\x04";
    ScriptedServer server([answer](const Wire::Request &r, int) -> std::optional<Reply> {
        if (r.isCommand)
            return std::nullopt;
        return Reply{ScriptedServer::send(answer)};
    });
    TRLQWinsock transport;
    const int socket = transport.NetworkConnect(false, "127.0.0.1", 300, server.port());
    const int raw = rawConnect(server.port());
    TParams none;
    const QByteArray request = transport.BuildPar("X", none, "0");
    std::vector<char> buffer(32767);
    QByteArray received;
    QString security, application;
    LargeResult best{1e18, 1e18, 0};
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QStringList lines =
            ResultLines(transport.tCall(socket, "X", 300, none, "0", security, application));
        best.brokerMs = std::min(best.brokerMs, timer.nsecsElapsed() / 1e6);
        best.lines = lines.size();
        timer.start();
        rawExchange(raw, request, buffer, received);
        best.rawMs = std::min(best.rawMs, timer.nsecsElapsed() / 1e6);
    }
    ::close(raw);
    transport.NetworkDisconnect(socket);
    return best;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    roundTrip();
    LargeResult at64{};
    for (const int mib : {1, 8, 64}) {
        const LargeResult r = largeAnswer(qsizetype(mib) * 1024 * 1024);
        std::printf(
            "(b) %2d MiB answer, %lld lines: broker with line split %.1f ms (%.1f ms per MiB), raw %.1f ms\n",
            mib, qlonglong(r.lines), r.brokerMs, r.brokerMs / mib, r.rawMs);
        at64 = r;
    }
    std::printf("(b) ratio of throughput broker / raw at 64 MiB: %.2f (target >= 0.5)\n",
                at64.rawMs / at64.brokerMs);
    return 0;
}
