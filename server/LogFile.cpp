#include "LogFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <limits>

LogFile::LogFile(QString path, qint64 maxBytes) : path(std::move(path)), maxBytes(maxBytes) {}

LogFile::LogFile(LogFile &&other) noexcept
    : path(std::move(other.path)), maxBytes(other.maxBytes), descriptor(std::exchange(other.descriptor, -1)),
      size(other.size), FError(std::move(other.FError)) {}

LogFile::~LogFile() {
    if (descriptor >= 0 && !path.isEmpty())
        ::close(descriptor);
}

LogFile LogFile::standardOutput() {
    LogFile out({}, std::numeric_limits<qint64>::max());
    out.descriptor = STDOUT_FILENO;
    return out;
}

bool LogFile::open() {
    if (reopen())
        return true;
    FError = QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool LogFile::reopen() {
    // The log names no patient, but it is the site's record of who did what: only the server's
    // own user reads it.
    const int opened =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (opened < 0)
        return false;
    struct stat status {};
    size = ::fstat(opened, &status) == 0 ? qint64(status.st_size) : 0;
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = opened;
    return true;
}

void LogFile::rotate() {
    for (int older = keptFiles; older > 1; --older)
        ::rename(QFile::encodeName(QStringLiteral("%1.%2").arg(path).arg(older - 1)).constData(),
                 QFile::encodeName(QStringLiteral("%1.%2").arg(path).arg(older)).constData());
    ::rename(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".1")).constData());
    // Should the new file not open, the lines go on into the old one under its new name rather
    // than being lost; the next rotation tries again.
    if (!reopen())
        size = 0;
}

void LogFile::write(QByteArrayView lines) {
    while (!lines.isEmpty()) {
        const qint64 room = maxBytes - size;
        if (lines.size() <= room) {
            writeAll(lines);
            return;
        }
        // As many whole lines as fit; a file already begun takes none past its limit.
        qsizetype cut = 0;
        if (room > 0)
            if (const void *end = ::memrchr(lines.data(), '\n', size_t(room)))
                cut = static_cast<const char *>(end) - lines.data() + 1;
        if (cut == 0 && size == 0) { // a line longer than the limit has a file of its own
            const qsizetype end = lines.indexOf('\n');
            cut = end < 0 ? lines.size() : end + 1;
        }
        if (cut > 0) {
            writeAll(lines.first(cut));
            lines = lines.sliced(cut);
        }
        if (!lines.isEmpty())
            rotate();
    }
}

void LogFile::writeAll(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const ssize_t n = ::write(descriptor, bytes.data(), size_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a full disk: the lines that do not fit are lost, and the server goes on
        size += n;
        bytes = bytes.sliced(n);
    }
}
