#include "LogSink.h"

#include "LogStamp.h"

#include <QDateTime>

namespace {

// Threads take the batches in turn as they first log, so the first threads have one each.
int threadBatch(int count) {
    static std::atomic<int> next = 0;
    thread_local const int mine = next.fetch_add(1, std::memory_order_relaxed);
    return mine % count;
}

// As toUtf8() would, without a string of its own for each piece of a line: the log's lines are
// nearly always plain ASCII, copied a character to a byte.
void appendUtf8(QByteArray &to, QStringView text) {
    const qsizetype start = to.size();
    to.resize(start + text.size());
    char *out = to.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            to.resize(start + i);
            to.append(text.sliced(i).toUtf8());
            return;
        }
        out[i] = char(c);
    }
}

} // namespace

LogSink::~LogSink() {
    flush();
}

void LogSink::writeTo(Output to, qsizetype bytes) {
    output = std::move(to);
    batchBytes = bytes;
    enabled.store(bool(output), std::memory_order_release);
}

bool LogSink::append(Batch &batch, const QString &line) const {
    const QString stamp = logStamp(QDateTime::currentMSecsSinceEpoch());
    const QMutexLocker locked(&batch.mutex);
    QByteArray &lines = batch.lines;
    appendUtf8(lines, stamp);
    lines.append(' ');
    appendUtf8(lines, line);
    lines.append('\n');
    return lines.size() >= batchBytes;
}

void LogSink::operator()(const QString &line) const {
    if (!*this)
        return;
    Batch &batch = batches[threadBatch(batchCount)];
    if (append(batch, line))
        writeOut(&batch);
}

void LogSink::durable(const QString &line) const {
    if (!*this)
        return;
    append(batches[threadBatch(batchCount)], line);
    writeOut(nullptr);
}

void LogSink::flush() const {
    if (*this)
        writeOut(nullptr);
}

void LogSink::writeOut(Batch *only) const {
    const QMutexLocker locked(&writing);
    for (Batch &batch : batches) {
        if (only && &batch != only)
            continue;
        const QMutexLocker taken(&batch.mutex);
        outgoing.append(batch.lines.constData(), batch.lines.size());
        batch.lines.resize(0); // keeps its room for the next lines
    }
    if (!outgoing.isEmpty())
        output(outgoing);
    outgoing.resize(0);
}
