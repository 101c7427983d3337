// The lines of a multi-line box as the notes and filings read them.
#pragma once

#include <QString>
#include <QStringList>

// One line per line break, whatever its kind; a break at the very end starts no further line, so
// a box left with the caret on a new empty line adds no empty line to a note.
QStringList MemoLines(const QString &text);
// The box's lines as the profile files them: split at "\n", without blank lines at the end.
QStringList ProfileMemoLines(const QString &text);
