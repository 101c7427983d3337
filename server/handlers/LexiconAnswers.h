// The result lines of the lexicon's searches, as the lookup window reads them.
#pragma once

#include "store/Lexicon.h"

#include <QStringList>

// One line per term: "+" or its number, text, code system, code, target code (piece 6), no parent
// (piece 8) and the code's identifier (piece 9; a clinical term's own concept code). "-1^..." when
// there is none.
QStringList lexiconLines(const QList<LexTerm> &terms);
