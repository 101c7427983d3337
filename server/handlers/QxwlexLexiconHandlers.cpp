// The diagnosis lexicon: how many terms a search finds, and the ICD-10-CM diagnosis search.
#include "Handlers.h"

#include "LexiconAnswers.h"
#include "RpcRegistry.h"
#include "Session.h"

namespace {

// The most terms any code set gives for the text, so a count under the window's limit means no
// search of the text shows more than that. The match is kept for the search that follows.
RpcAnswer matchCount(RpcCall &call) {
    return RpcAnswer::lines(
        {QString::number(callLexicon(call).mostMatches(call.text(0), &call.session.lexiconMatch))});
}

// The encounter date (parameter 2) picks nothing yet: the store holds one release of the code set.
RpcAnswer icd10Diagnoses(RpcCall &call) {
    return RpcAnswer::lines(lexiconLines(sessionSearch(call, LexiconSources::icd10cm, call.text(0))));
}

} // namespace

void registerQxwlexLexiconHandlers(RpcRegistry &registry) {
    registry.add("QXWLEX GETFREQ", matchCount);
    registry.add("QXWLEX GETI10DX", icd10Diagnoses);
}
