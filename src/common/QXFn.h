// Text helpers that every window uses on server result lines: fields of a delimited line.
#pragma once

#include <QString>

// Field n (from 1) of a line; "" past the last field. A field number of 0 or less gives field 1.
// A NUL character ends the text.
QString Piece(const QString &text, QChar delimiter = u'^', int n = 1);

// Fields first to last joined by the delimiter; missing fields count as empty ones.
QString PieceRange(const QString &text, QChar delimiter, int first, int last);
