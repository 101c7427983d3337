// Text helpers that every window uses on server result lines: fields of a delimited line.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringTokenizer>

// Field n (from 1) of a line; "" past the last field. A field number of 0 or less gives field 1.
// A NUL character ends the text.
QString Piece(const QString &text, QChar delimiter = u'^', int n = 1);
// The same field as a view into the text, for a reader that looks at a field without keeping it.
QStringView PieceView(QStringView text, QChar delimiter = u'^', int n = 1);
// Every field of a line in order, as views, for a reader that takes many fields of one line: the
// line is walked once instead of once a field, and no list is made.
QStringTokenizer<QStringView, QChar> PieceViews(QStringView text, QChar delimiter = u'^');

// Fields first to last joined by the delimiter; missing fields count as empty ones.
QString PieceRange(const QString &text, QChar delimiter, int first, int last);

// Seven digits, optionally "." and at least one more digit: the server's date-time numbers
// ("3240115", "3240115.1430"). A lone trailing "." is accepted.
bool IsServerDateText(const QString &text);

// A server date-time text read as a decimal number; -1 for anything else.
double ServerDateTextToNumber(const QString &text);

// The text read as a decimal number in the workstation's format; the default when it is not one.
double TextToNumberDef(const QString &text, double defaultValue);

// A note line made safe for filing: tabs expanded to the tab width, line breaks and no-break
// spaces made blanks, C1 control characters made "?", other control characters dropped, and
// trailing blanks cut to one. Characters beyond Latin-1 are kept.
QString FilteredText(const QString &text, int tabWidth);

// Non-overlapping matches of a substring; an empty substring occurs nowhere.
int CountOccurrences(const QString &text, const QString &substring);

void CopyLines(const QStringList &source, QStringList &destination);
void AppendLines(const QStringList &source, QStringList &destination);

inline int Higher(int a, int b) {
    return a > b ? a : b;
}
inline int Lower(int a, int b) {
    return a < b ? a : b;
}

// CRC-32 (IEEE 802.3) of a whole file; 0 when it cannot be opened or read.
quint32 FileCrc32(const QString &fileName);

// A value of a file's version information ("FileVersion", "ProductName", ...); "" without one.
QString FileVersionValue(const QString &fileName, const QString &valueName);
