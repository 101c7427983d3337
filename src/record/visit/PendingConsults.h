// Pending consults, looked for once an intake note is signed; the consult panel on the "Exit"
// page resolves one with the note, and the window then closes.
#pragma once

#include "VisitStepBase.h"

class TPendingConsults : public TVisitStepBase {
    Q_OBJECT
public:
    TPendingConsults(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent);

    void LookFor();
    // Consults are waiting to be resolved: the window stays open after the visit is filed.
    bool Waiting() const;

private:
    void Resolve(const QString &line);
    void Leave();
};
