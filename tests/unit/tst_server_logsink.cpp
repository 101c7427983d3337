// The call log's hand-off from many threads at once: every line reaches the output once, whole,
// and in the order its thread wrote it; a durable line is out before durable() returns.
#include "LogSink.h"

#include <QMutex>
#include <QRegularExpression>
#include <QTest>

#include <thread>
#include <vector>

namespace {

// What the output received, with the hand-offs that did not end on a line break counted.
struct Received {
    QMutex mutex;
    QByteArray bytes;
    int brokenHandOffs = 0;

    LogSink::Output output() {
        return [this](QByteArrayView lines) {
            const QMutexLocker locked(&mutex);
            brokenHandOffs += !lines.endsWith('\n');
            bytes.append(lines);
        };
    }
    QList<QByteArray> lines() {
        const QMutexLocker locked(&mutex);
        QList<QByteArray> out = bytes.split('\n');
        out.removeLast();
        return out;
    }
};

} // namespace

class TestServerLogSink : public QObject {
    Q_OBJECT

private slots:
    void linesFromManyThreadsArriveOnceWholeAndInTheirThreadsOrder() {
        Received received;
        constexpr int threads = 12, perThread = 5000;
        {
            LogSink log;
            log.writeTo(received.output(), 4096);
            std::vector<std::thread> writers;
            for (int t = 0; t < threads; ++t)
                writers.emplace_back([&log, t] {
                    for (int i = 0; i < perThread; ++i)
                        log(QStringLiteral("thread %1 line %2").arg(t).arg(i));
                });
            for (std::thread &writer : writers)
                writer.join();
        } // what is still gathered goes out as the log ends
        QCOMPARE(received.brokenHandOffs, 0);
        static const QRegularExpression form(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z "
                           "thread (\\d+) line (\\d+)$"));
        std::vector<int> next(threads, 0);
        const QList<QByteArray> lines = received.lines();
        QCOMPARE(lines.size(), threads * perThread);
        for (const QByteArray &line : lines) {
            const auto match = form.match(QString::fromUtf8(line));
            QVERIFY2(match.hasMatch(), line.constData());
            const int thread = match.captured(1).toInt();
            QCOMPARE(match.captured(2).toInt(), next[thread]++);
        }
    }

    void aLineIsWrittenInUtf8_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << QStringLiteral("session 3 started");
        QTest::newRow("letters past ASCII at the end") << QStringLiteral("released by MÜLLER,ÅSA");
        QTest::newRow("at the start") << QStringLiteral("Ärztin");
        QTest::newRow("outside the first plane") << QStringLiteral("a \U0001F600 and ü");
    }

    void aLineIsWrittenInUtf8() {
        QFETCH(QString, line);
        Received received;
        LogSink log;
        log.writeTo(received.output(), 0);
        log(line);
        const QByteArray written = received.lines().value(0);
        QCOMPARE(written.mid(written.indexOf(' ') + 1), line.toUtf8());
    }

    void aDurableLineIsOutWithTheLinesBeforeItWhenItReturns() {
        Received received;
        LogSink log;
        log.writeTo(received.output());
        log(QStringLiteral("session 1 call \"RLQ IM HERE\" 0.01 ms ok"));
        std::thread other([&log] { log(QStringLiteral("session 2 started")); });
        other.join();
        QCOMPARE(received.lines().size(), 0); // gathered, not yet written
        log.durable(QStringLiteral("session 1 call \"QXAM2 REMIND\" 3.10 ms ok"));
        QList<QByteArray> lines = received.lines();
        QCOMPARE(lines.size(), 3);
        for (QByteArray &line : lines)
            line = line.mid(line.indexOf(' ') + 1); // the time
        // Each thread's lines in their order; the other thread's may come before or after them.
        lines.removeOne("session 2 started");
        QCOMPARE(lines, (QList<QByteArray>{"session 1 call \"RLQ IM HERE\" 0.01 ms ok",
                                           "session 1 call \"QXAM2 REMIND\" 3.10 ms ok"}));
    }
};

QTEST_GUILESS_MAIN(TestServerLogSink)
#include "tst_server_logsink.moc"
