#include "PastEntryCalls.h"

#include "FilingAnswers.h"
#include "QXNet.h"
#include "Trpcb.h"

std::optional<QString> FileEntryEdit(const TEntryEdit &edit) {
    // A list and a literal, which the one-line call form cannot carry.
    SetParam(QStringLiteral("QXAM1 LOG"), {});
    TParams &params = SharedBroker()->Param();
    params[0].PType = TParamType::list;
    for (const auto &[subscript, value] : EditLogSubscripts(edit))
        params[0].Mult[subscript] = value;
    params[1].PType = TParamType::literal;
    params[1].Value = EditLogComplicationParameter(edit);
    QStringList answer;
    CallBroker(&answer);
    return FilingRefusal(answer.value(0));
}
