#include "WireLines.h"

#include "WireCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Wire {

namespace {

// The first CR or LF at or after from, or the end. Sixteen bytes at a time, as most bytes are
// neither.
qsizetype breakAt(QByteArrayView piece, qsizetype from) {
    const char *bytes = piece.data();
    const qsizetype end = piece.size();
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= end; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (found != 0)
            return i + qCountTrailingZeroBits(uint(found));
    }
#endif
    for (; i < end; ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n')
            return i;
    return end;
}
qsizetype breakAt(QStringView piece, qsizetype from) {
    for (qsizetype i = from; i < piece.size(); ++i)
        if (piece[i] == u'\r' || piece[i] == u'\n')
            return i;
    return piece.size();
}

char16_t unitAt(QByteArrayView piece, qsizetype i) {
    return char16_t(uchar(piece[i]));
}
char16_t unitAt(QStringView piece, qsizetype i) {
    return piece[i].unicode();
}

QString textOf(QByteArrayView piece) {
    return fromWire(piece);
}
QString textOf(QStringView piece) {
    return piece.toString();
}

void appendText(QString &text, QByteArrayView piece) {
    appendFromWire(text, piece);
}
void appendText(QString &text, QStringView piece) {
    text.append(piece);
}

} // namespace

template <typename View> void LineSplitter<View>::endLine(View rest) {
    // Each line is made once, straight from its piece, unless it began in an earlier piece.
    if (FOpen.isEmpty()) {
        FLines.append(textOf(rest));
        return;
    }
    appendText(FOpen, rest);
    FLines.append(std::move(FOpen));
    FOpen = QString();
}

template <typename View> void LineSplitter<View>::feed(View piece) {
    const qsizetype end = piece.size();
    qsizetype start = 0;
    if (FAfterCr && end > 0) {
        FAfterCr = false;
        if (unitAt(piece, 0) == u'\n')
            start = 1;
    }
    while (start < end) {
        const qsizetype brk = breakAt(piece, start);
        if (brk == end) {
            appendText(FOpen, piece.sliced(start));
            return;
        }
        endLine(piece.sliced(start, brk - start));
        start = brk + 1;
        if (unitAt(piece, brk) == u'\r') {
            if (start == end)
                FAfterCr = true;
            else if (unitAt(piece, start) == u'\n')
                ++start;
        }
    }
}

template <typename View> QStringList LineSplitter<View>::take() {
    if (!FOpen.isEmpty())
        FLines.append(std::move(FOpen));
    QStringList lines = std::move(FLines);
    reset();
    return lines;
}

template <typename View> void LineSplitter<View>::reset() {
    FLines = QStringList();
    FOpen = QString();
    FAfterCr = false;
}

template class LineSplitter<QByteArrayView>;
template class LineSplitter<QStringView>;

} // namespace Wire
