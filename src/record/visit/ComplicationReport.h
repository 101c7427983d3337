// "File complication and E&XIT": the visit's complications filed on their own, nothing else of
// the visit, and the window closed.
#pragma once

#include "VisitStepBase.h"

class TComplicationReport : public TVisitStepBase {
    Q_OBJECT
public:
    TComplicationReport(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                        QObject *parent);

    void FileAlone();
};
