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
    // The piece's lines at the end of lines, written in place. The references the lines hold on
    // the allocation are taken at once, where one each was a locked instruction a line; an empty
    // line holds none.
    template <typename Cuts> void appendTo(QStringList &lines, const Cuts &cuts, qsizetype nonEmpty) {
        QString::DataPointer &owner = FOwner.data_ptr();
        char16_t *text = owner.data();
        const qsizetype first = lines.size();
        lines.resize(first + qsizetype(cuts.size()));
        owner.d_ptr()->ref_.fetchAndAddRelaxed(int(nonEmpty));
        QString *out = lines.data() + first;
        for (const auto &cut : cuts) {
            if (cut.from != cut.to) {
                text[cut.to - FFrom] = u'\0';
                *out = QString(
                    QString::DataPointer(owner.d_ptr(), text + (cut.from - FFrom), cut.to - cut.from));
            }
            ++out;
        }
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
    FLines.append(std::move(FOpen));
    FOpen = QString();
    return afterBreak(piece, brk);
}

template <> void LineSplitter<QByteArrayView>::feed(QByteArrayView piece) {
    const qsizetype end = piece.size();
    const qsizetype start = finishOpenLine(piece, startOf(piece));
    if (start == end)
        return;
    // The piece's lines are found first, so that they go into the list together.
    FCuts.clear();
    qsizetype nonEmpty = 0, from = start;
    for (;;) {
        const qsizetype brk = breakAt(piece, from);
        if (brk == end)
            break;
        FCuts.push_back({from, brk});
        nonEmpty += brk != from;
        from = afterBreak(piece, brk);
        if (from == end)
            break;
    }
    if (FCuts.empty()) { // a line that goes on past the piece, and nothing else
        FOpen = fromWire(piece.sliced(start));
        return;
    }
    PieceText text(piece, start);
    text.appendTo(FLines, FCuts, nonEmpty);
    if (from != end)
        FOpen = text.rest(from);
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
        FLines.append(piece.sliced(start, brk - start).toString());
        start = afterBreak(piece, brk);
    }
}

// One list that grows as the lines come: growing at its end moves its strings without touching
// them, so it costs little beside the lines themselves.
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
