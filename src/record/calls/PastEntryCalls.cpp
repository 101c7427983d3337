#include "PastEntryCalls.h"

#include "FilingAnswers.h"
#include "QXNet.h"

std::optional<QString> FileEntryEdit(const TEntryEdit &edit) {
    return FilingRefusal(CallRpcValue(QStringLiteral("QXAM1 LOG"),
                                      {EditLogSubscripts(edit), EditLogComplicationParameter(edit)}));
}
