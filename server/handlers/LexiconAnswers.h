// The result lines of the lexicon's searches, as the lookup window reads them, and the lexicon as
// a call's session searches it.
#pragma once

#include "store/Lexicon.h"

#include <QStringList>

class RpcCall;

// One line per term: "+" or its number, text, code system, code, target code (piece 6), no parent
// (piece 8), the code's identifier (piece 9; a clinical term's own concept code), then what the
// window marks a term with: how often it was filed here in the last year when it is one of the
// clinic's usual codes (piece 10), and the clinic's words it was found through (piece 11).
// "-1^..." when there is none.
QStringList lexiconLines(const QList<LexTerm> &terms);

// The lexicon with the server's synonyms.
Lexicon callLexicon(RpcCall &call);
// A search as the lookup window makes it: with the session's last match and the clinic's usual
// codes of the last year first.
QList<LexTerm> sessionSearch(RpcCall &call, const QString &codeSys, const QString &text);
