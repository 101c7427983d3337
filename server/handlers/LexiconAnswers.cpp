#include "LexiconAnswers.h"

#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"

QStringList lexiconLines(const QList<LexTerm> &terms) {
    if (terms.isEmpty())
        return {QStringLiteral("-1^No matches found.")};
    QStringList lines;
    lines.reserve(terms.size());
    for (const LexTerm &term : terms) {
        const QString number = QString::number(term.id);
        const QString identifier = term.codeSys == LexiconSources::snomedCt ? term.code : number;
        QString text = term.text;
        text.replace(u'^', u' ');
        QString synonym = term.synonym;
        synonym.replace(u'^', u' ');
        lines << QStringList{term.hasChildren ? QStringLiteral("+") : number,
                             text,
                             term.codeSys,
                             term.code,
                             {},
                             term.targetCode,
                             {},
                             {},
                             identifier,
                             term.usedHere > 0 ? QString::number(term.usedHere) : QString(),
                             synonym}
                     .join(u'^');
    }
    return lines;
}

Lexicon callLexicon(RpcCall &call) {
    return Lexicon(call.store(), &call.server.synonyms);
}

QList<LexTerm> sessionSearch(RpcCall &call, const QString &codeSys, const QString &text) {
    return callLexicon(call).search(codeSys, text, &call.session.lexiconMatch, call.today().addYears(-1));
}
