// The broker transport against the physical limit of the same loopback connection, both sides
// served by the same canned server:
// P1  a call without parameters made as the tool makes it, through CallRpcValue on the signed-on
//     shared broker, beside a raw socket sending the same request bytes and reading the same
//     answer bytes: wall clock, and the calling thread's CPU time (P1-cpu);
// P2  a large answer received, converted from the code page and split into lines, beside a raw
//     receive of the same bytes in the same blocks into a buffer that already exists, from 1 to
//     64 MiB in powers of two. The sizes are measured in several sweeps, each size on fresh
//     connections every sweep: on a virtual machine a connection's threads land where they land,
//     and one unlucky placement held for a whole size would decide its figure alone. The
//     process's first 64 MiB answer, whose memory is new to it, is measured first and apart
//     (P2-first).
// Every answer is checked whole on both sides; a wrong one is counted and fails the program.
#include "AnswerMemory.h"
#include "CannedSignOnServer.h"
#include "QXNet.h"
#include "RawLoopback.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "WireCodec.h"
#include "Wsockc.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 7;
constexpr int CallsPerRun = 4000;
constexpr int Sweeps = 5;
constexpr int RunsPerSweep = 3;

int failures = 0;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double nsOf(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed());
}

const QByteArray Accepted = Wire::encodeAnswer({}, {}, QStringLiteral("accept"));

struct Connections {
    explicit Connections(const RawLoopback::CannedServer &server) {
        broker = transport.NetworkConnect(false, QStringLiteral("127.0.0.1"), 300, server.port);
        raw = RawLoopback::connectTo(server.port);
        if (raw < 0) {
            std::fprintf(stderr, "bench_transport: no raw connection\n");
            std::exit(1);
        }
    }
    ~Connections() {
        ::close(raw);
        transport.NetworkDisconnect(broker);
    }
    QString call(const QString &name) {
        TParams none;
        QString security, application;
        return transport.tCall(broker, name, 300, none, QStringLiteral("1.106"), security, application);
    }
    // As the broker's callers receive a result: in lines.
    QStringList lines(const QString &name) {
        TParams none;
        QString security, application;
        return transport.tCallLines(broker, name, 300, none, QStringLiteral("1.106"), security, application);
    }

    TRLQWinsock transport;
    int broker = 0;
    int raw = -1;
};

// CPU time of the calling thread in ns: the canned server's threads are not counted.
double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

struct CallRatios {
    double wall = 0, cpu = 0;
};

// The call as the tool makes it, through the call layer and its log on the signed-on shared
// broker, beside the raw client sending the broker's request bytes on a connection of its own.
CallRatios p1() {
    const QString name = QStringLiteral("RLQ IM HERE");
    const QByteArray answer = Wire::encodeAnswer({}, {}, QStringLiteral("1"));
    RawLoopback::CannedServer::Named signOn;
    const QHash<QString, QString> &answers = CannedSignOnServer::SignOnAnswers();
    for (auto a = answers.begin(); a != answers.end(); ++a)
        signOn[a.key().toLatin1()] = Wire::encodeAnswer({}, {}, a.value());
    RawLoopback::CannedServer server(Accepted, answer, signOn);
    SetLogCapacity(50); // as the main window does
    SharedBroker()->SetAccessVerifyCodes(QStringLiteral("ACCESS;VERIFY"));
    if (!OpenServerSession(
            QStringLiteral("QXAM ANTICOAGULATION CONTEXT"),
            {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=") + QString::number(uint(server.port))})) {
        std::fprintf(stderr, "bench_transport: sign-on failed\n");
        std::exit(1);
    }
    const int raw = RawLoopback::connectTo(server.port);
    TParams none;
    const QByteArray request =
        SharedBroker()->RLQWinsock().BuildPar(name, none, SharedBroker()->RpcVersion());
    std::vector<char> buffer(RawLoopback::BlockSize);

    std::vector<double> brokerUs, rawUs, ratios, cpuRatios;
    for (int run = -1; run < Runs; ++run) { // run -1 warms up
        std::vector<double> broker, rawCall;
        double brokerCpu = 0, rawCpu = 0;
        for (int i = 0; i < CallsPerRun; ++i) {
            double cpu = threadCpuNs();
            broker.push_back(nsOf([&] { failures += CallRpcValue(name) != QLatin1String("1"); }));
            const double between = threadCpuNs();
            brokerCpu += between - cpu;
            rawCall.push_back(nsOf([&] {
                failures +=
                    !RawLoopback::sendAll(raw, request) || !RawLoopback::receiveExactly(raw, answer, buffer);
            }));
            rawCpu += threadCpuNs() - between;
        }
        if (run < 0)
            continue;
        brokerUs.push_back(median(broker) / 1000);
        rawUs.push_back(median(rawCall) / 1000);
        ratios.push_back(brokerUs.back() / rawUs.back());
        cpuRatios.push_back(brokerCpu / rawCpu);
        std::printf("call without parameters, run %d, median of %d calls: CallRpcValue %.1f us, raw %.1f us, "
                    "ratio %.2f; CPU a call %.1f us against %.1f us, ratio %.2f\n",
                    run + 1, CallsPerRun, brokerUs.back(), rawUs.back(), ratios.back(),
                    brokerCpu / CallsPerRun / 1000, rawCpu / CallsPerRun / 1000, cpuRatios.back());
    }
    std::printf("call without parameters, median of %d runs: CallRpcValue %.1f us, raw %.1f us\n", Runs,
                median(brokerUs), median(rawUs));
    ::close(raw);
    SharedBroker()->SetConnected(false);
    return {median(ratios), median(cpuRatios)};
}

// Lines of a typical long result, with characters outside ASCII so the code page matters; the
// last line has no line break.
struct LargeAnswer {
    explicit LargeAnswer(qsizetype bytes) {
        line = QStringLiteral("12345^DOE,JOHN^3.1^2024-01-02^a comment of some length, café 5€");
        const QByteArray wireLine = Wire::toWire(line) + "\r\n";
        data.reserve(bytes);
        while (data.size() + wireLine.size() <= bytes) {
            data += wireLine;
            ++fullLines;
        }
        tail = QString(bytes - data.size(), u'x');
        data += Wire::toWire(tail);
    }
    bool matches(const QStringList &lines) const {
        if (lines.size() != fullLines + (tail.isEmpty() ? 0 : 1))
            return false;
        for (qsizetype i = 0; i < fullLines; ++i)
            if (lines[i] != line)
                return false;
        return tail.isEmpty() || lines.last() == tail;
    }

    QByteArray data;
    QString line, tail;
    qsizetype fullLines = 0;
};

constexpr int LargestMib = 64;

struct LargeSamples {
    std::vector<double> brokerMs, rawMs;
};

// One sweep's runs of one size, each side after a run that warms it up.
void p2At(int mib, LargeSamples &samples) {
    const LargeAnswer large(qsizetype(mib) * 1024 * 1024);
    const QByteArray answer = QByteArray("\0\0", 2) + large.data + RawLoopback::EndByte;
    RawLoopback::CannedServer server(Accepted, answer);
    Connections c(server);
    TParams none;
    const QByteArray request = c.transport.BuildPar(QStringLiteral("X"), none, QStringLiteral("1.106"));
    std::vector<char> buffer(std::size_t(answer.size()), '\0');

    for (int run = -1; run < RunsPerSweep; ++run) {
        QStringList lines;
        const double b = nsOf([&] { lines = c.lines(QStringLiteral("X")); });
        failures += !large.matches(lines);
        lines.clear();
        const double r = nsOf([&] {
            failures += !RawLoopback::sendAll(c.raw, request) ||
                        RawLoopback::receiveMessage(c.raw, buffer.data(), buffer.size()) != answer.size();
        });
        failures += std::memcmp(buffer.data(), answer.constData(), buffer.size()) != 0;
        if (run >= 0) {
            samples.brokerMs.push_back(b / 1e6);
            samples.rawMs.push_back(r / 1e6);
        }
    }
}

// The process's first large answer, before any other has left memory behind to reuse: in ms.
double firstLargeAnswerMs() {
    const LargeAnswer large(qsizetype(LargestMib) * 1024 * 1024);
    const QByteArray answer = QByteArray("\0\0", 2) + large.data + RawLoopback::EndByte;
    RawLoopback::CannedServer server(Accepted, answer);
    Connections c(server);
    QStringList lines;
    const double ns = nsOf([&] { lines = c.lines(QStringLiteral("X")); });
    failures += !large.matches(lines);
    return ns / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    // The broker writes its missing defaults back: into settings of the benchmark's own.
    const TemporarySettings settings;
    KeepMemoryForLargeAnswers(); // as the tool does
    const double firstMs = firstLargeAnswerMs();
    const CallRatios ratioP1 = p1();

    constexpr int Sizes = 7; // 1 to LargestMib
    LargeSamples samples[Sizes];
    for (int sweep = 0; sweep < Sweeps; ++sweep)
        for (int k = 0; k < Sizes; ++k)
            p2At(1 << k, samples[k]);

    double fastest = 1e18, slowest = 0, ratioP2 = 0;
    for (int k = 0; k < Sizes; ++k) {
        const int mib = 1 << k;
        const double brokerMs = median(samples[k].brokerMs), rawMs = median(samples[k].rawMs);
        const double perMib = brokerMs / mib;
        fastest = std::min(fastest, perMib);
        slowest = std::max(slowest, perMib);
        ratioP2 = rawMs / brokerMs;
        std::printf("%2d MiB answer, median of %d runs in %d sweeps: broker with lines %.1f ms (%.2f ms per "
                    "MiB), raw %.1f ms (%.2f ms per MiB), raw / broker %.2f\n",
                    mib, Sweeps * RunsPerSweep, Sweeps, brokerMs, perMib, rawMs, rawMs / mib, ratioP2);
    }

    const double laterMs = median(samples[Sizes - 1].brokerMs),
                 rawLargestMs = median(samples[Sizes - 1].rawMs);
    std::printf("the process's first %d MiB answer: %.1f ms, %.2f times the later ones' median\n", LargestMib,
                firstMs, firstMs / laterMs);
    std::printf("wrong or failed answers: %d\n", failures);
    std::printf("P1 %.2f (CallRpcValue / raw, wall clock, goal <= 1.1)\n", ratioP1.wall);
    std::printf("P1-cpu %.2f (CallRpcValue / raw, the calling thread's CPU time, goal <= 1.2)\n",
                ratioP1.cpu);
    std::printf("P2 %.2f (raw / broker at %d MiB, goal >= 0.55)\n", ratioP2, LargestMib);
    std::printf("P2-first %.2f (raw / the process's first broker answer at %d MiB, goal >= 0.4)\n",
                rawLargestMs / firstMs, LargestMib);
    std::printf("P2-linearity %.2f (largest / smallest ms per MiB, goal <= 1.3)\n", slowest / fastest);
    return failures == 0 ? 0 : 1;
}
