// Correcting or deleting a past flowsheet entry: the change the "Flowsheet" page confirmed, filed
// with the session's patient and user; a refusal is shown and leaves the page as it was.
#pragma once

#include "VisitStepBase.h"

struct TEntryEdit;

class TPastEntryChanges : public TVisitStepBase {
    Q_OBJECT
public:
    TPastEntryChanges(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                      QObject *parent);

    void File(TEntryEdit edit);
};
