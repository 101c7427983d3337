// anticoag-server under concurrent keep-alive load: 1, 16 and 128 clients each make
// "RLQ IM HERE" calls back to back for a fixed time over loopback, every answer checked whole.
// Beside it, the same bytes go to a canned echo over raw sockets, which is what the loopback
// itself can do: from one client, and from 128 clients to an echo with as many threads as the
// server has workers. Prints calls per second with the failed calls, the server's memory under
// load and per open session, and the ratios last.
#include "RawLoopback.h"
#include "ServerProcess.h"
#include "TemporarySettings.h"
#include "WireCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rounds = 3;
constexpr auto RunTime = std::chrono::seconds(2);
constexpr int OpenSessions = 128;

const QByteArray Accepted = Wire::encodeAnswer({}, {}, QStringLiteral("accept"));
const QByteArray ImHereAnswer = Wire::encodeAnswer({}, {}, QStringLiteral("1"));

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident memory of a process in kB, 0 when it cannot be read.
qint64 residentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// -1 when the session did not open.
int openSession(quint16 port, std::vector<char> &buffer) {
    const int fd = RawLoopback::connectTo(port);
    if (fd < 0)
        return -1;
    if (RawLoopback::sendAll(fd, Wire::encodeConnect(QStringLiteral("127.0.0.1"), QStringLiteral("BENCH"))) &&
        RawLoopback::receiveExactly(fd, Accepted, buffer))
        return fd;
    ::close(fd);
    return -1;
}

struct Load {
    double callsPerSecond = 0;
    qint64 calls = 0;
    int failures = 0;          // calls answered wrongly or not at all, and sessions that did not open
    qint64 peakResidentKb = 0; // of the server, sampled while the clients ran
};

// Every client opens a session, then calls until the time is up; a wrong answer ends that client.
Load measure(quint16 port, int clients, qint64 serverPid) {
    const QByteArray keepAlive = Wire::encodeCall(QStringLiteral("1.106"), QStringLiteral("RLQ IM HERE"), {});
    std::atomic<int> ready = 0, failures = 0;
    std::atomic<qint64> calls = 0;
    std::atomic<bool> go = false, stop = false;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            std::vector<char> buffer(512);
            const int fd = openSession(port, buffer);
            failures += fd < 0;
            ++ready;
            while (!go)
                std::this_thread::yield();
            qint64 made = 0;
            while (fd >= 0 && !stop) {
                if (!RawLoopback::sendAll(fd, keepAlive) ||
                    !RawLoopback::receiveExactly(fd, ImHereAnswer, buffer)) {
                    ++failures;
                    break;
                }
                ++made;
            }
            calls += made;
            if (fd >= 0)
                ::close(fd);
        });
    }
    while (ready < clients)
        std::this_thread::yield();
    Load load;
    const Clock::time_point start = Clock::now();
    go = true;
    while (Clock::now() - start < RunTime) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (serverPid > 0)
            load.peakResidentKb = std::max(load.peakResidentKb, residentKb(serverPid));
    }
    stop = true;
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    load.calls = calls;
    load.failures = failures;
    load.callsPerSecond = double(load.calls) / seconds;
    return load;
}

// The server's resident memory per session held open without calls, in kB; negative when not
// every session opened.
double memoryPerSession(quint16 port, qint64 serverPid) {
    std::vector<char> buffer(512);
    const qint64 before = residentKb(serverPid);
    std::vector<int> sessions;
    for (int i = 0; i < OpenSessions; ++i)
        sessions.push_back(openSession(port, buffer));
    const bool allOpened = std::none_of(sessions.begin(), sessions.end(), [](int fd) { return fd < 0; });
    const qint64 after = residentKb(serverPid);
    for (const int fd : sessions)
        if (fd >= 0)
            ::close(fd);
    return allOpened ? double(after - before) / OpenSessions : -1;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // The broker writes its missing defaults back: into settings of the benchmark's own.
    const TemporarySettings settings;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("ANTICOAG_SERVER_BIN"))
        qputenv("ANTICOAG_SERVER_BIN", (app.applicationDirPath() + "/../server/anticoag-server").toUtf8());

    // The server's call log goes to a file of its own, rotated as a site's would be.
    const int workers = QThread::idealThreadCount();
    ServerProcess server;
    if (!server.start({"--max-sessions", "256", "--workers", QString::number(workers), "--log",
                       server.folder() + "/calls.log"})) {
        std::fprintf(stderr, "bench_server: %s\n", qPrintable(server.error()));
        return 1;
    }
    const qint64 pid = server.processId();
    const qint64 idleKb = residentKb(pid);
    const double perSessionKb = memoryPerSession(server.port(), pid);

    const std::vector<int> clientCounts = {1, 16, 128};
    std::vector<double> scaling, toRaw, toRawMany;
    int failures = perSessionKb < 0 ? 1 : 0;
    for (int round = 1; round <= Rounds; ++round) {
        Load raw;
        {
            RawLoopback::CannedServer echo(Accepted, ImHereAnswer);
            raw = measure(echo.port, 1, 0);
        }
        std::printf("round %d: raw loopback echo, 1 client: %.0f calls/s (%lld calls, %d failed)\n", round,
                    raw.callsPerSecond, raw.calls, raw.failures);
        failures += raw.failures;
        Load rawMany;
        {
            RawLoopback::CannedServer echo(Accepted, ImHereAnswer, {}, workers);
            rawMany = measure(echo.port, clientCounts.back(), 0);
        }
        std::printf(
            "round %d: raw loopback echo, %d threads, %d clients: %.0f calls/s (%lld calls, %d failed)\n",
            round, workers, clientCounts.back(), rawMany.callsPerSecond, rawMany.calls, rawMany.failures);
        failures += rawMany.failures;
        double single = 0;
        for (const int clients : clientCounts) {
            const Load load = measure(server.port(), clients, pid);
            if (clients == 1)
                single = load.callsPerSecond;
            std::printf("round %d: %3d clients: %.0f calls/s (%lld calls, %d failed), %.2f x 1 client, "
                        "server resident at most %lld kB\n",
                        round, clients, load.callsPerSecond, load.calls, load.failures,
                        load.callsPerSecond / single, load.peakResidentKb);
            failures += load.failures;
            if (clients == clientCounts.back()) {
                scaling.push_back(load.callsPerSecond / single);
                toRawMany.push_back(load.callsPerSecond / rawMany.callsPerSecond);
            }
        }
        toRaw.push_back(single / raw.callsPerSecond);
    }
    std::printf("server resident when idle: %lld kB; per open session: %.1f kB (%d sessions)\n", idleKb,
                perSessionKb, OpenSessions);
    std::printf("failed calls and sessions: %d\n", failures);
    server.stop();
    std::printf("P3 %.2f (128 clients / 1 client, median of %d rounds, goal >= 3)\n", median(scaling),
                Rounds);
    std::printf("P3-raw %.2f (server / raw echo with 1 client, median of %d rounds, goal >= 0.7)\n",
                median(toRaw), Rounds);
    std::printf("P3-raw128 %.2f (server / raw echo with %d clients on %d threads, median of %d rounds, goal "
                ">= 0.8)\n",
                median(toRawMany), clientCounts.back(), workers, Rounds);
    return failures == 0 ? 0 : 1;
}
