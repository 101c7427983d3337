// The broker transport against the physical limit of the same loopback connection, both sides
// served by the same canned server:
// P1  a call without parameters beside a raw socket sending the same request bytes and reading
//     the same answer bytes;
// P2  a large answer received, converted from the code page and split into lines, beside a raw
//     receive of the same bytes in the same blocks into a buffer that already exists, from 1 to
//     64 MiB in powers of two. The sizes are measured in several sweeps, each size on fresh
//     connections every sweep: on a virtual machine a connection's threads land where they land,
//     and one unlucky placement held for a whole size would decide its figure alone.
// Every answer is checked whole on both sides; a wrong one is counted and fails the program.
#include "AnswerMemory.h"
#include "RawLoopback.h"
#include "WireCodec.h"
#include "Wsockc.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

double p1() {
    const QString name = QStringLiteral("RLQ IM HERE");
    const QByteArray answer = Wire::encodeAnswer({}, {}, QStringLiteral("1"));
    RawLoopback::CannedServer server(Accepted, answer);
    Connections c(server);
    TParams none;
    const QByteArray request = c.transport.BuildPar(name, none, QStringLiteral("1.106"));
    std::vector<char> buffer(RawLoopback::BlockSize);

    std::vector<double> brokerUs, rawUs, ratios;
    for (int run = -1; run < Runs; ++run) { // run -1 warms up
        std::vector<double> broker, raw;
        for (int i = 0; i < CallsPerRun; ++i) {
            broker.push_back(nsOf([&] { failures += c.call(name) != QLatin1String("1"); }));
            raw.push_back(nsOf([&] {
                failures += !RawLoopback::sendAll(c.raw, request) ||
                            !RawLoopback::receiveExactly(c.raw, answer, buffer);
            }));
        }
        if (run < 0)
            continue;
        brokerUs.push_back(median(broker) / 1000);
        rawUs.push_back(median(raw) / 1000);
        ratios.push_back(brokerUs.back() / rawUs.back());
        std::printf(
            "call without parameters, run %d, median of %d calls: broker %.1f us, raw %.1f us, ratio %.2f\n",
            run + 1, CallsPerRun, brokerUs.back(), rawUs.back(), ratios.back());
    }
    std::printf("call without parameters, median of %d runs: broker %.1f us, raw %.1f us\n", Runs,
                median(brokerUs), median(rawUs));
    return median(ratios);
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

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    KeepMemoryForLargeAnswers(); // as the tool does
    const double ratioP1 = p1();

    constexpr int Sizes = 7; // 1 to 64 MiB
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

    std::printf("wrong or failed answers: %d\n", failures);
    std::printf("P1 %.2f (broker / raw, goal <= 1.3)\n", ratioP1);
    std::printf("P2 %.2f (raw / broker at 64 MiB, goal >= 0.5)\n", ratioP2);
    std::printf("P2-linearity %.2f (largest / smallest ms per MiB, goal <= 1.2)\n", slowest / fastest);
    return failures == 0 ? 0 : 1;
}
