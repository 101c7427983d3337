// The call log as a file that rotates by size: when the next lines would take it past its
// limit it becomes FILE.1, the older ones move up one (FILE.1 to FILE.2 and so on) and the oldest
// kept is dropped, so the log never holds more than a few files of its limit on the disk.
#pragma once

#include <QByteArrayView>
#include <QString>

class LogFile {
public:
    // Older files kept beside the one written, as FILE.1 (the newest) to FILE.3.
    static constexpr int keptFiles = 3;

    LogFile(QString path, qint64 maxBytes);
    // Standard output, as it is: whoever collects it keeps or cuts it.
    static LogFile standardOutput();
    ~LogFile();
    LogFile(LogFile &&other) noexcept;
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;
    LogFile &operator=(LogFile &&) = delete;

    // False, with the reason in error(), when the file cannot be opened for writing.
    bool open();
    QString error() const { return FError; }
    // Whole lines only: a file is cut only between lines. From one thread at a time.
    void write(QByteArrayView lines);

private:
    bool reopen();
    void rotate();
    void writeAll(QByteArrayView bytes);

    QString path;
    qint64 maxBytes;
    int descriptor = -1;
    qint64 size = 0;
    QString FError;
};
