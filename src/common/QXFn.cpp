#include "QXFn.h"

namespace {
// The server's texts may carry a NUL; everything after it is not part of the line.
QStringView untilNul(const QString &text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? QStringView(text) : QStringView(text).left(nul);
}
} // namespace

QString Piece(const QString &text, QChar delimiter, int n) {
    const QStringView line = untilNul(text);
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = line.indexOf(delimiter, start);
        if (next < 0)
            return QString();
        start = next + 1;
    }
    const qsizetype end = line.indexOf(delimiter, start);
    return (end < 0 ? line.mid(start) : line.mid(start, end - start)).toString();
}

QString PieceRange(const QString &text, QChar delimiter, int first, int last) {
    if (first > last)
        return QString();
    QString result;
    for (int n = first; n <= last; ++n) {
        result += Piece(text, delimiter, n);
        result += delimiter;
    }
    result.chop(1);
    return result;
}
