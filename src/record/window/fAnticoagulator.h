// The main window "Anticoagulation Flow Sheet": one patient's banner, pages and menus. The pages
// own their controls; the visit steps (src/record/visit) do the work that crosses pages; the
// window runs the start-up, the menus and closing, and wires the pages to the steps.
#pragma once

#include "ContactInformation.h"
#include "LabResults.h"
#include "PatientSession.h"
#include "UnfiledWork.h"
#include "VisitPages.h"
#include "VisitSession.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QMenu;
class QTabWidget;
class TComplicationReport;
class TConsultPanel;
class TDemographicsPage;
class TEnterInformationPage;
class TExitPage;
class TFlowsheetPage;
class TLabOrders;
class TPatientBanner;
class TPendingConsults;
class TPreferencesPage;
class TReminderPanel;
class TUtilitiesPage;
class TVisitCompletion;
class TVisitDoseAdvice;
class TVisitEntrySteps;
class TVisitLetters;
class TVisitNote;
class TVisitProfile;
class TVisitReminder;
class TVisitStepBase;

class TfrmAnticoagulate : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window's pages and the visit steps; FormCreate then runs the start-up sequence.
    explicit TfrmAnticoagulate(QWidget *parent = nullptr);
    ~TfrmAnticoagulate() override;

    // The start-up sequence, given the command line without the program name. False when it
    // stopped: its message has been shown and the window must not be shown.
    bool FormCreate(const QStringList &arguments);

    // The visit in progress, which the visit steps work on and the pages show.
    TVisitSession VisitSession;
    // The windows created after this one, in the order of creation.
    TVisitDialogs Dialogs{this};
    // Released at the first activation.
    QPointer<QWidget> FSplash;

    // The visit steps, made with the pages.
    TPendingConsults *Consults = nullptr;
    TVisitNote *Notes = nullptr;
    TVisitReminder *Reminder = nullptr;
    TComplicationReport *Complications = nullptr;
    TLabOrders *Orders = nullptr;
    TVisitProfile *ProfileSteps = nullptr;
    TVisitCompletion *Completion = nullptr;
    TVisitEntrySteps *Entry = nullptr;
    TVisitDoseAdvice *DoseAdvice = nullptr;
    TVisitLetters *Letters = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Start-up stage: 10, 30, 40, 50, 60, 70, 99.
    int FCreateProgress = 0;
    // The start-up's page and reminder come with the first activation only: a message box closing
    // activates the window again, and must leave the user where they were.
    bool FFormActivated = false;
    // Hooks of the inactivity timer.
    bool TimeoutCondition() const;
    void TimeOutAction();
    bool GetTimedOut() const;

    // Answers kept for the pages that show them.
    TClinicList Clinics;
    QList<TInrReading> Inrs;
    QList<TInrReading> OutsideInrs;
    TPatientAddress Address;
    TPatientPhones Phones;

    // Menus
    QMenu *mnuFile;
    QAction *mnuFileExit;
    QMenu *mnuEdit;
    QAction *mnuEditUndo;
    QAction *mnuEditCut;
    QAction *mnuEditCopy;
    QAction *mnuEditPaste;
    QMenu *mnuView;
    QAction *mnuViewDem;
    QAction *mnuViewPref;
    QAction *mnuViewFlow;
    QMenu *mnuViewInfo;
    QAction *mnuViewOLD;
    QAction *mnuViewNewFS;
    QAction *mnuViewComp;
    QAction *mnuViewExit;
    QAction *mnuViewUtil;
    QMenu *mnuHelp;
    QAction *mnuHelpContents;
    QAction *mnuHelpBroker;
    QAction *mnuHelpAbout;

    TPatientBanner *Banner;
    QTabWidget *pcMain;
    TDemographicsPage *DemographicsPage;    // tsDem
    TPreferencesPage *PreferencesPage;      // tsUp
    TFlowsheetPage *FlowsheetPage;          // tsFlow
    TEnterInformationPage *InformationPage; // tsInfo
    TExitPage *ExitPage;                    // tsExit
    TUtilitiesPage *UtilitiesPage;          // tsSTAT

    // The reminder's panel on the "Demographics" page and the consults' on the "Exit" page.
    TReminderPanel *ReminderPanel;
    TConsultPanel *ConsultPanel;

    // Menu handlers
    void mnuFileExitClick();
    void mnuEditPopup();
    void mnuHelpContentsClick();
    void mnuHelpBrokerClick();
    void mnuHelpAboutClick();
    void ShowPage(QWidget *page);
    void ShowInfoPage(QWidget *innerPage);

    // The clinic workload result the "Utilities" page shows (fAnticoagulatorUtilities.cpp).
    void PrintWorkloadResult();

    // The goal on the chart and in the time in therapeutic range, at start-up and whenever the
    // goal changes.
    void ShowGoalOnFigures(const QString &goal);
    // "&Switch" of the percent in goal.
    void SwitchPercentInGoal(bool stableOnly);

    void CreateMenus();
    void ConnectUtilities();
    void MakeVisitSteps();
    TVisitPages VisitPages() const;
    void ConnectStep(TVisitStepBase *step);
    void ConnectProfileHandlers();
    void cbxINRGoalChange(const QString &goal);
    void cbxSiteChange(const QString &clinicKey);

    // Start-up steps
    bool LoadPatient();
    bool CheckPatient();
    void LoadProvider();
    bool LoadClinics();
    bool LoadClinicParameters();
    void ApplyClinicParametersToPages();
    void LoadIndications();
    void LoadPatientData();
    bool LoadProfileAndLock();
    void ApplyProfile();
    void LoadFlowsheet();
    void RestoreTempSavedEntry();
    void PrepareNewPatientMode();
    void FinishStartUp();

    void LoadOutsideInrs();
    void LoadGoalAndShowRate();
    void ShowTimeInRange(const QString &goal);

    void SetNormalWindow();
    void ActivateForm();
    // The first control of the page shown takes the focus.
    void FocusCurrentPage();
    // The closing steps; run once.
    void CloseSession();
    // Closes the tool's other windows and the connection to the server.
    void EndSession();
    // The connection was lost (fAnticoagulatorLostConnection.cpp): what was not filed is told,
    // what was typed may be saved to a file, and the window closes.
    void ConnectionLostAction();
    TVisitValues TypedVisitValues() const;
    void SaveTypedWork(const QString &text);
};
