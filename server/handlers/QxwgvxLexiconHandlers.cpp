// The lookup window's general lexicon search (clinical terms, or ICD-9-CM diagnoses when the
// search is extended) and the code of a chosen term.
#include "Handlers.h"

#include "LexiconAnswers.h"
#include "RpcRegistry.h"
#include "store/Lexicon.h"

namespace {

// Parameters: text, application ("ICD" diagnoses, "CHP" procedures, "KRZW" problem-list terms),
// date, "1" when extended. The store holds no procedure codes, so a procedure search finds nothing.
RpcAnswer lexiconSearch(RpcCall &call) {
    const QString application = call.text(1);
    if (application == "CHP")
        return RpcAnswer::lines(lexiconLines({}));
    const bool extended = call.text(3) == "1";
    const QString &codeSys =
        application == "ICD" && extended ? LexiconSources::icd9cm : LexiconSources::snomedCt;
    return RpcAnswer::lines(lexiconLines(sessionSearch(call, codeSys, call.text(0))));
}

// Parameter 1 is the term's number; the answer is code^text, or "-1^..." for no such term.
RpcAnswer termCode(RpcCall &call) {
    bool ok = false;
    const qint64 id = call.text(0).toLongLong(&ok);
    const auto term = ok ? Lexicon(call.store()).term(id) : std::nullopt;
    if (!term)
        return RpcAnswer::lines({QStringLiteral("-1^There is no term %1.").arg(call.text(0))});
    const QString code = term->codeSys == LexiconSources::snomedCt ? term->targetCode : term->code;
    return RpcAnswer::lines({code + u'^' + term->text});
}

} // namespace

void registerQxwgvxLexiconHandlers(RpcRegistry &registry) {
    registry.add("QXWGVX4 LEX", lexiconSearch);
    registry.add("QXWGVX LEXCODE", termCode);
}
