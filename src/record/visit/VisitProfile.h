// The profile across the pages: "&Apply", "&Save/Exit", and filing the profile, which the
// completion of a visit does too.
#pragma once

#include "ProfileFiling.h"
#include "VisitStepBase.h"

class TVisitProfile : public TVisitStepBase {
    Q_OBJECT
public:
    TVisitProfile(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent);

    // "&Apply": the page's permissions and notices into the banner and the session.
    void Apply();
    void SaveAndExit();
    // Files the profile; false when the server refused it or could not be reached, the reason
    // shown.
    bool File();
    TProfileFiling ToFile() const;
    // "&Save/Exit" on the day a reminder is due: told it goes, the user may keep it.
    void KeepDueReminderIfWanted();

private:
    // "d/c from clinic" on the banner and the Exit page.
    void ShowDischarged(bool discharged);
    void NoDrawDaysApplied(const QString &digits);
    void NoDrawDaysCleared();
    void BridgingEligible(bool eligible);
    void ViewBridging();
    void OtherIndicationChosen();
};
