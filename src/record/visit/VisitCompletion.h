// Completing the visit: "&Complete visit" and "&Temp Save". The checks that stop before anything
// is filed, then the orders, the encounter, the team list, the enrolment, the profile, the entry
// and the note, each once: the visit's step state says what a retry after a refusal has filed
// already.
#pragma once

#include "VisitStepBase.h"

class TLabOrders;
class TPendingConsults;
class TVisitNote;
class TVisitProfile;
struct TVisitFiling;

// The other steps a completion runs.
struct TVisitCompletionSteps {
    TLabOrders &Orders;
    TVisitProfile &Profile;
    TVisitNote &Note;
    TPendingConsults &Consults;
};

class TVisitCompletion : public TVisitStepBase {
    Q_OBJECT
public:
    TVisitCompletion(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                     TVisitCompletionSteps steps, QObject *parent);

    // "&Complete visit".
    void Complete();
    // "&Temp Save": the entry filed as one in progress, the draw today.
    void TemporarySave();
    // The visit as "QXAM1 COMPTEST" files it, from what the pages show.
    TVisitFiling VisitToFile() const;

private:
    // True when the visit was filed and the program is ending; false when it stopped, its reason
    // shown, with everything entered still in place.
    bool CompleteVisit();
    // The steps in their order; CompleteVisit puts the encounter's location back when they stop.
    bool FileVisit();
    bool CheckVisit();
    bool ConfirmRepeatedInr();
    bool FileEncounterData();
    void TakeOffTeamList();
    bool RefuseFiling(const QString &reason);

    TVisitCompletionSteps FSteps;
};
