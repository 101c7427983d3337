// What the lookup window offers when a search finds little: the words the code sets spell
// otherwise, or the term of the other ICD code set whose code was typed.
#include "Handlers.h"

#include "LexiconAnswers.h"
#include "RpcRegistry.h"
#include "Session.h"

namespace {

// Parameters: the search text and the code system searched ("ICD-10-CM", "ICD-9-CM" or
// "SNOMED CT"). Lines, none when there is nothing to offer:
//   "CODE^" code system ^ code ^ text ^ the words of the text that find terms in the set searched
//   "SPELL^" the search with its misspelt words corrected
RpcAnswer lookupHints(RpcCall &call) {
    const QString text = call.text(0);
    const QString codeSys = call.text(1);
    if (codeSys != LexiconSources::icd10cm && codeSys != LexiconSources::icd9cm &&
        codeSys != LexiconSources::snomedCt)
        return RpcAnswer::error(RpcFault::BadParameter,
                                QStringLiteral("The lexicon has no code set %1.").arg(codeSys));
    Lexicon lexicon = callLexicon(call);
    QStringList lines;
    if (const auto other = lexicon.otherCodeSetTerm(codeSys, text)) {
        QString description = other->text;
        description.replace(u'^', u' ');
        lines << QStringList{QStringLiteral("CODE"), other->codeSys, other->code, description,
                             lexicon.wordsFoundIn(codeSys, description)}
                     .join(u'^');
    } else if (const auto spelling = lexicon.spellingSuggestion(codeSys, text, &call.session.lexiconMatch)) {
        lines << QStringLiteral("SPELL^") + *spelling;
    }
    return RpcAnswer::lines(lines);
}

} // namespace

void registerQxamlexHintHandlers(RpcRegistry &registry) {
    registry.add("QXAMLEX HINTS", lookupHints);
}
