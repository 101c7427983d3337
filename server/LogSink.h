// The call log's way out: lines from every worker thread gathered per thread and handed to the
// output a batch at a time, so that the workers neither queue on one lock nor make one write a
// line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QString>

#include <array>
#include <atomic>
#include <functional>

class LogSink {
public:
    // Receives whole lines, each with its time in front and ending in a line break.
    using Output = std::function<void(QByteArrayView lines)>;
    // What a thread gathers before it hands its lines over itself; the rest go out when the
    // server's timer calls flush().
    static constexpr qsizetype defaultBatchBytes = 64 * 1024;

    LogSink() = default;
    ~LogSink();
    LogSink(const LogSink &) = delete;
    LogSink &operator=(const LogSink &) = delete;

    // Set before the server serves. A batch of 0 bytes hands every line over at once.
    void writeTo(Output output, qsizetype batchBytes = defaultBatchBytes);
    explicit operator bool() const { return enabled.load(std::memory_order_acquire); }

    void operator()(const QString &line) const;
    // Writes the line and has it out before returning: a filing's line goes before its answer,
    // so a kill never loses the line of a filing the client was told of. The lines gathered
    // before it go out with it.
    void durable(const QString &line) const;
    // Hands every line gathered so far to the output.
    void flush() const;

private:
    // One per thread, mostly: a thread always uses the same one, so its lines keep their order,
    // and threads seldom share one, so its lock is seldom waited for.
    struct alignas(64) Batch {
        QMutex mutex;
        QByteArray lines;
    };
    static constexpr int batchCount = 64;

    // True when the thread's batch is due to be handed over.
    bool append(Batch &batch, const QString &line) const;
    void writeOut(Batch *only) const;

    std::atomic<bool> enabled = false;
    Output output;
    qsizetype batchBytes = defaultBatchBytes;
    mutable std::array<Batch, batchCount> batches;
    // Held while lines go to the output, which sees one batch of lines at a time.
    mutable QMutex writing;
    mutable QByteArray outgoing;
};
