// Text a server chose, made safe to print on a terminal: an error's text may hold any byte and
// be of any length.
#pragma once

#include <QString>

// The lines of a broker error's message (broken at "\r\n" or "\n"), each with its control characters
// shown as "\xNN" and cut after MostShownPerLine characters, at most MostShownLines of them; a
// cut is marked with "...". The lines are joined with "\n".
QString PrintableErrorText(const QString &message);

inline constexpr int MostShownPerLine = 255;
inline constexpr int MostShownLines = 20;
