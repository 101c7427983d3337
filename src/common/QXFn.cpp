/*
 * Cuts fields out of delimited lines, reads date and number texts, filters note lines and computes
 * a file's checksum. The field functions share one rule through beforeNul: a line ends at its
 * first NUL. Piece and PieceRange both go through PieceView, so their field numbering agrees;
 * nothing is kept between calls.
 */
#include "QXFn.h"

#include "VersionInfo.h"
#include "WorkstationFormats.h"

#include <QFile>
#include <zlib.h>

namespace {

// The server's texts may carry a NUL; everything after it is not part of the line.
QStringView beforeNul(QStringView text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
}

} // namespace

// Each pass skips one delimiter, so field 2 of "A^B^C" starts at 2 and ends before 3. The view
// points into the caller's text and must not outlive it.
QStringView PieceView(QStringView text, QChar delimiter, int n) {
    const QStringView line = beforeNul(text);
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = line.indexOf(delimiter, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = line.indexOf(delimiter, start);
    return end < 0 ? line.sliced(start) : line.sliced(start, end - start);
}

// Empty fields are kept, so positions match Piece's numbering. The tokenizer holds only a view:
// text must stay alive while it is walked.
QStringTokenizer<QStringView, QChar> PieceViews(QStringView text, QChar delimiter) {
    return beforeNul(text).tokenize(delimiter);
}

QString Piece(const QString &text, QChar delimiter, int n) {
    return PieceView(text, delimiter, n).toString();
}

QString PieceRange(const QString &text, QChar delimiter, int first, int last) {
    if (first > last)
        return QString();
    QString result;
    for (int n = first; n <= last; ++n) {
        result += Piece(text, delimiter, n);
        result += delimiter;
    }
    // The last delimiter is one too many; missing fields keep theirs, so 2 to 4 of "A^B" gives
    // "B^^".
    result.chop(1);
    return result;
}

bool IsServerDateText(const QString &text) {
    if (text.size() < 7)
        return false;
    for (qsizetype i = 0; i < 7; ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    if (text.size() == 7)
        return true;
    if (text.at(7) != u'.')
        return false;
    if (text.size() == 8)
        return true;
    // Only the first digit after the point is checked; what follows it is left to whoever parses
    // the text.
    return text.at(8) >= u'0' && text.at(8) <= u'9';
}

double ServerDateTextToNumber(const QString &text) {
    if (text.isEmpty() || !IsServerDateText(text))
        return -1;
    return RecordNumbers::parse(text).value_or(-1);
}

double TextToNumberDef(const QString &text, double defaultValue) {
    return RecordNumbers::parse(text).value_or(defaultValue);
}

QString FilteredText(const QString &text, int tabWidth) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Characters beyond Latin-1 (typographic quotes, the euro sign) are kept; the transport
        // converts them to the workstation's code page.
        const int code = c.unicode();
        if (code > 255) {
            result += c;
        } else if (code == '\t') {
            const int width = tabWidth > 0 ? tabWidth : 1;
            // Tab stops count columns of the output so far: at width 8, two characters get 6
            // blanks and eight get 8.
            result += QString(width - result.size() % width, u' ');
        } else if (code == '\r' || code == '\n' || code == 160) {
            result += u' ';
        } else if (code >= 128 && code <= 159) {
            result += u'?';
        } else if (code >= 32) {
            result += c;
        }
    }
    if (result.endsWith(u' ')) {
        while (!result.isEmpty() && result.back() == u' ')
            result.chop(1);
        result += u' ';
    }
    return result;
}

int CountOccurrences(const QString &text, const QString &substring) {
    // Without this the search would find the empty string at the same place forever.
    if (substring.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(substring); at >= 0; at = text.indexOf(substring, at + substring.size()))
        ++count;
    return count;
}

void CopyLines(const QStringList &source, QStringList &destination) {
    destination = source;
}

void AppendLines(const QStringList &source, QStringList &destination) {
    destination += source;
}

quint32 FileCrc32(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The running value is handed from block to block, so the block size does not affect the
    // result. An empty file also gives 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray block(16383, Qt::Uninitialized);
    qint64 got;
    while ((got = file.read(block.data(), block.size())) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.constData()), static_cast<uInt>(got));
    if (got < 0)
        return 0; // a checksum of part of the file would look valid
    return static_cast<quint32>(crc);
}

QString FileVersionValue(const QString &fileName, const QString &valueName) {
    return VersionInfo::fileValue(fileName, valueName);
}
