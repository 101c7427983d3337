// The start-up's loading of the patient's record into the pages: laboratory figures, contact
// information, the profile under the record lock, the flowsheet, a temporarily saved entry, and
// the new patient's first visit.
#include "fAnticoagulator.h"

#include "VisitDoseAdvice.h"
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

// Fills the pages from the server during start-up, in the order FormCreate calls these steps.
// Figures and contact data come first, then either the profile, lock and flowsheet of a known
// patient or the setup for a new one, and last the steps both share. What is fetched stays in
// VisitSession and in members such as Inrs, Phones and OutsideInrs, and later steps read it, so
// the order matters. A false from LoadProfileAndLock ends the start-up. The handlers for goal,
// clinic and page changes stay idle until FCreateProgress reaches 99.
void TfrmAnticoagulate::LoadPatientData() {
    VisitSession.LastHct = FetchLastHct(VisitSession.Session.PatientIEN);
    DemographicsPage->ShowLastHct(VisitSession.LastHct);

    // A broker error here costs only the INRs: the user is told and loading goes on with the
    // contact data.
    try {
        Inrs = FetchInrs(VisitSession.Session.PatientIEN);
        DemographicsPage->ChartLabInrs(Inrs);
        // The first reading counts as the INR in force. With an empty list value(0) gives a
        // default reading instead of failing.
        Entry->ShowInrInForce(Inrs.value(0).reported, Inrs.value(0).date);
    } catch (const EBrokerError &) {
        ShowMessageBox(QStringLiteral("A problem was encountered communicating with the server."),
                       QStringLiteral("Connection Error"), MessageFlags::IconError);
    }

    // Phones is kept because PrepareNewPatientMode builds its contact line from it later.
    Address = FetchAddress(VisitSession.Session.PatientIEN);
    Phones = FetchPhones(VisitSession.Session.PatientIEN);
    Banner->ShowContact(Address, Phones);
    // A bad address only warns; it does not stop the start-up.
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

// Returns false, after naming the holder, both when the fetched profile is already in use and when
// the server refuses the lock. The pages are filled only once the lock is held.
bool TfrmAnticoagulate::LoadProfileAndLock() {
    VisitSession.Profile =
        FetchProfile(VisitSession.Session.PatientIEN, VisitSession.Session.EncounterDateTime);
    const QString chartUnavailable = QStringLiteral("Chart Unavailable");
    if (VisitSession.Profile.InUse()) {
        ShowMessageBox(ChartUnavailableText(VisitSession.Session.PatientName, VisitSession.Profile.InUseBy()),
                       chartUnavailable, MessageFlags::IconError);
        return false;
    }
    // The lock is taken on the server in one step, so of two workstations that both passed the
    // check above only one holds it; the other is told who does.
    const TLockAnswer lock =
        TakeRecordLock(VisitSession.Session.PatientIEN, VisitSession.Session.ProviderIEN);
    if (!lock.held) {
        ShowMessageBox(ChartUnavailableText(VisitSession.Session.PatientName, lock.holder), chartUnavailable,
                       MessageFlags::IconError);
        return false;
    }
    // Marked only after the server granted the lock, so neither refusal above leaves the step
    // recorded.
    VisitSession.Progress.Mark(TVisitStep::LockHeld);
    ApplyProfile();
    // The flowsheet must be loaded before a temporarily saved entry is restored, which looks its
    // entries up there.
    LoadFlowsheet();
    if (VisitSession.Profile.TempSaveMarker() == QLatin1String("TEMPSAVE"))
        RestoreTempSavedEntry();
    return true;
}

void TfrmAnticoagulate::ApplyProfile() {
    PreferencesPage->ShowProfile(VisitSession.Profile);
    Banner->ShowProfile(VisitSession.Profile);
    // cbxINRGoalChange returns early during start-up, so the stored goal has to be put on the
    // figures directly.
    if (!VisitSession.Profile.Goal().isEmpty())
        ShowGoalOnFigures(VisitSession.Profile.Goal());
    ExitPage->ShowNextDraw(VisitSession.Profile, VisitSession.Visit.UseAppointmentTime);
    // Only a yes is written; otherwise the flag keeps the value of the fresh TVisitEntry that
    // FormCreate set.
    if (VisitSession.Profile.TakesMedsInMorning())
        VisitSession.Visit.AMMedsFlag = QStringLiteral("1");
    // Replaces the text LoadPatient built from the name alone, now that the profile's reminder
    // lines are known.
    VisitSession.ReminderMessage =
        ReminderText(VisitSession.Session.PatientName, VisitSession.Profile.ReminderLines);
    VisitSession.ReminderState = ReminderStateOn(VisitSession.Profile, Clock::today());
    if (VisitSession.ReminderState != ReminderNone)
        DemographicsPage->ShowReminderSet();
    VisitSession.NoDrawDays = VisitSession.Profile.NoDrawDays();
    VisitSession.BridgeComments = VisitSession.Profile.BridgeComments;
    ExitPage->ShowNoDrawDays(NoDrawDaysText(VisitSession.NoDrawDays));
    // The profile is filed with these as loaded until "&Apply" reads the page: a visit completed
    // without a look at "Pt Preferences" must not file a complex patient as standard, or a signed
    // agreement as unsigned.
    if (!VisitSession.Profile.SignedAgreement().isEmpty())
        VisitSession.SignedAgreement = VisitSession.Profile.SignedAgreement() == QLatin1String("Y")
                                           ? QStringLiteral("Y")
                                           : QStringLiteral("N");
    // Discharge outranks the stored complexity: a discharged patient whose profile says "1" still
    // gets level 2. With neither present the level keeps its earlier value, and text that is not a
    // number becomes 0.
    if (VisitSession.Profile.Discharged())
        VisitSession.ComplexityLevel = 2;
    else if (!VisitSession.Profile.Complexity().isEmpty())
        VisitSession.ComplexityLevel = VisitSession.Profile.Complexity().toInt();
    // Needs the page already filled by ShowProfile, because Apply reads it. A profile with none of
    // these three keeps the values loaded above.
    if (VisitSession.Profile.MessageOnMachine() || VisitSession.Profile.TakesMedsInMorning() ||
        !VisitSession.Profile.People.isEmpty())
        ProfileSteps->Apply();
}

void TfrmAnticoagulate::LoadFlowsheet() {
    VisitSession.Flowsheet = FetchFlowsheet(VisitSession.Session.PatientIEN);
    FlowsheetPage->ShowFlowsheet(VisitSession.Flowsheet);
    // A patient without an entry yet starts from the suggested schedule.
    const TFlowEntry *last = VisitSession.Flowsheet.last();
    InformationPage->ShowLastVisit(last ? *last : TFlowEntry(),
                                   float(VisitSession.Params.DefaultPillStrength));
}

// Does nothing unless the flowsheet yields both entries; the pages then stay as LoadFlowsheet left
// them.
void TfrmAnticoagulate::RestoreTempSavedEntry() {
    const TFlowEntry *saved = VisitSession.Flowsheet.latest();
    const TFlowEntry *last = VisitSession.Flowsheet.last();
    if (!saved || !last)
        return;
    ShowPage(InformationPage);
    InformationPage->RestoreTempSavedEntry(*saved, *last);
    Banner->ShowIncompleteEntry();
    // The code comes from the last entry, not from the saved one. "3" gives 3, text without a
    // whole number gives 0, and an empty code leaves the visit's own untouched.
    if (!last->showCode().isEmpty())
        VisitSession.Visit.ShowCode =
            RecordNumbers::wholePart(RecordNumbers::parse(last->showCode())).value_or(0);
}

// Takes the place of LoadProfileAndLock for a new patient, so no profile, lock or flowsheet is
// fetched on this path.
void TfrmAnticoagulate::PrepareNewPatientMode() {
    ShowPage(DemographicsPage);
    FlowsheetPage->EnterNewPatientMode();
    // The two phone texts are joined as "home;  work"; the separator stays even when one of them
    // is empty.
    PreferencesPage->EnterNewPatientMode(VisitSession.Session.EntryDate, HomePhoneText(Phones).trimmed() +
                                                                             QStringLiteral(";  ") +
                                                                             WorkPhoneText(Phones).trimmed());
    InformationPage->EnterNewPatientMode(
        DosingSeedForNewPatient(float(VisitSession.Params.DefaultPillStrength)));
    ExitPage->EnterNewPatientMode(EntryDay(VisitSession.Session, Clock::today()));
    DemographicsPage->EnterNewPatientMode();
}

// Runs for known and new patients alike, after their pages are filled, since it reads the goal
// back from the preferences page.
void TfrmAnticoagulate::FinishStartUp() {
    SetLetterName(VisitSession.Session);
    // Comes before the colouring below because a newer outside INR may replace the one on the
    // banner.
    LoadOutsideInrs();
    ShowTimeInRange(PreferencesPage->Goal());
    LoadGoalAndShowRate();
    if (!PreferencesPage->Goal().isEmpty())
        Banner->ColourLastInr(PreferencesPage->Goal());
    ExitPage->AllowMissedAppointment(!VisitSession.Profile.NextDrawText().isEmpty());
    ExitPage->LetterBoxes()->ShowStoredNextDraw(VisitSession.Profile.NextDrawDate());
    // A screen reader user reaches the banner's and the pages' texts only by tabbing to them.
    if (ScreenReader::isRunning())
        for (QLabel *text : findChildren<QLabel *>())
            text->setFocusPolicy(Qt::TabFocus);
    raise();
    InformationPage->StartWarnings();
    // Built only now, when the INR in force is settled.
    Entry->RefreshEntrySummary();
    DoseAdvice->Start();
    // Set last: from here on changes of goal, clinic or page are acted on. Raised earlier, it
    // would let the loading itself set off those handlers.
    FCreateProgress = 99;
}

// Either failure returns early, leaving the chart without outside INRs and the INR in force as
// LoadPatientData set it.
void TfrmAnticoagulate::LoadOutsideInrs() {
    try {
        OutsideInrs = FetchOutsideInrs(VisitSession.Flowsheet, Clock::now());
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
    // The outside INR takes over only if it has a value and is newer. Against a laboratory INR of
    // 3 March, one of 10 March replaces it and one of 1 March is merely charted.
    if (!first.reported.isEmpty() && OutsideInrIsNewer(first.date, VisitSession.Inr.date))
        Entry->ShowInrInForce(first.reported, first.date);
}

// The percentage is not fetched again when the user picks another goal; cbxINRGoalChange greys it
// instead.
void TfrmAnticoagulate::LoadGoalAndShowRate() {
    const TRateFigure percentInGoal = FetchPercentInGoal(VisitSession.Session.PatientIEN, true);
    const TRateFigure showRate = FetchShowRate(VisitSession.Session.PatientIEN);
    DemographicsPage->ShowFigures(percentInGoal, showRate);
}
