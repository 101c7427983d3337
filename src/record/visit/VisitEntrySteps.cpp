// The steps of entering a visit that cross pages: an outside INR and HCT against the last ones,
// a past INR and what it switches off on the Exit page, cancelling an outside INR, clearing the
// INR for a visit without one, the next draw counted from the last INR, and a dosing change kept
// in view until it is settled.
#include "VisitEntrySteps.h"

#include "Clock.h"
#include "DemographicsPage.h"
#include "DrawDates.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "NewEntryPage.h"
#include "OutsideLabEntry.h"
#include "OutsideLabPage.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "WorkstationFormats.h"

TVisitEntrySteps::TVisitEntrySteps(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                                   QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    TOutsideLabPage *lab = Pages.OutsideLabPage;
    connect(lab, &TOutsideLabPage::outsideLabAccepted, this, &TVisitEntrySteps::AcceptOutsideLab);
    connect(lab, &TOutsideLabPage::pastInrChosen, this, &TVisitEntrySteps::ChoosePastInr);
    connect(lab, &TOutsideLabPage::outsideLabCancelled, this, &TVisitEntrySteps::CancelOutsideInr);
    TNewEntryPage *entry = Pages.NewEntryPage;
    connect(entry, &TNewEntryPage::summaryWanted, this, &TVisitEntrySteps::RefreshEntrySummary);
    connect(entry, &TNewEntryPage::clearInrRequested, this, &TVisitEntrySteps::ClearInr);
    connect(entry, &TNewEntryPage::missedAppointment, this, &TVisitEntrySteps::MarkMissedAppointment);
    connect(Pages.InformationPage, &TEnterInformationPage::innerPageChanged, this,
            [this](QWidget *innerPage) {
                // Arriving at the new entry page redraws its summary; arriving at another inner
                // page is the moment to catch a dosing change left unsettled.
                if (innerPage == Pages.NewEntryPage)
                    RefreshEntrySummary();
                else
                    KeepDosingChangeInView();
            });
    connect(Pages.ExitPage, &TExitPage::drawIntervalChosen, this, &TVisitEntrySteps::ChooseDrawInterval);
    connect(Pages.ExitPage, &TExitPage::appointmentTimeAccepted, this,
            [this](const QString &time) { Visit.AppointmentTimeText = time; });
}

void TVisitEntrySteps::ShowInrInForce(const QString &value, const QString &date) {
    // The session is written before the signal goes out, so a listener that reads VisitSession.Inr
    // finds the new value.
    VisitSession.Inr = {value, date};
    Pages.Banner->ShowLastInr(value, date);
    emit inrInForceShown();
}

void TVisitEntrySteps::ChooseDrawInterval(int days) {
    const auto lastInr = VisitSession.Inr.Day();
    Pages.ExitPage->ShowDrawDateAfterInterval(DrawDateAfter(lastInr, Clock::today(), days));
}

void TVisitEntrySteps::AcceptOutsideLab(QDate date, const QString &inr, const QString &hct) {
    // An HCT alone says nothing about the INR: the banner's stays as it is.
    if (!inr.isEmpty())
        PlaceOutsideInr(date, inr);
    // An HCT the user declined ends the step here, without moving on to another inner page.
    if (!hct.isEmpty() && !PlaceOutsideHct(date, hct))
        return;
    RefreshEntrySummary();
    // PlaceOutsideInr may just have asked whether this is a past INR. The page must then stay in
    // front until the question is answered; ChoosePastInr does its own page change on a yes.
    if (!Pages.OutsideLabPage->HistoricalQuestionOpen())
        Pages.InformationPage->ShowInnerPage(Pages.NewEntryPage->EntryCommentsAccepted()
                                                 ? Pages.InformationPage->EntryComplete()
                                                 : static_cast<QWidget *>(Pages.NewEntryPage));
    // The banner may hold another INR by now, so its colour is worked out again; without a goal
    // there is nothing to colour it by.
    if (!Pages.PreferencesPage->Goal().isEmpty())
        Pages.Banner->ColourLastInr(Pages.PreferencesPage->Goal());
}

void TVisitEntrySteps::PlaceOutsideInr(QDate date, const QString &inr) {
    // Taken before ShowOutsideInrOnBanner overwrites VisitSession.Inr. If the INR was cleared for
    // this visit the session's date is empty, and the cleared one stands in: with 2.4 cleared, the
    // new date is still placed against the date of that 2.4.
    Visit.PriorINRDate = VisitSession.Inr.date;
    Visit.PriorINRValue = VisitSession.Inr.value;
    if (Visit.PriorINRDate.isEmpty() && !Visit.ClearedINRDate.isEmpty()) {
        Visit.PriorINRDate = Visit.ClearedINRDate;
        Visit.PriorINRValue = Visit.ClearedINRValue;
    }
    const bool onBanner = OutsideInrPlace(date, WorkstationFormats::parseShortDate(Visit.PriorINRDate)) ==
                          TOutsideInrPlace::Banner;
    // A temporarily saved entry is being finished: its outside INR is the visit's in any case.
    if (onBanner || Profile.TempSaveMarker() == QLatin1String("TEMPSAVE")) {
        // This call has to come before the order is switched off, because it remembers whether the
        // INR order was wanted for CancelOutsideInr to restore.
        ShowOutsideInrOnBanner(inr, date);
        Pages.ExitPage->SetInrOrderWanted(false);
    }
    // Decided by the date alone. A temporarily saved entry whose outside INR does not belong on
    // the banner by date therefore gets both: the INR is shown there and the question is asked.
    if (!onBanner)
        Pages.OutsideLabPage->AskHistorical();
}

void TVisitEntrySteps::ShowOutsideInrOnBanner(const QString &inr, QDate date) {
    // Remembered only for the first outside INR. With 2.4 in force, entering 3.1 and then 3.3
    // still keeps 2.4, so cancelling goes back to the INR before both and not to 3.1.
    if (!Visit.OutsideInrOnBanner) {
        Visit.OutsideInrOnBanner = true;
        Visit.InrValueBeforeOutside = VisitSession.Inr.value;
        Visit.InrDateBeforeOutside = VisitSession.Inr.date;
        Visit.InrOrderBeforeOutside = Pages.ExitPage->InrOrderWanted();
    }
    ShowInrInForce(inr, WorkstationFormats::shortDate(date));
}

void TVisitEntrySteps::CancelOutsideInr() {
    // The past INR is turned down first, which gives the encounter data and "&Temp Save" choices
    // back even when no outside INR is on the banner.
    if (Visit.PastINRMode != 0) {
        ChoosePastInr(false);
        Pages.Banner->ShowInrIsOld(false);
    }
    if (!Visit.OutsideInrOnBanner)
        return;
    // Lowered so that the next outside INR remembers the state before it afresh.
    Visit.OutsideInrOnBanner = false;
    ShowInrInForce(Visit.InrValueBeforeOutside, Visit.InrDateBeforeOutside);
    Pages.ExitPage->SetInrOrderWanted(Visit.InrOrderBeforeOutside);
    RefreshEntrySummary();
    if (!Pages.PreferencesPage->Goal().isEmpty())
        Pages.Banner->ColourLastInr(Pages.PreferencesPage->Goal());
}

bool TVisitEntrySteps::PlaceOutsideHct(QDate date, const QString &hct) {
    // The question is put only when OutsideHctPlace answers AskReplace; in other cases the outside
    // HCT becomes the last one without asking.
    if (OutsideHctPlace(date, WorkstationFormats::parseShortDate(VisitSession.LastHct.date)) ==
            TOutsideHctPlace::AskReplace &&
        ShowMessageBox(QStringLiteral("More recent HCT already recorded for this patient.\r\ndo you want to "
                                      "replace it?"),
                       QStringLiteral("Newer HCT Available"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes) {
        Pages.OutsideLabPage->DiscardHct();
        return false;
    }
    VisitSession.LastHct = {hct, WorkstationFormats::shortDate(date), false};
    Pages.DemographicsPage->ShowLastHct(VisitSession.LastHct);
    return true;
}

void TVisitEntrySteps::ChoosePastInr(bool past) {
    Visit.PastINRMode = past ? 1 : 0;
    // Turning a past INR down gives the encounter data back as the clinic files it.
    Pages.ExitPage->SetNoEncounterData(past || !Params.FileEncounterData);
    Pages.ExitPage->AllowEncounterData(!past && Params.FileEncounterData);
    Pages.ExitPage->AllowTempSave(!past);
    if (!past)
        return;
    TOutsideLabPage *lab = Pages.OutsideLabPage;
    Pages.Banner->ShowInrIsOld(true);
    // The signal carries only the yes or no, so the INR and its date are read back from the lab
    // page. An INR that PlaceOutsideInr kept off the banner gets there by this call.
    ShowOutsideInrOnBanner(lab->Inr(), lab->LabDate());
    Pages.InformationPage->ShowInnerPage(Pages.NewEntryPage);
}

void TVisitEntrySteps::RefreshEntrySummary() {
    Pages.NewEntryPage->ShowSummary(VisitSession.Inr.value, VisitSession.Inr.date, Session.EntryDate);
}

void TVisitEntrySteps::ClearInr(bool clear) {
    if (clear) {
        // Empty values are not copied, so clearing twice is harmless to what was kept: if 2.4 is
        // cleared and the appointment is then marked missed, the second clearing finds an empty
        // INR and 2.4 can still be restored.
        if (!VisitSession.Inr.value.isEmpty())
            Visit.ClearedINRValue = VisitSession.Inr.value;
        if (!VisitSession.Inr.date.isEmpty())
            Visit.ClearedINRDate = VisitSession.Inr.date;
        ShowInrInForce(QString(), QString());
    } else {
        ShowInrInForce(Visit.ClearedINRValue, Visit.ClearedINRDate);
    }
    Pages.NewEntryPage->ShowInrCleared(clear);
    RefreshEntrySummary();
}

void TVisitEntrySteps::MarkMissedAppointment() {
    // The same code that printing a missed appointment letter sets.
    Visit.ShowCode = 3;
    ClearInr(true);
    ShowMessageBox(QStringLiteral("Missed appointment flag set."), QStringLiteral("Flag Set"),
                   MessageFlags::IconInformation);
}

void TVisitEntrySteps::KeepDosingChangeInView() {
    if (!Pages.NewEntryPage->DosingBeingChanged())
        return;
    ShowMessageBox(QStringLiteral("Please ACCEPT or CANCEL changes to daily dosing"),
                   QStringLiteral("Accept Changes"), MessageFlags::Ok);
    // Asked for after the message is closed. When the new entry page comes back, innerPageChanged
    // leads to the summary and not to this check, so the question does not repeat itself.
    emit innerPageWanted(Pages.NewEntryPage);
}
