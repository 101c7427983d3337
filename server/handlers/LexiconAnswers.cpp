#include "LexiconAnswers.h"

#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"

namespace {

// A term's own words with the piece separator in them made spaces, so they stay one piece.
void appendAsOnePiece(QString &line, const QString &words) {
    const qsizetype from = line.size();
    line += words;
    QChar *const text = line.data();
    for (qsizetype i = from; i < line.size(); ++i)
        if (text[i] == u'^')
            text[i] = u' ';
}

} // namespace

// Each line is written into one string made to its size: a search of common words answers with
// thousands of lines.
QStringList lexiconLines(const QList<LexTerm> &terms) {
    if (terms.isEmpty())
        return {QStringLiteral("-1^No matches found.")};
    QStringList lines;
    lines.reserve(terms.size());
    for (const LexTerm &term : terms) {
        const QString number = QString::number(term.id);
        const QString &identifier = term.codeSys == LexiconSources::snomedCt ? term.code : number;
        const QString used = term.usedHere > 0 ? QString::number(term.usedHere) : QString();
        QString line;
        line.reserve(number.size() + term.text.size() + term.codeSys.size() + term.code.size() +
                     term.targetCode.size() + identifier.size() + used.size() + term.synonym.size() + 10);
        if (term.hasChildren)
            line += u'+';
        else
            line += number;
        line += u'^';
        appendAsOnePiece(line, term.text);
        line += u'^';
        line += term.codeSys;
        line += u'^';
        line += term.code;
        line += QLatin1String("^^");
        line += term.targetCode;
        line += QLatin1String("^^^");
        line += identifier;
        line += u'^';
        line += used;
        line += u'^';
        appendAsOnePiece(line, term.synonym);
        lines << std::move(line);
    }
    return lines;
}

Lexicon callLexicon(RpcCall &call) {
    return Lexicon(call.store(), &call.server.synonyms);
}

QList<LexTerm> sessionSearch(RpcCall &call, const QString &codeSys, const QString &text) {
    return callLexicon(call).search(codeSys, text, &call.session.lexiconMatch, call.today().addYears(-1));
}
