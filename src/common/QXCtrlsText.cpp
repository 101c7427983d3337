/*
 * Turns comma lists, delimited item texts and check-state strings of list controls into values and
 * back, and does a long list's row arithmetic. ItemDisplayText builds a row's text, whose
 * tab-separated segments TabbedSegmentPositions can place in pixels. The thumb position comes from
 * one table of 101 texts, built on first use; no other state is kept.
 */
#include "QXCtrlsText.h"

#include "QXFn.h"

#include <stdexcept>

namespace {
constexpr int maxListEntries = 40;

// Entries that are not whole numbers or overflow an int are skipped like 0, so "2,x,0,5" gives 2
// and 5; the limit counts accepted numbers, not entries.
QList<int> parseNumbers(const QString &text, bool allowNegative) {
    QList<int> numbers;
    const QStringList entries = text.split(u',');
    for (const QString &entry : entries) {
        if (numbers.size() == maxListEntries)
            break;
        bool ok = false;
        const int value = entry.trimmed().toInt(&ok);
        if (ok && (value > 0 || (allowNegative && value < 0)))
            numbers.append(value);
    }
    return numbers;
}

// Three capital letters read as a number in base 26, so that prefixes can be spread evenly.
int prefixValue(const QString &prefix) {
    int value = 0;
    for (QChar c : prefix)
        value = value * 26 + (c.unicode() - u'A');
    return value;
}

QString prefixText(int value) {
    QString text(3, u'A');
    for (int i = 2; i >= 0; --i) {
        text[i] = QChar(u'A' + value % 26);
        value /= 26;
    }
    return text;
}

// Adds only the steps - 1 texts between both ends. From ALA (286) to MAG (8118) in 51 steps the
// first is 286 + 7832 / 51 = 439, which is 16 * 26 + 23 or "AQX".
void appendSpread(QStringList &table, const QString &from, const QString &to, int steps) {
    const int low = prefixValue(from);
    const int high = prefixValue(to);
    for (int i = 1; i < steps; ++i)
        table.append(prefixText(low + (high - low) * i / steps));
}

QStringList buildAlphabet() {
    QStringList table{QString(), QStringLiteral(" "), QStringLiteral("ACE"), QStringLiteral("ADG"),
                      QStringLiteral("ALA")};
    // ALA is entry 4 and MAG must be entry 55, so 51 steps fill 5 to 54; 44 steps then fill 56 to
    // 98 before ZYM at 99.
    appendSpread(table, QStringLiteral("ALA"), QStringLiteral("MAG"), 55 - 4);
    table.append(QStringLiteral("MAG"));
    appendSpread(table, QStringLiteral("MAG"), QStringLiteral("ZYM"), 99 - 55);
    table.append(QStringLiteral("ZYM"));
    table.append(LongListAlphabetEnd());
    return table;
}
} // namespace

QList<int> ParsePieceList(const QString &text) {
    return parseNumbers(text, false);
}

QList<int> ParseTabPositions(const QString &text) {
    const QList<int> positions = parseNumbers(text, true);
    for (int i = 1; i < positions.size(); ++i) {
        // Signs are ignored here: "10,-20,30" passes, "-20,10" and "10,10" throw.
        if (std::abs(positions[i]) <= std::abs(positions[i - 1]))
            throw std::invalid_argument("Tab positions must be in ascending order");
    }
    return positions;
}

QString NumberListText(const QList<int> &numbers) {
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::number(n));
    return texts.join(u',');
}

QString ItemDisplayText(const QString &fullText, QChar delimiter, const QList<int> &pieces, bool tabbed) {
    if (pieces.isEmpty())
        return fullText;
    const QChar separator = tabbed ? u'\t' : u' ';
    QString text;
    for (int n : pieces) {
        text += Piece(fullText, delimiter, n);
        text += separator;
    }
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
    return text;
}

int AverageCharWidth(const QFontMetrics &metrics) {
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return qRound(width / 52.0) + 1;
}

QList<int> TabbedSegmentPositions(const QList<int> &segmentWidths, const QList<int> &stops, int defaultStep) {
    QList<int> positions;
    int x = 0;
    for (int i = 0; i < segmentWidths.size(); ++i) {
        // x holds the end of the previous segment, and max keeps a stop from pulling the next one
        // back over it. Widths 30, 50, 20 with stops 40, -200 start at 0, 40 and 200 - 20 = 180.
        if (i > 0) {
            const int stop = i - 1 < stops.size() ? stops[i - 1] : 0;
            if (stop > 0) {
                x = std::max(x, stop);
            } else if (stop < 0) {
                x = std::max(x, -stop - segmentWidths[i]);
            } else {
                // Moves on even from an exact multiple: with step 64, 200 goes to 256 and 64 to
                // 128. The minimum of 1 avoids dividing by zero.
                const int step = std::max(1, defaultStep);
                x = (x / step + 1) * step;
            }
        }
        positions.append(x);
        x += segmentWidths[i];
    }
    return positions;
}

QString CheckedStateText(const QList<TQXCheckedState> &states) {
    QString text;
    for (TQXCheckedState state : states)
        text += QChar(u'0' + static_cast<int>(state));
    return text;
}

QList<TQXCheckedState> CheckedStatesFromText(const QString &text, int count) {
    QList<TQXCheckedState> states;
    for (int i = 0; i < count; ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u'0');
        if (c == u'1')
            states.append(TQXCheckedState::Checked);
        else if (c == u'2')
            states.append(TQXCheckedState::Grayed);
        else
            states.append(TQXCheckedState::Unchecked);
    }
    return states;
}

// With gray allowed the cycle is unchecked, grayed, checked; without it a grayed box becomes
// unchecked.
TQXCheckedState NextCheckedState(TQXCheckedState state, bool allowGrayed) {
    switch (state) {
    case TQXCheckedState::Unchecked:
        return allowGrayed ? TQXCheckedState::Grayed : TQXCheckedState::Checked;
    case TQXCheckedState::Grayed:
        return allowGrayed ? TQXCheckedState::Checked : TQXCheckedState::Unchecked;
    case TQXCheckedState::Checked:
        break;
    }
    return TQXCheckedState::Unchecked;
}

bool ContainsEveryChar(const QString &text, const QString &chars) {
    for (QChar c : chars) {
        if (!text.contains(c))
            return false;
    }
    return true;
}

const QStringList &LongListAlphabet() {
    static const QStringList table = buildAlphabet();
    return table;
}

QString LongListAlphabetEnd() {
    return QString(3, QChar(127));
}

// Finds the first entry not below topText, never 0: "Baker" passes AWV and stops at BCS, position
// 7. Text beyond the last entry gets 100.
int LongListThumbPosition(const QString &topText) {
    const QStringList &table = LongListAlphabet();
    for (int i = 1; i < table.size(); ++i) {
        if (QString::compare(table[i], topText, Qt::CaseInsensitive) >= 0)
            return i;
    }
    return table.size() - 1;
}

QString LongListStartText(const QString &text) {
    QString start = text.left(128);
    for (qsizetype i = 0; i < start.size(); ++i) {
        if (start[i].unicode() < 32) {
            start.truncate(i);
            break;
        }
    }
    return start;
}

QString LongListRestartText(const QString &text) {
    if (text.isEmpty())
        return text;
    QString start = text;
    const QChar last = start.back();
    start.chop(1);
    // "SMITH" becomes "SMITG~", which sorts just below it where "~" follows the letters. A last
    // character of code 0 stays 0 instead of wrapping round.
    start += QChar(char16_t(last.unicode() > 0 ? last.unicode() - 1 : 0));
    start += u'~';
    return start;
}

TQXRowRange LongListTrimRange(int itemCount, int waterMark, int topRow, int pageRows, int direction) {
    if (itemCount <= 1000)
        return {};
    if (direction < 0) {
        // Going up drops the rows below the visible page: 1,200 items, mark 10, top row 5 and 20
        // page rows give first 26 and count 1,174. Rows before the water mark are never in a
        // range.
        const int first = std::max(waterMark, topRow + pageRows + 1);
        return {first, std::max(0, itemCount - first)};
    }
    if (direction > 0)
        return {waterMark, std::max(0, topRow - waterMark)};
    return {waterMark, std::max(0, itemCount - waterMark)};
}
