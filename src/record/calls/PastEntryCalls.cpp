/*
 * Files a past entry's edit as two arguments, log subscripts before complication parameter.
 */
#include "PastEntryCalls.h"

#include "FilingCall.h"

std::optional<QString> FileEntryEdit(const TEntryEdit &edit) {
    return CallFiling(QStringLiteral("QXAM1 LOG"),
                      {EditLogSubscripts(edit), EditLogComplicationParameter(edit)});
}
