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

void appendText(QString &text, QByteArrayView piece) {
    appendFromWire(text, piece);
}
void appendText(QString &text, QStringView piece) {
    text.append(piece);
}

// The lines of one piece converted from the code page, each made straight from the piece.
//
// The lines that begin and end within the piece share one allocation, the piece converted as a
// whole, each line a slice of it that ends in a NUL written over its line break: one allocation
// a piece instead of one a line, which in a large answer took half the time of cutting it. Each
// line is an ordinary string to its holder: while the allocation is shared, changing a line
// copies it out first; the allocation goes when its last line does.
class PieceText {
public:
    PieceText(QByteArrayView piece, qsizetype from) : FFrom(from), FEnd(piece.size()) {
        auto [header, text] = QTypedArrayData<char16_t>::allocate(FEnd - from + 1);
        Q_CHECK_PTR(header);
        FOwner = QString(QString::DataPointer(header, text, 0));
        fromWireInto(text, piece.sliced(from));
        text[FEnd - from] = u'\0';
    }
    // The piece's units from..to as a line; to is where its break is.
    QString line(qsizetype from, qsizetype to) {
        if (from == to)
            return QString();
        QString::DataPointer &owner = FOwner.data_ptr();
        char16_t *text = owner.data();
        text[to - FFrom] = u'\0';
        owner->ref();
        return QString(QString::DataPointer(owner.d_ptr(), text + (from - FFrom), to - from));
    }
    // The units from the given one to the end of the piece, as a string of their own that a
    // later piece will append to.
    QString rest(qsizetype from) const {
        return QString(reinterpret_cast<const QChar *>(FOwner.data_ptr().data()) + (from - FFrom),
                       FEnd - from);
    }

private:
    qsizetype FFrom, FEnd;
    QString FOwner; // holds the allocation while the lines are cut
};

} // namespace

template <typename View> qsizetype LineSplitter<View>::afterBreak(View piece, qsizetype brk) {
    const qsizetype next = brk + 1;
    if (unitAt(piece, brk) != u'\r')
        return next;
    if (next == piece.size()) {
        FAfterCr = true;
        return next;
    }
    return unitAt(piece, next) == u'\n' ? next + 1 : next;
}

template <typename View> qsizetype LineSplitter<View>::startOf(View piece) {
    if (!FAfterCr || piece.isEmpty())
        return 0;
    FAfterCr = false;
    return unitAt(piece, 0) == u'\n' ? 1 : 0;
}

// A line that began in an earlier piece is finished on its own; returns where the piece's own
// lines begin, or the piece's end when the open line goes on past it.
template <typename View> qsizetype LineSplitter<View>::finishOpenLine(View piece, qsizetype start) {
    if (FOpen.isEmpty() || start == piece.size())
        return start;
    const qsizetype brk = breakAt(piece, start);
    appendText(FOpen, piece.sliced(start, brk - start));
    if (brk == piece.size())
        return brk;
    addLine(std::move(FOpen));
    FOpen = QString();
    return afterBreak(piece, brk);
}

template <> void LineSplitter<QByteArrayView>::feed(QByteArrayView piece) {
    const qsizetype end = piece.size();
    qsizetype start = finishOpenLine(piece, startOf(piece));
    if (start == end)
        return;
    qsizetype brk = breakAt(piece, start);
    if (brk == end) { // a line that goes on past the piece, and nothing else
        FOpen = fromWire(piece.sliced(start));
        return;
    }
    PieceText text(piece, start);
    for (;;) {
        addLine(text.line(start, brk));
        start = afterBreak(piece, brk);
        if (start == end)
            return;
        brk = breakAt(piece, start);
        if (brk == end)
            break;
    }
    FOpen = text.rest(start);
}

template <> void LineSplitter<QStringView>::feed(QStringView piece) {
    const qsizetype end = piece.size();
    qsizetype start = finishOpenLine(piece, startOf(piece));
    while (start < end) {
        const qsizetype brk = breakAt(piece, start);
        if (brk == end) {
            FOpen = piece.sliced(start).toString();
            return;
        }
        addLine(piece.sliced(start, brk - start).toString());
        start = afterBreak(piece, brk);
    }
}

// A large answer's lines are kept in lists of a fixed length and put together once at the end,
// where one list growing as they come would copy them over and over.
template <typename View> void LineSplitter<View>::addLine(QString &&line) {
    if (FLines.size() == LinesPerList) {
        FFullLists.push_back(std::move(FLines));
        FLines = QStringList();
        FLines.reserve(LinesPerList);
    }
    FLines.append(std::move(line));
}

template <typename View> QStringList LineSplitter<View>::take() {
    if (!FOpen.isEmpty())
        addLine(std::move(FOpen));
    QStringList lines;
    if (FFullLists.empty()) {
        lines = std::move(FLines);
    } else {
        lines.reserve(qsizetype(FFullLists.size()) * LinesPerList + FLines.size());
        for (QStringList &full : FFullLists)
            lines.append(std::move(full));
        lines.append(std::move(FLines));
    }
    reset();
    return lines;
}

template <typename View> void LineSplitter<View>::reset() {
    FFullLists.clear();
    FLines = QStringList();
    FOpen = QString();
    FAfterCr = false;
}

template class LineSplitter<QByteArrayView>;
template class LineSplitter<QStringView>;

} // namespace Wire
