// Completing the visit from the "Exit" page: the checks that stop before anything is filed, the
// encounter with its service-connection answers, the team list, the enrolment of a new patient,
// the profile and the new flowsheet entry, then the note and the end of the program. "&Temp Save"
// files the same entry as one in progress. A filing the server refuses stops the completion with
// everything the user entered still in place.
#include "VisitCompletion.h"

#include "LabOrders.h"
#include "PendingConsults.h"
#include "VisitNote.h"
#include "VisitProfile.h"

#include "Clock.h"
#include "CompletionCalls.h"
#include "ComplicationsPage.h"
#include "EncounterFiling.h"
#include "EnterInformationPage.h"
#include "ErrorDisplay.h"
#include "ExitPage.h"
#include "MemoLines.h"
#include "MessageBox.h"
#include "NewEntryPage.h"
#include "OutsideLabPage.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "ProfileCalls.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "Trpcb.h"
#include "VisitChecks.h"
#include "VisitFilingLines.h"
#include "WorkstationFormats.h"
#include "fCosign.h"
#include "fGVX.h"

namespace {

const QString TempSave = QStringLiteral("TEMPSAVE");
const QString Save = QStringLiteral("SAVE");

} // namespace

TVisitCompletion::TVisitCompletion(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                                   TVisitCompletionSteps steps, QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent), FSteps(steps) {
    connect(Pages.ExitPage, &TExitPage::completeClicked, this, &TVisitCompletion::Complete);
    connect(Pages.ExitPage, &TExitPage::tempSaveClicked, this, &TVisitCompletion::TemporarySave);
}

void TVisitCompletion::Complete() {
    CompleteVisit();
}

void TVisitCompletion::TemporarySave() {
    // A temporary save ticks "Do not file data for this visit" and may move the next draw; when
    // it stops short the user's own choices come back, so a later "&Complete visit" is a real one.
    const bool noDataChosen = Pages.ExitPage->NoEncounterData();
    const QDate drawChosen = Pages.ExitPage->NextDraw();
    Session.SaveMode = TempSave;
    Pages.ExitPage->SetNoEncounterData(true);
    if (CompleteVisit())
        return;
    Session.SaveMode = Save;
    Pages.ExitPage->SetNoEncounterData(noDataChosen);
    Pages.ExitPage->SetNextDraw(drawChosen);
}

bool TVisitCompletion::CompleteVisit() {
    // A visit waiting on its consults is filed already, whichever control asks again.
    if (VisitSession.Progress.Done(TVisitStep::VisitFiled))
        return true;
    const QString location = VisitSession.EncounterLocation;
    const QString encounterType = Session.EncounterType;
    if (FileVisit())
        return true;
    // Until the encounter is filed its location follows the visit type the user settles on, not
    // the one of an attempt that stopped (a temporary save's no-data location above all).
    if (!VisitSession.Progress.Done(TVisitStep::EncounterFiled)) {
        VisitSession.EncounterLocation = location;
        Session.EncounterType = encounterType;
    }
    return false;
}

bool TVisitCompletion::FileVisit() {
    if (Dialogs.frmCosign)
        Dialogs.frmCosign->CosignMode = TfrmCosign::CosignNone;
    if (!CheckVisit())
        return false;
    // Orders go first and once: a retry after a later refusal must not order the draw again.
    if (LabOrdersDue(VisitSession.Progress, Session.SaveMode, FSteps.Orders.Wanted())) {
        FSteps.Orders.Place();
        VisitSession.Progress.Mark(TVisitStep::LabOrdersPlaced);
    }
    try {
        if (!FileEncounterData())
            return false;
        if (Session.SaveMode == Save && Session.IsNewPatient == 0 &&
            (Pages.ExitPage->NextDraw() > Clock::today() || Pages.PreferencesPage->Discharged()))
            TakeOffTeamList();
        if (VisitSession.EncounterLocation.isEmpty())
            VisitSession.EncounterLocation = Params.NoDataLocation;
        if (EnrolmentDue(VisitSession.Progress, Session.IsNewPatient)) {
            if (const auto refusal = EnrolPatient(Session.PatientIEN))
                return RefuseFiling(*refusal);
            VisitSession.Progress.Mark(TVisitStep::PatientEnrolled);
        }
    } catch (const EBrokerError &error) {
        return RefuseFiling(error.Message);
    }
    if (!FSteps.Profile.File())
        return false;
    try {
        if (const auto refusal = FileVisitEntry(VisitToFile()))
            return RefuseFiling(*refusal);
    } catch (const EBrokerError &error) {
        return RefuseFiling(error.Message);
    }
    VisitSession.Progress.Mark(TVisitStep::VisitFiled);
    FSteps.Note.FilePendingNote();
    // The program ends with the visit filed, unless consults wait to be resolved with the note;
    // the window then stays open, but neither the visit nor its complications (filed with its
    // entry) are filed a second time from it.
    if (!FSteps.Consults.Waiting()) {
        emit closeWanted();
        return true;
    }
    Pages.ExitPage->CloseVisitButtons();
    Pages.ComplicationsPage->AllowFilingAlone(false);
    return true;
}

bool TVisitCompletion::CheckVisit() {
    const bool temporary = Session.SaveMode == TempSave;
    const bool noData = Pages.ExitPage->NoEncounterData();
    const QDate today = Clock::today();
    TExitPage *exit = Pages.ExitPage;
    const QString drawText = WorkstationFormats::shortDate(exit->NextDraw());
    const std::optional<QDate> storedNextDraw = Profile.NextDrawDate();

    switch (NextDrawCheckOf(
        {exit->NextDraw(), today, storedNextDraw, temporary, Pages.PreferencesPage->Discharged()})) {
    case TNextDrawCheck::NotFuture:
        if (AsksMissedAppointment(!VisitSession.Inr.date.isEmpty(), Visit.ShowCode))
            Visit.ShowCode =
                ShowMessageBox(QStringLiteral("Record as missed appointment?"),
                               QStringLiteral("Possible No Show"),
                               MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::Yes
                    ? 3
                    : 0;
        ShowMessageBox(NextDrawNotFutureText(drawText), QStringLiteral("Invalid Date"),
                       MessageFlags::IconWarning);
        exit->FocusNextDraw();
        return false;
    case TNextDrawCheck::Unchanged:
        if (ShowMessageBox(NextDrawUnchangedText(drawText), QStringLiteral("Draw Date Not Changed"),
                           MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes) {
            exit->FocusNextDraw();
            return false;
        }
        break;
    case TNextDrawCheck::MovedToToday:
        exit->SetNextDraw(today);
        ShowMessageBox(QStringLiteral("Next appointment date is set to TODAY on a temporary save."),
                       QStringLiteral("Next Appointment Date"), MessageFlags::IconInformation);
        break;
    case TNextDrawCheck::Fine:
        break;
    }
    if (AsksNoComments(Pages.NewEntryPage->Comments()) &&
        ShowMessageBox(
            QStringLiteral("There are no comments listed.  Do you want to file remaining flowsheet data?"),
            QStringLiteral("No Comments Listed"),
            MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes)
        return false;
    if (const auto showCode =
            ShowCodeOfDraw(storedNextDraw.value_or(QDate()), VisitSession.Inr.Day().value_or(QDate())))
        Visit.ShowCode = *showCode;

    const TEncounterChoice visitType = VisitTypeCodeOf(Pages.ExitPage->VisitType(), noData, Params);
    if (const auto refusal = VisitRefusalOf(
            {Session.ClinicKey, Pages.PreferencesPage->ClinicText(), Pages.PreferencesPage->TypedGoal(),
             Pages.PreferencesPage->IndicationCode(), visitType.code, noData, Params.FICD10Active})) {
        ShowMessageBox(refusal->text, refusal->caption, MessageFlags::IconWarning);
        switch (refusal->field) {
        case TVisitField::Clinic:
            emit pageWanted(Pages.PreferencesPage);
            Pages.PreferencesPage->FocusField(TProfileField::Clinic);
            break;
        case TVisitField::Goal:
            emit pageWanted(Pages.PreferencesPage);
            Pages.PreferencesPage->FocusField(TProfileField::Goal);
            break;
        case TVisitField::Indication:
            emit pageWanted(Pages.PreferencesPage);
            Pages.PreferencesPage->FocusField(TProfileField::Indication);
            break;
        case TVisitField::VisitType:
            Pages.ExitPage->FocusVisitType();
            break;
        }
        return false;
    }
    VisitSession.VisitTypeCode = visitType.code;
    if (!visitType.EncounterType.isEmpty())
        Session.EncounterType = visitType.EncounterType;
    if (VisitSession.EncounterLocation.isEmpty()) {
        const TEncounterChoice place = EncounterLocationOf(Pages.ExitPage->VisitType(), noData, Params);
        VisitSession.EncounterLocation = place.code;
        if (!place.EncounterType.isEmpty())
            Session.EncounterType = place.EncounterType;
    }
    return ConfirmRepeatedInr();
}

// An old INR left in the banner, or a visit entered again the same day, would be filed a second
// time and count twice in the percent in goal.
bool TVisitCompletion::ConfirmRepeatedInr() {
    const TFiledInr inr = FiledInr(VisitToFile());
    const int entryInProgress = Profile.TempSaveMarker() == TempSave ? Flowsheet.LatestEntryIndex : -1;
    if (!InrAlreadyOnFlowsheet(Flowsheet, inr, entryInProgress))
        return true;
    return ShowMessageBox(RepeatedInrQuestion(inr), QStringLiteral("INR Already Filed"),
                          MessageFlags::YesNo | MessageFlags::IconQuestion | MessageFlags::DefaultSecond) ==
           MessageButton::Yes;
}

bool TVisitCompletion::FileEncounterData() {
    // Filed once: a completion tried again after a later refusal does not count the visit twice.
    if (!EncounterDue(VisitSession.Progress, Pages.ExitPage->NoEncounterData()))
        return true;
    TfrmGVX *dialog = Dialogs.ServiceConnection(VisitSession.GVXData);
    dialog->initialize(Session.PatientIEN, Session.EncounterDateTime, VisitSession.EncounterLocation);
    if (dialog->SCConditions.AskAny && !AskServiceConnection(*dialog))
        return false;
    if (Pages.ExitPage->NoEncounterData())
        VisitSession.EncounterLocation = Params.NoDataLocation;
    Visit.EncounterIndication = Pages.PreferencesPage->IndicationText();

    TEncounterFiling encounter;
    encounter.PatientIEN = Session.PatientIEN;
    encounter.ProviderIEN = Session.ProviderIEN;
    if (Dialogs.frmCosign)
        encounter.CosignerIEN = Dialogs.frmCosign->CosignerIEN;
    encounter.VisitTypeCode = VisitSession.VisitTypeCode;
    encounter.IndicationCode = Pages.PreferencesPage->IndicationCode();
    encounter.SCString = VisitSession.GVXData.GetSCString();
    encounter.EncounterLocation = VisitSession.EncounterLocation;
    encounter.EncounterDateTime = Session.EncounterDateTime;
    encounter.EncounterType = Session.EncounterType;
    encounter.EncounterIndication = Visit.EncounterIndication;
    if (const auto refusal = FileEncounter(EncounterFilingParameters(encounter, Params)))
        return RefuseFiling(*refusal);
    VisitSession.Progress.Mark(TVisitStep::EncounterFiled);
    return true;
}

void TVisitCompletion::TakeOffTeamList() {
    try {
        if (const auto problem = EraseFromTeamList(Session.PatientIEN, Params.ClinicName))
            ShowMessageBox(*problem, QStringLiteral("Clinic Parameter Undefined"), MessageFlags::Ok);
    } catch (const EBrokerError &error) {
        // The team list is a convenience; the visit is filed without it.
        ErrorDisplay::show(error.Message);
    }
}

bool TVisitCompletion::RefuseFiling(const QString &reason) {
    // A lost connection has told what was not filed already, and the window is closing.
    if (ConnectionLost())
        return false;
    ShowMessageBox(reason.isEmpty() ? QStringLiteral("The server did not file the visit.") : reason,
                   QStringLiteral("Visit Not Filed"), MessageFlags::IconError);
    return false;
}

TVisitFiling TVisitCompletion::VisitToFile() const {
    const TPreferencesPage &profile = *Pages.PreferencesPage;
    const TNewEntryPage &entry = *Pages.NewEntryPage;
    const TOutsideLabPage &lab = *Pages.OutsideLabPage;
    TVisitFiling visit;
    visit.PatientIEN = Session.PatientIEN;
    visit.EntryDate = Session.EntryDate;
    visit.EncounterDateTime = Session.EncounterDateTime;
    visit.ProviderIEN = Session.ProviderIEN;
    visit.ProviderShortName = Session.ProviderShortName;
    visit.SaveMode = Session.SaveMode;
    visit.ClinicKey = Session.ClinicKey;

    visit.BannerInrValue = VisitSession.Inr.value;
    visit.BannerInrDate = VisitSession.Inr.date;
    visit.ClearedINRDate = Visit.ClearedINRDate;

    visit.OutsideLabEntered = lab.OutsideLabEntered();
    visit.PastINRMode = Visit.PastINRMode != 0;
    visit.OutsideInr = lab.Inr();
    visit.OutsideLabDate = lab.LabDate();
    visit.OutsideLabLocation = lab.LabLocation();
    visit.OutsideLabPhone = lab.LabPhone();
    visit.OutsideLabFax = lab.LabFax();
    visit.Hct = lab.Hct();

    const TNewEntryPage::TDosingTexts dosing = entry.DosingTexts();
    visit.PillStrength = dosing.strengthInForce;
    visit.DayMilligrams = dosing.dayMilligrams;
    visit.MilligramTotal = dosing.milligramTotal;
    visit.RecordTotalWeeklyDose = entry.RecordTotalWeeklyDose();
    visit.PatientNotice = entry.PatientNotice();
    visit.Comments = MemoLines(entry.Comments());
    visit.ShowCode = Visit.ShowCode;

    visit.IndicationText = profile.IndicationText();
    visit.InrGoal = profile.Goal();
    visit.Complex = profile.Complex();
    visit.DischargedFromClinic = profile.Discharged();

    visit.NextDraw = Pages.ExitPage->NextDraw();
    visit.NextDrawText =
        FiledNextDraw(Pages.ExitPage->NextDraw(), Pages.ExitPage->AppointmentTime(), profile.Discharged());
    visit.NextDayCallback = Pages.ExitPage->NextDayCallback();
    visit.NoDrawDays = VisitSession.NoDrawDays;
    visit.Complications = Pages.ComplicationsPage->Boxes();
    visit.PatientInstructions = Visit.PatientInstructions;
    return visit;
}
