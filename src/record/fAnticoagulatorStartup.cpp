// The start-up sequence of the main window: sign on, find and lock the patient, read the clinic's
// parameters and load the patient's data into the pages. Each step runs only when the ones before
// it succeeded; a stop shows its message and the window is never shown.
#include "fAnticoagulator.h"

#include "ClinicCalls.h"
#include "Clock.h"
#include "DemographicsPage.h"
#include "DosingSeed.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "FlowsheetPage.h"
#include "LabCalls.h"
#include "LastInr.h"
#include "MessageBox.h"
#include "PatientBanner.h"
#include "PatientCalls.h"
#include "PreferencesPage.h"
#include "QXFn.h"
#include "QXNet.h"
#include "RecordCalls.h"
#include "ScreenReader.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"
#include "fxBroker.h"
#include "uInit.h"

#include <QLabel>
#include <QTabWidget>

namespace {

const QString applicationContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");
const QString configurationRequired = QStringLiteral("Configuration Required");

// Text that does not parse as a short date yields the fallback, so callers can hand the result
// straight to a date field. The start-up callers fall back to today.
QDate shortDateOr(const QString &text, QDate fallback) {
    const auto date = WorkstationFormats::parseShortDate(text);
    return date ? *date : fallback;
}

// The session's opening shows every connection error itself, except a sign-on that was not
// completed; a context that could not be opened raises none. Those two are told here, the others
// would be told twice.
bool FailureNotYetShown(TRPCBroker &broker) {
    const QString error = broker.RPCBError();
    // While the broker is still connected, an error left on it is taken as the context failure, so
    // it is shown. Without a connection only the sign-on text qualifies; any other connection
    // error answers false and stays unrepeated.
    return !error.isEmpty() &&
           (broker.Connected() || error.contains(QLatin1String("Sign-on was not completed.")));
}

} // namespace

// Returns false as soon as one step stops. The order matters because the steps talk through
// Session, Params, Visit and Phones: LoadClinics may set the clinic key that LoadClinicParameters
// reads, and CheckPatient settles IsNewPatient, which picks the branch near the end.
// FCreateProgress climbs through 10, 30, 40, 50, 60, 70 and 99, so its value tells how far a start
// got.
bool TfrmAnticoagulate::FormCreate(const QStringList &arguments) {
    Session.PatientIEN.clear();
    Visit = TVisitEntry();
    FCreateProgress = 10;

    // The timer runs from here on, while the sign-on window waits too.
    StartInactivityTimer([this] { TimeOutAction(); }, [this] { return TimeoutCondition(); });
    SetLogCapacity(50);
    FCreateProgress = 30;

    if (!OpenServerSession(applicationContext, arguments)) {
        // A time-out while the sign-on waited ends the program without a word.
        if (!GetTimedOut() && FailureNotYetShown(*SharedBroker()))
            ShowMessageBox(SharedBroker()->RPCBError(), QStringLiteral("Error"), MessageFlags::IconError);
        return false;
    }

    // Set only once the session is open. It was cleared at the top, so a failed sign-on leaves no
    // patient number behind.
    Session.PatientIEN = PatientArgument(arguments);
    // Over the record application until the user first comes to the window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Session.SaveMode = QStringLiteral("SAVE");
    Session.EncounterType = QStringLiteral("A");
    ShowPage(DemographicsPage);

    if (!LoadPatient() || !CheckPatient())
        return false;
    LoadProvider();
    if (!LoadClinics() || !LoadClinicParameters())
        return false;
    // Runs ahead of both branches: PrepareNewPatientMode needs the phones read here, and
    // FinishStartUp compares outside readings with the INR date this puts on the banner.
    LoadPatientData();
    // Only a patient already on file has a profile and flowsheet read and a record lock taken. The
    // new-patient branch does none of that, so FLockHeld is not set there.
    if (Session.IsNewPatient == 0) {
        if (!LoadProfileAndLock())
            return false;
    } else {
        PrepareNewPatientMode();
    }
    FinishStartUp();
    return true;
}

bool TfrmAnticoagulate::LoadPatient() {
    if (!FetchPatient(Session)) {
        ShowMessageBox(QStringLiteral("No patient selected in your name.\r\nPlease sign into Medrix and then "
                                      "activate this tool."),
                       QStringLiteral("No Patient Selected"), MessageFlags::IconError);
        return false;
    }
    Banner->ShowPatient(Session.PatientName + u' ' + FormattedSsn(Session.PatientSSN));
    // Built without reminder lines for now. ApplyProfile replaces it once the profile is read,
    // while a new patient keeps this text.
    ReminderMessage = ReminderText(Session.PatientName, {});
    InformationPage->SetEntryDate(shortDateOr(Session.EntryDate, Clock::today()));
    // Seconds become milliseconds: 300 gives 300000. Converting before multiplying keeps the
    // product unsigned, which holds up to 4,294,967 seconds.
    SetInactivityInterval(quint32(Session.TimeoutSeconds) * 1000);
    FCreateProgress = 40;
    return true;
}

// Turns the server's answer into go on or stop. 1 means the patient is not on file: IsNewPatient
// is set before the question is asked, and only Yes continues. 99 stops with a message. Any other
// number passes silently as an existing patient, with IsNewPatient left as it was.
bool TfrmAnticoagulate::CheckPatient() {
    const int check = FetchPatientCheck(Session.PatientIEN);
    if (check == 1) {
        Session.IsNewPatient = 1;
        return ShowMessageBox(
                   QStringLiteral("Patient is NOT in Anticoagulation database.\r\nAdd patient to file and "
                                  "continue?"),
                   QStringLiteral("New Anticoagulation Patient"),
                   MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::Yes;
    }
    if (check == 99) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management parameters must be set\r\nbefore patient data can be "
                           "added"),
            configurationRequired, MessageFlags::Ok);
        return false;
    }
    return true;
}

void TfrmAnticoagulate::LoadProvider() {
    // One key decides both whether the menu entry is seen and whether it can be used. The step
    // returns nothing, so lacking the key does not stop the start.
    const bool programmer = UserHasKey(QStringLiteral("KNPROGMODE"));
    mnuHelpBroker->setVisible(programmer);
    mnuHelpBroker->setEnabled(programmer);
    FetchProvider(Session);
}

bool TfrmAnticoagulate::LoadClinics() {
    Clinics = FetchClinics();
    if (Clinics.noneSetUp) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management Parameters must be set\r\nprior to using this "
                           "program."),
            configurationRequired, MessageFlags::Ok);
        return false;
    }
    PreferencesPage->ShowClinics(Clinics.items);
    // When there is just one clinic to choose, its key goes into the session. Otherwise ClinicKey
    // keeps the value it already had, and LoadClinicParameters asks with that.
    if (const auto onlyClinic = PreferencesPage->SelectOnlyClinic())
        Session.ClinicKey = *onlyClinic;
    FCreateProgress = 50;
    return true;
}

bool TfrmAnticoagulate::LoadClinicParameters() {
    if (!FetchClinicParameters(Params, Session.ClinicKey, Session.EncounterDateTime)) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management Parameters must be set prior to using this program."),
            configurationRequired, MessageFlags::Ok);
        return false;
    }
    // Copied before the pages are filled, because ExitPage is given the value from Visit here and
    // again in ApplyProfile. FormCreate has reset Visit, so it must be set anew on each start.
    Visit.UseAppointmentTime = Params.UseAppointmentTime;
    ApplyClinicParametersToPages();
    LoadIndications();
    FCreateProgress = 60;
    return true;
}

void TfrmAnticoagulate::ApplyClinicParametersToPages() {
    // The second argument depends on CheckPatient having run already, since that is where
    // IsNewPatient becomes 1.
    PreferencesPage->ShowClinicParameters(Params, Session.IsNewPatient == 1);
    Banner->ShowClinic(Params.ClinicName);
    ExitPage->ShowClinicParameters(Params, Visit.UseAppointmentTime);
}

void TfrmAnticoagulate::LoadIndications() {
    const TIndicationList indications = FetchIndications(Session.EncounterDateTime, Params);
    // A corrupt parameter is reported but is no reason to stop. The list that came back is still
    // shown, and the start goes on.
    if (indications.corrupt)
        ShowMessageBox(QStringLiteral("QXAM INDICATIONS FOR CARE Parameter is corrupt.\r\nContact IRM."),
                       configurationRequired, MessageFlags::Ok);
    PreferencesPage->ShowIndications(indications);
}

void TfrmAnticoagulate::LoadPatientData() {
    LastHct = FetchLastHct(Session.PatientIEN);
    DemographicsPage->ShowLastHct(LastHct);

    // Only the INR read is guarded. When it fails the user is told, and the address and phones are
    // still fetched. A broker error from the other reads here is not caught in this method.
    try {
        Inrs = FetchInrs(Session.PatientIEN);
        DemographicsPage->ChartLabInrs(Inrs);
        // The first reading is taken as the last INR. value(0) on an empty list gives a default
        // reading instead of running past the end, so a patient without INRs needs no separate
        // check.
        Banner->ShowLastInr(Inrs.value(0).reported, Inrs.value(0).date);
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

    // The broker object is shared with the other calls, so the results of the reads above are
    // dropped and both clearing settings switched on before the next step uses it.
    SharedBroker()->SetResults({});
    SharedBroker()->SetClearParameters(true);
    SharedBroker()->SetClearResults(true);
    FCreateProgress = 70;
}

// Refuses the chart when the profile already names a user, then asks the server for the lock. The
// profile and flowsheet reach the pages only after the lock is held, so a refused chart shows none
// of that data.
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
    // Set as soon as the server grants the lock and before any page is filled, so the flag is
    // already right if a later step throws.
    FLockHeld = true;
    ApplyProfile();
    // Has to come before the temporary save is restored, because RestoreTempSavedEntry takes its
    // entries from Flowsheet.
    LoadFlowsheet();
    if (Profile.TempSaveMarker() == QLatin1String("TEMPSAVE"))
        RestoreTempSavedEntry();
    return true;
}

void TfrmAnticoagulate::ApplyProfile() {
    PreferencesPage->ShowProfile(Profile);
    Banner->ShowProfile(Profile);
    // With no goal in the profile the chart keeps the one it has.
    if (!Profile.Goal().isEmpty())
        DemographicsPage->SetChartGoal(Profile.Goal());
    ExitPage->ShowNextDraw(Profile, Visit.UseAppointmentTime);
    // Only ever switched on here. For other patients the flag stays as the fresh Visit from
    // FormCreate left it.
    if (Profile.TakesMedsInMorning())
        Visit.AMMedsFlag = QStringLiteral("1");
    ReminderMessage = ReminderText(Session.PatientName, Profile.ReminderLines);
    ReminderState = ReminderStateOn(Profile, Clock::today());
    if (ReminderState != ReminderNone)
        DemographicsPage->ShowReminderSet();
}

void TfrmAnticoagulate::LoadFlowsheet() {
    Flowsheet = FetchFlowsheet(Session.PatientIEN);
    FlowsheetPage->ShowFlowsheet(Flowsheet);
    // last() is null when there is no such entry, and the information page is then left without a
    // last visit.
    if (const TFlowEntry *last = Flowsheet.last())
        InformationPage->ShowLastVisit(*last);
}

// Puts an unfinished entry back on the information page. latest() supplies the saved entry and
// last() the visit it is set against; if either is absent nothing is restored and the page does
// not change.
void TfrmAnticoagulate::RestoreTempSavedEntry() {
    const TFlowEntry *saved = Flowsheet.latest();
    const TFlowEntry *last = Flowsheet.last();
    if (!saved || !last)
        return;
    ShowPage(InformationPage);
    InformationPage->RestoreTempSavedEntry(*saved, *last);
    Banner->ShowIncompleteEntry();
    // An empty code leaves Visit.ShowCode untouched. Otherwise the text is turned into a number,
    // with 0 as the default: "2" gives 2.
    if (!last->showCode().isEmpty())
        Visit.ShowCode = int(TextToNumberDef(last->showCode(), 0));
}

void TfrmAnticoagulate::PrepareNewPatientMode() {
    ShowPage(DemographicsPage);
    FlowsheetPage->EnterNewPatientMode();
    // Both numbers go over as one text, home first, then a semicolon and two spaces, then work.
    // The separator is there even when one of them is blank.
    PreferencesPage->EnterNewPatientMode(Session.EntryDate, HomePhoneText(Phones).trimmed() +
                                                                QStringLiteral(";  ") +
                                                                WorkPhoneText(Phones).trimmed());
    InformationPage->EnterNewPatientMode(DosingSeedForNewPatient(Params.DefaultPillStrength));
    ExitPage->EnterNewPatientMode(shortDateOr(Session.EntryDate, Clock::today()));
    DemographicsPage->EnterNewPatientMode();
}

void TfrmAnticoagulate::FinishStartUp() {
    SetLetterName(Session);
    LoadOutsideInrs();
    // Both this and LoadOutsideInrs come before the colouring below, so the colour is applied to
    // the reading the banner ends up showing, which may be an outside one.
    LoadGoalAndShowRate();
    if (!PreferencesPage->Goal().isEmpty())
        Banner->ColourLastInr(PreferencesPage->Goal());
    ExitPage->AllowMissedAppointment(!Profile.NextDrawText().isEmpty());
    // A screen reader user reaches the banner's and the pages' texts only by tabbing to them.
    if (ScreenReader::isRunning())
        for (QLabel *text : findChildren<QLabel *>())
            text->setFocusPolicy(Qt::TabFocus);
    raise();
    FCreateProgress = 99;
}

void TfrmAnticoagulate::LoadOutsideInrs() {
    try {
        OutsideInrs = FetchOutsideInrs(Flowsheet, Clock::now());
    } catch (const EBrokerError &) {
        ShowMessageBox(QStringLiteral("A problem was encountered communicating with the servers."),
                       QStringLiteral("Connection Error"), MessageFlags::Ok);
        // The banner keeps the INR it had, and the rest of FinishStartUp still runs.
        return;
    }
    DemographicsPage->ChartOutsideInrs(OutsideInrs);
    const TInrReading first = OutsideInrs.value(0);
    // The outside reading replaces the banner's only if it has a value and is newer than the date
    // shown there, so LoadPatientData must have filled the banner first.
    if (!first.reported.isEmpty() && OutsideInrIsNewer(first.date, Banner->LastInrDate()))
        Banner->ShowLastInr(first.reported, first.date);
}

void TfrmAnticoagulate::LoadGoalAndShowRate() {
    const TRateFigure percentInGoal = FetchPercentInGoal(Session.PatientIEN);
    const TRateFigure showRate = FetchShowRate(Session.PatientIEN);
    DemographicsPage->ShowFigures(percentInGoal, showRate);
}
