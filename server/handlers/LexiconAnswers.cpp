/*
 * Turns lexicon terms into "^"-separated lines of nine pieces, or a single "-1" line when the list
 * is empty.
 */
#include "LexiconAnswers.h"

QStringList lexiconLines(const QList<LexTerm> &terms) {
    if (terms.isEmpty())
        return {QStringLiteral("-1^No matches found.")};
    QStringList lines;
    lines.reserve(terms.size());
    for (const LexTerm &term : terms) {
        const QString number = QString::number(term.id);
        // A SNOMED CT term is identified by its own code, any other by its number in the lexicon.
        const QString identifier = term.codeSys == LexiconSources::snomedCt ? term.code : number;
        QString text = term.text;
        // A "^" left in the text would shift every later piece by one.
        text.replace(u'^', u' ');
        // The empty entries hold pieces 5, 7 and 8, so that the identifier stays the ninth.
        lines << QStringList{term.hasChildren ? QStringLiteral("+") : number,
                             text,
                             term.codeSys,
                             term.code,
                             {},
                             term.targetCode,
                             {},
                             {},
                             identifier}
                     .join(u'^');
    }
    return lines;
}
