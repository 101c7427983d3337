// The figures of the "Demographics" page that follow the patient's goal or the user's choice:
// the chart's goal, the time in therapeutic range and the percent in goal.
#include "fAnticoagulator.h"

#include "DemographicsPage.h"
#include "LabCalls.h"
#include "PreferencesPage.h"
#include "TimeInRange.h"

void TfrmAnticoagulate::ShowGoalOnFigures(const QString &goal) {
    DemographicsPage->SetChartGoal(goal);
    ShowTimeInRange(goal);
}

void TfrmAnticoagulate::ShowTimeInRange(const QString &goal) {
    const auto range = ValidGoalRange(goal);
    if (!range) {
        DemographicsPage->ShowTimeInRange(QString(), std::nullopt);
        return;
    }
    DemographicsPage->ShowTimeInRange(goal, TimeInTherapeuticRange(InrValuesOf(Inrs + OutsideInrs), *range));
}

void TfrmAnticoagulate::SwitchPercentInGoal(bool stableOnly) {
    DemographicsPage->ShowPercentInGoal(FetchPercentInGoal(VisitSession.Session.PatientIEN, stableOnly));
}
