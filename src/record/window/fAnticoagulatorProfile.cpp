// The profile's wiring: the goal reaches the chart and the banner, a clinic chosen brings its
// parameters, and leaving the "Pt Preferences" page applies it as "&Apply" would.
#include "fAnticoagulator.h"

#include "ClinicCalls.h"
#include "Clock.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "NewEntryPage.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "ProfileCalls.h"
#include "VisitProfile.h"

#include <QTabWidget>

void TfrmAnticoagulate::ConnectProfileHandlers() {
    connect(PreferencesPage, &TPreferencesPage::goalChanged, this, &TfrmAnticoagulate::cbxINRGoalChange);
    connect(PreferencesPage, &TPreferencesPage::clinicChosen, this, &TfrmAnticoagulate::cbxSiteChange);
    // Leaving the page applies what the user changed on it, as "&Apply" would; no page is worked
    // on without a clinic.
    connect(pcMain, &QTabWidget::currentChanged, this,
            [this, previous = pcMain->currentWidget()](int) mutable {
                const bool left = previous == PreferencesPage;
                previous = pcMain->currentWidget();
                if (FCreateProgress != 99)
                    return;
                if (left)
                    ProfileSteps->Apply();
                if (previous != PreferencesPage && PreferencesPage->RefuseEmptyClinic())
                    ShowPage(PreferencesPage);
            });
}

void TfrmAnticoagulate::cbxINRGoalChange(const QString &goal) {
    if (FCreateProgress < 99)
        return;
    DemographicsPage->SetChartGoal(goal);
    DemographicsPage->GreyPercentInGoal();
    if (goal == QLatin1String("Other"))
        return;
    Banner->ShowGoal(goal);
    Banner->ColourLastInr(goal);
}

void TfrmAnticoagulate::cbxSiteChange(const QString &clinicKey) {
    if (FCreateProgress != 99)
        return;
    VisitSession.Session.ClinicKey = clinicKey;
    VisitSession.Session.ClinicChanged = clinicKey != VisitSession.Session.StartClinicKey;
    if (!FetchClinicParameters(VisitSession.Params, clinicKey, VisitSession.Session.EncounterDateTime)) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management Parameters must be set prior to using this program."),
            QStringLiteral("Configuration Required"), MessageFlags::Ok);
        return;
    }
    VisitSession.Visit.UseAppointmentTime = VisitSession.Params.UseAppointmentTime;
    ApplyClinicParametersToPages();
    InformationPage->NewEntry()->ShowClinicDefaultStrength(float(VisitSession.Params.DefaultPillStrength));
    // The new clinic's orders are not offered for a patient being discharged.
    if (PreferencesPage->Discharged())
        ExitPage->ShowDischarged(true, VisitSession.Params, Clock::today());
    LoadIndications();
    VisitSession.Session.EncounterDateTime =
        FetchAppointmentMatch(VisitSession.Session.PatientIEN, VisitSession.Session.ClinicKey);
}
