// The start-up sequence of the main window: sign on, find and lock the patient, read the clinic's
// parameters and load the patient's data into the pages. Each step runs only when the ones before
// it succeeded; a stop shows its message and the window is never shown.
#include "fAnticoagulator.h"

#include "VisitNote.h"

#include "ClinicCalls.h"
#include "Clock.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "PatientBanner.h"
#include "PatientCalls.h"
#include "PreferencesPage.h"
#include "QXNet.h"
#include "SessionOpening.h"
#include "Trpcb.h"
#include "fxBroker.h"
#include "uInit.h"

namespace {

const QString applicationContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");
const QString configurationRequired = QStringLiteral("Configuration Required");

// The session's opening shows every connection error itself, except a sign-on that was not
// completed; a context that could not be opened raises none. Those two are told here, the others
// would be told twice.
bool FailureNotYetShown(TRPCBroker &broker) {
    const QString error = broker.RPCBError();
    return !error.isEmpty() &&
           (broker.Connected() || error.contains(QLatin1String("Sign-on was not completed.")));
}

} // namespace

bool TfrmAnticoagulate::FormCreate(const QStringList &arguments) {
    VisitSession.Session.PatientIEN.clear();
    VisitSession.Visit = TVisitEntry();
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
    SetConnectionLostHandler([this] { ConnectionLostAction(); });

    VisitSession.Session.PatientIEN = PatientArgument(arguments);
    // Over the record application until the user first comes to the window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    VisitSession.Session.SaveMode = QStringLiteral("SAVE");
    VisitSession.Session.EncounterType = QStringLiteral("A");
    ShowPage(DemographicsPage);

    if (!LoadPatient() || !CheckPatient())
        return false;
    LoadProvider();
    if (!LoadClinics() || !LoadClinicParameters())
        return false;
    LoadPatientData();
    if (VisitSession.Session.IsNewPatient == 0) {
        if (!LoadProfileAndLock())
            return false;
    } else {
        PrepareNewPatientMode();
    }
    Notes->OfferUnfiledNotes();
    FinishStartUp();
    return true;
}

bool TfrmAnticoagulate::LoadPatient() {
    if (!FetchPatient(VisitSession.Session)) {
        ShowMessageBox(QStringLiteral("No patient selected in your name.\r\nPlease sign into Medrix and then "
                                      "activate this tool."),
                       QStringLiteral("No Patient Selected"), MessageFlags::IconError);
        return false;
    }
    Banner->ShowPatient(VisitSession.Session.PatientName + u' ' +
                        FormattedSsn(VisitSession.Session.PatientSSN));
    VisitSession.ReminderMessage = ReminderText(VisitSession.Session.PatientName, {});
    InformationPage->SetEntryDate(EntryDay(VisitSession.Session, Clock::today()));
    SetInactivityInterval(quint32(VisitSession.Session.TimeoutSeconds) * 1000);
    FCreateProgress = 40;
    return true;
}

bool TfrmAnticoagulate::CheckPatient() {
    const int check = FetchPatientCheck(VisitSession.Session.PatientIEN);
    if (check == 1) {
        VisitSession.Session.IsNewPatient = 1;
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
    const bool programmer = UserHasKey(QStringLiteral("KNPROGMODE"));
    mnuHelpBroker->setVisible(programmer);
    mnuHelpBroker->setEnabled(programmer);
    FetchProvider(VisitSession.Session);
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
    if (const auto onlyClinic = PreferencesPage->SelectOnlyClinic())
        VisitSession.Session.ClinicKey = *onlyClinic;
    FCreateProgress = 50;
    return true;
}

bool TfrmAnticoagulate::LoadClinicParameters() {
    if (!FetchClinicParameters(VisitSession.Params, VisitSession.Session.ClinicKey,
                               VisitSession.Session.EncounterDateTime)) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management Parameters must be set prior to using this program."),
            configurationRequired, MessageFlags::Ok);
        return false;
    }
    VisitSession.Visit.UseAppointmentTime = VisitSession.Params.UseAppointmentTime;
    ApplyClinicParametersToPages();
    LoadIndications();
    FCreateProgress = 60;
    return true;
}

void TfrmAnticoagulate::ApplyClinicParametersToPages() {
    PreferencesPage->ShowClinicParameters(VisitSession.Params, VisitSession.Session.IsNewPatient == 1);
    Banner->ShowClinic(VisitSession.Params.ClinicName);
    ExitPage->ShowClinicParameters(VisitSession.Params, VisitSession.Visit.UseAppointmentTime);
}

void TfrmAnticoagulate::LoadIndications() {
    const TIndicationList indications =
        FetchIndications(VisitSession.Session.EncounterDateTime, VisitSession.Params);
    if (indications.corrupt)
        ShowMessageBox(QStringLiteral("QXAM INDICATIONS FOR CARE Parameter is corrupt.\r\nContact IRM."),
                       configurationRequired, MessageFlags::Ok);
    PreferencesPage->ShowIndications(indications);
}
