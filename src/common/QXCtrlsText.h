// Text rules of the list and combo controls that need no widget: display texts made of chosen
// pieces, the piece and tab-stop lists, check-box state strings and the long list's bookkeeping.
#pragma once

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>

enum class TQXCheckedState { Unchecked = 0, Checked = 1, Grayed = 2 };

// Up to 40 whole numbers above 0 from a comma list; other entries are skipped.
QList<int> ParsePieceList(const QString &text);

// Up to 40 non-zero whole numbers from a comma list, negative ones keeping their sign. Throws
// std::invalid_argument("Tab positions must be in ascending order") unless each grows in size.
QList<int> ParseTabPositions(const QString &text);

QString NumberListText(const QList<int> &numbers);

// The chosen pieces of a full text, separated by a tab (tabbed) or a blank, trailing ones cut.
// No pieces: the whole text.
QString ItemDisplayText(const QString &fullText, QChar delimiter, const QList<int> &pieces, bool tabbed);

// Width of an average character of the font, the unit of character tab positions.
int AverageCharWidth(const QFontMetrics &metrics);

// Where each tab-separated segment of a display text starts, given the segments' widths and the
// tab stops in pixels. A negative stop right-aligns the segment that ends at it; segments past the
// last stop go to the next multiple of defaultStep.
QList<int> TabbedSegmentPositions(const QList<int> &segmentWidths, const QList<int> &stops, int defaultStep);

// One digit per item: 0 unchecked, 1 checked, 2 grayed. Missing or unknown characters are unchecked.
QString CheckedStateText(const QList<TQXCheckedState> &states);
QList<TQXCheckedState> CheckedStatesFromText(const QString &text, int count);
TQXCheckedState NextCheckedState(TQXCheckedState state, bool allowGrayed);

bool ContainsEveryChar(const QString &text, const QString &chars);

// The long list's thumb table: 0 empty, 1 a blank, 2 to 99 three-letter prefixes in ascending
// order, 100 the end of the alphabet.
const QStringList &LongListAlphabet();
QString LongListAlphabetEnd();
// The thumb position for a list whose top row shows topText.
int LongListThumbPosition(const QString &topText);

// A search start as the server gets it: cut to 128 characters and at the first control character.
QString LongListStartText(const QString &text);
// A restart text that makes the server begin just before the given text.
QString LongListRestartText(const QString &text);

struct TQXRowRange {
    int first = 0;
    int count = 0;
};
// Which loaded rows a request about to be made in direction (-1 up, 1 down, 0 restart) drops
// once the list holds more than 1,000 items: those far from where the user is looking.
TQXRowRange LongListTrimRange(int itemCount, int waterMark, int topRow, int pageRows, int direction);
