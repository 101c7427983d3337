// The start-up's loading of the patient's record into the pages: laboratory figures, contact
// information, the profile under the record lock, the flowsheet, a temporarily saved entry, and
// the new patient's first visit.
#include "fAnticoagulator.h"

#include "VisitEntrySteps.h"
#include "VisitProfile.h"

#include "Clock.h"
#include "DemographicsPage.h"
#include "DosingSeed.h"
#include "DrawDayRestriction.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "FlowsheetPage.h"
#include "LabCalls.h"
#include "LastInr.h"
#include "LetterBoxes.h"
#include "MessageBox.h"
#include "PatientBanner.h"
#include "PatientCalls.h"
#include "PreferencesPage.h"
#include "QXNet.h"
#include "RecordCalls.h"
#include "ScreenReader.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"

#include <QLabel>

void TfrmAnticoagulate::LoadPatientData() {
    LastHct = FetchLastHct(Session.PatientIEN);
    DemographicsPage->ShowLastHct(LastHct);

    try {
        Inrs = FetchInrs(Session.PatientIEN);
        DemographicsPage->ChartLabInrs(Inrs);
        Entry->ShowInrInForce(Inrs.value(0).reported, Inrs.value(0).date);
    } catch (const EBrokerError &) {
        ShowMessageBox(QStringLiteral("A problem was encountered communicating with the server."),
                       QStringLiteral("Connection Error"), MessageFlags::IconError);
    }

    Address = FetchAddress(Session.PatientIEN);
    Phones = FetchPhones(Session.PatientIEN);
    Banner->ShowContact(Address, Phones);
    if (Address.badAddress)
        ShowMessageBox(
            QStringLiteral("Patient has a 'Bad Address Indicator' flag.\r\nPlease confirm his/her contact "
                           "information and\r\ncorrect it if necessary."),
            QStringLiteral("Bad Address Indicator"), MessageFlags::IconWarning);

    SharedBroker()->SetResults({});
    SharedBroker()->SetClearParameters(true);
    SharedBroker()->SetClearResults(true);
    FCreateProgress = 70;
}

bool TfrmAnticoagulate::LoadProfileAndLock() {
    Profile = FetchProfile(Session.PatientIEN, Session.EncounterDateTime);
    const QString chartUnavailable = QStringLiteral("Chart Unavailable");
    if (Profile.InUse()) {
        ShowMessageBox(ChartUnavailableText(Session.PatientName, Profile.InUseBy()), chartUnavailable,
                       MessageFlags::IconError);
        return false;
    }
    // The lock is taken on the server in one step, so of two workstations that both passed the
    // check above only one holds it; the other is told who does.
    const TLockAnswer lock = TakeRecordLock(Session.PatientIEN, Session.ProviderIEN);
    if (!lock.held) {
        ShowMessageBox(ChartUnavailableText(Session.PatientName, lock.holder), chartUnavailable,
                       MessageFlags::IconError);
        return false;
    }
    VisitSession.Progress.Mark(TVisitStep::LockHeld);
    ApplyProfile();
    LoadFlowsheet();
    if (Profile.TempSaveMarker() == QLatin1String("TEMPSAVE"))
        RestoreTempSavedEntry();
    return true;
}

void TfrmAnticoagulate::ApplyProfile() {
    PreferencesPage->ShowProfile(Profile);
    Banner->ShowProfile(Profile);
    if (!Profile.Goal().isEmpty())
        ShowGoalOnFigures(Profile.Goal());
    ExitPage->ShowNextDraw(Profile, Visit.UseAppointmentTime);
    if (Profile.TakesMedsInMorning())
        Visit.AMMedsFlag = QStringLiteral("1");
    ReminderMessage = ReminderText(Session.PatientName, Profile.ReminderLines);
    ReminderState = ReminderStateOn(Profile, Clock::today());
    if (ReminderState != ReminderNone)
        DemographicsPage->ShowReminderSet();
    NoDrawDays = Profile.NoDrawDays();
    VisitSession.BridgeComments = Profile.BridgeComments;
    ExitPage->ShowNoDrawDays(NoDrawDaysText(NoDrawDays));
    // The profile is filed with these as loaded until "&Apply" reads the page: a visit completed
    // without a look at "Pt Preferences" must not file a complex patient as standard, or a signed
    // agreement as unsigned.
    if (!Profile.SignedAgreement().isEmpty())
        VisitSession.SignedAgreement =
            Profile.SignedAgreement() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    if (Profile.Discharged())
        VisitSession.ComplexityLevel = 2;
    else if (!Profile.Complexity().isEmpty())
        VisitSession.ComplexityLevel = Profile.Complexity().toInt();
    if (Profile.MessageOnMachine() || Profile.TakesMedsInMorning() || !Profile.People.isEmpty())
        ProfileSteps->Apply();
}

void TfrmAnticoagulate::LoadFlowsheet() {
    Flowsheet = FetchFlowsheet(Session.PatientIEN);
    FlowsheetPage->ShowFlowsheet(Flowsheet);
    // A patient without an entry yet starts from the suggested schedule.
    const TFlowEntry *last = Flowsheet.last();
    InformationPage->ShowLastVisit(last ? *last : TFlowEntry(), float(Params.DefaultPillStrength));
}

void TfrmAnticoagulate::RestoreTempSavedEntry() {
    const TFlowEntry *saved = Flowsheet.latest();
    const TFlowEntry *last = Flowsheet.last();
    if (!saved || !last)
        return;
    ShowPage(InformationPage);
    InformationPage->RestoreTempSavedEntry(*saved, *last);
    Banner->ShowIncompleteEntry();
    if (!last->showCode().isEmpty())
        Visit.ShowCode = RecordNumbers::wholePart(RecordNumbers::parse(last->showCode())).value_or(0);
}

void TfrmAnticoagulate::PrepareNewPatientMode() {
    ShowPage(DemographicsPage);
    FlowsheetPage->EnterNewPatientMode();
    PreferencesPage->EnterNewPatientMode(Session.EntryDate, HomePhoneText(Phones).trimmed() +
                                                                QStringLiteral(";  ") +
                                                                WorkPhoneText(Phones).trimmed());
    InformationPage->EnterNewPatientMode(DosingSeedForNewPatient(float(Params.DefaultPillStrength)));
    ExitPage->EnterNewPatientMode(EntryDay(Session, Clock::today()));
    DemographicsPage->EnterNewPatientMode();
}

void TfrmAnticoagulate::FinishStartUp() {
    SetLetterName(Session);
    LoadOutsideInrs();
    ShowTimeInRange(PreferencesPage->Goal());
    LoadGoalAndShowRate();
    if (!PreferencesPage->Goal().isEmpty())
        Banner->ColourLastInr(PreferencesPage->Goal());
    ExitPage->AllowMissedAppointment(!Profile.NextDrawText().isEmpty());
    ExitPage->LetterBoxes()->ShowStoredNextDraw(Profile.NextDrawDate());
    // A screen reader user reaches the banner's and the pages' texts only by tabbing to them.
    if (ScreenReader::isRunning())
        for (QLabel *text : findChildren<QLabel *>())
            text->setFocusPolicy(Qt::TabFocus);
    raise();
    InformationPage->StartWarnings();
    Entry->RefreshEntrySummary();
    FCreateProgress = 99;
}

void TfrmAnticoagulate::LoadOutsideInrs() {
    try {
        OutsideInrs = FetchOutsideInrs(Flowsheet, Clock::now());
    } catch (const ECallNotSent &refusal) {
        // The server was never asked: the user learns why, rather than of a server fault.
        ShowMessageBox(refusal.Message, QStringLiteral("Error"), MessageFlags::IconError);
        return;
    } catch (const EBrokerError &) {
        ShowMessageBox(QStringLiteral("A problem was encountered communicating with the servers."),
                       QStringLiteral("Connection Error"), MessageFlags::Ok);
        return;
    }
    DemographicsPage->ChartOutsideInrs(OutsideInrs);
    const TInrReading first = OutsideInrs.value(0);
    if (!first.reported.isEmpty() && OutsideInrIsNewer(first.date, VisitSession.Inr.date))
        Entry->ShowInrInForce(first.reported, first.date);
}

void TfrmAnticoagulate::LoadGoalAndShowRate() {
    const TRateFigure percentInGoal = FetchPercentInGoal(Session.PatientIEN, true);
    const TRateFigure showRate = FetchShowRate(Session.PatientIEN);
    DemographicsPage->ShowFigures(percentInGoal, showRate);
}
