// The steps of entering a visit that cross pages: an outside INR and HCT against the last ones,
// a past INR and what it switches off on the Exit page, cancelling an outside INR, clearing the
// INR for a visit without one, the next draw counted from the last INR, and a dosing change kept
// in view until it is settled.
#include "fAnticoagulator.h"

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

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Keeps one INR in force for the visit, in VisitSession.Inr and on the banner, and lets the user
// replace, clear or restore it. An outside result enters through AcceptOutsideLab; the INR it
// displaces and the state of the INR order box are saved in Visit, from where CancelOutsideInr
// puts them back. ClearInr keeps a separate saved pair for its own undo. Setting the INR neither
// colours the banner nor refreshes the entry summary, so steps that need these do them afterwards.
void TfrmAnticoagulate::ShowInrInForce(const QString &value, const QString &date) {
    VisitSession.Inr = {value, date};
    Banner->ShowLastInr(value, date);
}

// Today is passed along with the INR's day because a visit whose INR was cleared has no INR date
// to count from.
void TfrmAnticoagulate::ChooseDrawInterval(int days) {
    const auto lastInr = VisitSession.Inr.Day();
    ExitPage->ShowDrawDateAfterInterval(DrawDateAfter(lastInr, Clock::today(), days));
}

void TfrmAnticoagulate::AcceptOutsideLab(QDate date, const QString &inr, const QString &hct) {
    // An HCT alone says nothing about the INR: the banner's stays as it is.
    if (!inr.isEmpty())
        PlaceOutsideInr(date, inr);
    // Declining to replace a newer HCT ends the step without changing the inner page. An INR
    // entered with it has already been placed by then.
    if (!hct.isEmpty() && !PlaceOutsideHct(date, hct))
        return;
    RefreshEntrySummary();
    // While the historical question is open the user stays where it is asked. The cast gives both
    // branches of the choice one common pointer type.
    if (!InformationPage->tsOLD->HistoricalQuestionOpen())
        InformationPage->ShowInnerPage(InformationPage->tsNewFSEntry->EntryCommentsAccepted()
                                           ? InformationPage->tsHidden
                                           : static_cast<QWidget *>(InformationPage->tsNewFSEntry));
    if (!PreferencesPage->Goal().isEmpty())
        Banner->ColourLastInr(PreferencesPage->Goal());
}

// Records the prior INR first, because showing the outside one overwrites VisitSession.Inr.
void TfrmAnticoagulate::PlaceOutsideInr(QDate date, const QString &inr) {
    Visit.PriorINRDate = VisitSession.Inr.date;
    Visit.PriorINRValue = VisitSession.Inr.value;
    // After ClearInr nothing is in force, so the cleared INR serves as the prior one and the date
    // comparison still has something to work with.
    if (Visit.PriorINRDate.isEmpty() && !Visit.ClearedINRDate.isEmpty()) {
        Visit.PriorINRDate = Visit.ClearedINRDate;
        Visit.PriorINRValue = Visit.ClearedINRValue;
    }
    const bool onBanner = OutsideInrPlace(date, WorkstationFormats::parseShortDate(Visit.PriorINRDate)) ==
                          TOutsideInrPlace::Banner;
    // A temporarily saved entry is being finished: its outside INR is the visit's in any case.
    if (onBanner || Profile.TempSaveMarker() == QLatin1String("TEMPSAVE")) {
        ShowOutsideInrOnBanner(inr, date);
        // Must follow the call above, which saves the box's state for CancelOutsideInr. Unticked,
        // the box no longer asks for an INR draw.
        ExitPage->ckbINROrder->setChecked(false);
    }
    // Asked for a temporarily saved entry too, even though its INR was just put on the banner.
    if (!onBanner)
        InformationPage->tsOLD->AskHistorical();
}

void TfrmAnticoagulate::ShowOutsideInrOnBanner(const QString &inr, QDate date) {
    // Saved only the first time. If 2.1 is replaced by 2.8 and then by 3.0, cancelling brings back
    // 2.1, not 2.8.
    if (!Visit.OutsideInrOnBanner) {
        Visit.OutsideInrOnBanner = true;
        Visit.InrValueBeforeOutside = VisitSession.Inr.value;
        Visit.InrDateBeforeOutside = VisitSession.Inr.date;
        Visit.InrOrderBeforeOutside = ExitPage->ckbINROrder->isChecked();
    }
    ShowInrInForce(inr, WorkstationFormats::shortDate(date));
}

void TfrmAnticoagulate::CancelOutsideInr() {
    // ChoosePastInr(false) resets the Exit page but not the banner's caption, so that is put back
    // here.
    if (Visit.PastINRMode != 0) {
        ChoosePastInr(false);
        Banner->lblLastINR->setText(QStringLiteral("Last INR:"));
    }
    // An outside INR that never reached the banner displaced nothing, so there is nothing to
    // restore.
    if (!Visit.OutsideInrOnBanner)
        return;
    Visit.OutsideInrOnBanner = false;
    ShowInrInForce(Visit.InrValueBeforeOutside, Visit.InrDateBeforeOutside);
    ExitPage->ckbINROrder->setChecked(Visit.InrOrderBeforeOutside);
    RefreshEntrySummary();
    if (!PreferencesPage->Goal().isEmpty())
        Banner->ColourLastInr(PreferencesPage->Goal());
}

// Returns false only when the user keeps the newer HCT; the entered value is then cleared and
// LastHct stays.
bool TfrmAnticoagulate::PlaceOutsideHct(QDate date, const QString &hct) {
    if (OutsideHctPlace(date, WorkstationFormats::parseShortDate(LastHct.date)) ==
            TOutsideHctPlace::AskReplace &&
        ShowMessageBox(QStringLiteral("More recent HCT already recorded for this patient.\r\ndo you want to "
                                      "replace it?"),
                       QStringLiteral("Newer HCT Available"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes) {
        InformationPage->tsOLD->edtOLDHCT->clear();
        return false;
    }
    LastHct = {hct, WorkstationFormats::shortDate(date), false};
    DemographicsPage->ShowLastHct(LastHct);
    return true;
}

// The "no encounter data" box and its group are kept opposite. Where the clinic files encounter
// data, a past INR ticks the box and disables the group, and turning it down reverses both. Where
// it does not, the box stays ticked and the group disabled either way.
void TfrmAnticoagulate::ChoosePastInr(bool past) {
    Visit.PastINRMode = past ? 1 : 0;
    // Turning a past INR down gives the encounter data back as the clinic files it.
    ExitPage->ckbNoGVX->setChecked(past || !Params.FileEncounterData);
    ExitPage->gbxGVX->setEnabled(!past && Params.FileEncounterData);
    ExitPage->btnTempSave->setEnabled(!past);
    // Turning a past INR down does not bring the earlier INR back; CancelOutsideInr does that
    // itself.
    if (!past)
        return;
    TOutsideLabPage *lab = InformationPage->tsOLD;
    Banner->lblLastINR->setText(QStringLiteral("Old INR:"));
    // Read from the outside lab page, since an INR judged not to belong on the banner may not have
    // been shown yet. Going through this method keeps it cancellable.
    ShowOutsideInrOnBanner(lab->Inr(), lab->dtpOLD->date());
    InformationPage->ShowInnerPage(InformationPage->tsNewFSEntry);
}

void TfrmAnticoagulate::RefreshEntrySummary() {
    InformationPage->tsNewFSEntry->ShowSummary(VisitSession.Inr.value, VisitSession.Inr.date,
                                               Session.EntryDate);
}

void TfrmAnticoagulate::ClearInr(bool clear) {
    if (clear) {
        // Empty values are not saved, so clearing twice does not lose the INR: 2.4 cleared two
        // times still returns as 2.4.
        if (!VisitSession.Inr.value.isEmpty())
            Visit.ClearedINRValue = VisitSession.Inr.value;
        if (!VisitSession.Inr.date.isEmpty())
            Visit.ClearedINRDate = VisitSession.Inr.date;
        ShowInrInForce(QString(), QString());
        // Nothing is left to hear there.
        Banner->lblINRdate->setFocusPolicy(Qt::NoFocus);
    } else {
        ShowInrInForce(Visit.ClearedINRValue, Visit.ClearedINRDate);
    }
    InformationPage->tsNewFSEntry->ShowInrCleared(clear);
    RefreshEntrySummary();
}

// ClearInr(false) can bring the INR back later, but it leaves the show code at 3.
void TfrmAnticoagulate::MarkMissedAppointment() {
    Visit.ShowCode = 3;
    ClearInr(true);
    ShowMessageBox(QStringLiteral("Missed appointment flag set."), QStringLiteral("Flag Set"),
                   MessageFlags::IconInformation);
}

// Settles nothing itself: it returns the user to the entry page, where the change is still
// pending.
void TfrmAnticoagulate::KeepDosingChangeInView() {
    if (!InformationPage->tsNewFSEntry->DosingBeingChanged())
        return;
    ShowMessageBox(QStringLiteral("Please ACCEPT or CANCEL changes to daily dosing"),
                   QStringLiteral("Accept Changes"), MessageFlags::Ok);
    ShowInfoPage(InformationPage->tsNewFSEntry);
}
