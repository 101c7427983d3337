// Answer text cut into lines as it arrives: at CR LF, a lone CR or a lone LF, in pieces of any
// size, so that a line, or the CR and LF of one break, may straddle two pieces. A break at the
// very end ends the last line instead of starting an empty one.
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace Wire {

// View is QByteArrayView for bytes in the wire's code page, each line converted straight from
// them, or QStringView for text already converted.
template <typename View> class LineSplitter {
public:
    void feed(View piece);
    // The lines of everything fed so far; the splitter starts over.
    QStringList take();
    void reset();

private:
    qsizetype startOf(View piece);
    qsizetype finishOpenLine(View piece, qsizetype start);
    qsizetype afterBreak(View piece, qsizetype brk);

    struct Cut {
        qsizetype from, to; // a line's units in the piece, to being its break
    };
    QStringList FLines;
    QString FOpen;          // the line the last piece ended in the middle of
    bool FAfterCr = false;  // the last piece ended with CR, so a LF first in the next is its pair
    std::vector<Cut> FCuts; // the lines of the piece being cut, kept for the next piece's use
};

// Bytes and text are cut alike; each makes its lines its own way.
template <> void LineSplitter<QByteArrayView>::feed(QByteArrayView piece);
template <> void LineSplitter<QStringView>::feed(QStringView piece);

using WireLines = LineSplitter<QByteArrayView>;
using TextLines = LineSplitter<QStringView>;

} // namespace Wire
