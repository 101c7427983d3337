// The main window "Anticoagulation Flow Sheet": one patient's banner, pages and menus. The pages
// own their controls; the window runs the start-up, the menus and closing, and the few steps that
// cross pages, in fAnticoagulator*.cpp files by concern.
#pragma once

#include "ClinicParameters.h"
#include "ContactInformation.h"
#include "FlowsheetRecord.h"
#include "LabResults.h"
#include "LetterFields.h"

#include "NoteEditorRules.h"
#include "NoteText.h"
#include "PatientSession.h"
#include "PeopleText.h"
#include "ProfileFiling.h"
#include "ProfileRecord.h"
#include "ServiceConnection.h"
#include "UnfiledWork.h"
#include "VisitEntry.h"
#include "VisitSession.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QMenu;
class QTabWidget;
class TBridgeCommentDlg;
class TConsultPanel;
class TDemographicsPage;
class TEnterInformationPage;
class TExitPage;
class TFlowsheetPage;
class TPatientBanner;
class TPreferencesPage;
class TReminderPanel;
class TUtilitiesPage;
class TfrmCosign;
struct TEntryEdit;
class TfrmGVX;
struct TVisitFiling;

class TfrmAnticoagulate : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window's pages; FormCreate then runs the start-up sequence.
    explicit TfrmAnticoagulate(QWidget *parent = nullptr);
    ~TfrmAnticoagulate() override;

    // The start-up sequence, given the command line without the program name. False when it
    // stopped: its message has been shown and the window must not be shown.
    bool FormCreate(const QStringList &arguments);

    // Start-up stage: 10, 30, 40, 50, 60, 70, 99.
    int FCreateProgress = 0;

    // Hooks of the inactivity timer.
    bool TimeoutCondition() const;
    void TimeOutAction();
    bool GetTimedOut() const;

    // The visit in progress; the names below it are its parts, as the tests reach them.
    TVisitSession VisitSession;
    TPatientSession &Session = VisitSession.Session;
    TClinicParameters &Params = VisitSession.Params;
    TProfileRecord &Profile = VisitSession.Profile;
    TFlowsheetRecord &Flowsheet = VisitSession.Flowsheet;
    TVisitEntry &Visit = VisitSession.Visit;
    TLastHct &LastHct = VisitSession.LastHct;
    // Answers kept for the pages that show them.
    TClinicList Clinics;
    QList<TInrReading> Inrs;
    QList<TInrReading> OutsideInrs;
    TPatientAddress Address;
    TPatientPhones Phones;
    TReminderState ReminderState = ReminderNone;
    QString ReminderMessage;
    // The profile's values "&Apply" takes from the "Pt Preferences" page.
    QString MessagePermission = QStringLiteral("0");
    int ComplexityLevel = 0;
    QString SignedAgreement = QStringLiteral("N");
    TPeopleText People;
    QString NoDrawDays;
    QStringList BridgeComments;

    // The windows created after this one, in the order of creation.
    TfrmCosign *frmCosign = nullptr;
    TfrmGVX *frmGVX = nullptr;
    TBridgeCommentDlg *BridgeCommentDlg = nullptr;
    // Released at the first activation.
    QPointer<QWidget> FSplash;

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

    // Menu handlers
    void mnuFileExitClick();
    void mnuEditPopup();
    void mnuHelpContentsClick();
    void mnuHelpBrokerClick();
    void mnuHelpAboutClick();
    void ShowPage(QWidget *page);
    void ShowInfoPage(QWidget *innerPage);

    // The letters of the "Exit" page (fAnticoagulatorLetters.cpp); false when the letter did not
    // go out (a failure told, or cancelled).
    bool PrintCompletedVisitLetter(const QString &letterText, const QString &closingSentence);
    bool PrintMissedAppointmentLetter(QDate missedDate, const QString &instructions);
    TLetterSnapshot LetterSnapshot() const;
    // The clinic workload result the "Utilities" page shows (fAnticoagulatorUtilities.cpp).
    void PrintWorkloadResult();

    // The progress note (fAnticoagulatorNotes.cpp). NoteIEN is the note created on the server in
    // this session, empty while there is none; at most one is created.
    QString NoteIEN;
    QString NoteTitle;
    QString GeneratedNoteText;
    QString EncounterLocation;
    QPointer<QWidget> ReturnFocus;
    // What the note builders quote, as the pages show it now.
    TNoteSnapshot NoteSnapshot() const;
    // The intake and interim buttons.
    void OpenNoteEditor(ENoteKind kind, QWidget *sender);
    // Each time the "Exit" page is shown: an untouched proposal follows the screen.
    void RefreshNoteOnExitPage();
    void SubmitNote();
    void CancelNoteEditor();
    // Sets the visit's location on the note and signs it: at the visit's completion, or on
    // closing when the user chooses to keep the note.
    void FilePendingNote();
    // At start, once the chart is this session's: the user's notes of the patient that an
    // unfinished visit left unfiled, each to be signed, edited or deleted.
    void OfferUnfiledNotes();

    // The goal on the chart and in the time in therapeutic range, at start-up and whenever the
    // goal changes.
    void ShowGoalOnFigures(const QString &goal);
    // "&Switch" of the percent in goal.
    void SwitchPercentInGoal(bool stableOnly);
    // The profile (fAnticoagulatorProfile.cpp): "&Apply", "&Save/Exit", and AddTop, which files
    // the profile; false when the server refused it or could not be reached, the reason shown.
    void btnCUpdateClick();
    void btnSExitClick();
    bool AddTop();
    // "&Save/Exit" on the day a reminder is due: told it goes, the user may keep it.
    void KeepDueReminderIfWanted();
    TProfileFiling ProfileToFile() const;

    // Files a correction or deletion the "Flowsheet" page confirmed (fAnticoagulatorPastEntries.cpp);
    // a refusal is shown and leaves the page as it was.
    void FilePastEntryChange(TEntryEdit edit);

    // Completing the visit (fAnticoagulatorCompletion.cpp): "&Complete visit" and "&Temp Save".
    // The service-connection answers live for the whole run; VisitTypeCode is the visit type's
    // code as the last completion attempt found it.
    TGVXData GVXData;
    QString VisitTypeCode;
    void btnCompleteClick();
    void btnTempSaveClick();
    // The visit as "QXAM1 COMPTEST" files it, from what the pages show.
    TVisitFiling VisitToFile() const;

    // Whether this session holds the patient's record lock.
    bool LockHeld() const { return VisitSession.Progress.Done(TVisitStep::LockHeld); }

    // The services around a visit. The reminder (fAnticoagulatorReminders.cpp): "Set &Reminder" /
    // "View &Reminder" opens its panel on the "Demographics" page.
    TReminderPanel *ReminderPanel;
    void btnRemindClick();
    // Pending consults (fAnticoagulatorConsults.cpp), looked for once an intake note is signed; the
    // consult panel on the "Exit" page resolves one with the note and closes the window.
    TConsultPanel *ConsultPanel;
    void LookForPendingConsults();
    // Consults are waiting to be resolved: the window stays open after the visit is filed.
    bool ConsultsWaiting() const;
    // Local lab orders (fAnticoagulatorOrders.cpp) for the next draw, as the "Labs" boxes ask;
    // the ordering provider is chosen first when the user's keys require one.
    bool LocalLabOrdersWanted() const;
    void PlaceLocalLabOrders();
    // "File complication and &EXIT" (fAnticoagulatorComplicationReport.cpp).
    void btnCompExitClick();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenus();
    void ConnectLetters();
    void ConnectUtilities();
    void ConnectProfileHandlers();
    void ConnectPastEntryHandlers();
    void cbxINRGoalChange(const QString &goal);
    void NoDrawDaysApplied(const QString &digits);
    void NoDrawDaysCleared();
    void cbxSiteChange(const QString &clinicKey);
    void ckbLMWHClick(bool eligible);
    void ckbViewBridgeClick();
    // "d/c from clinic" on the banner and the Exit page.
    void ckbDCClick(bool discharged);
    void OtherIndicationChosen();
    TBridgeCommentDlg &BridgingDialog();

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

    // Visit entry steps that cross pages
    void ChooseDrawInterval(int days);
    void AcceptOutsideLab(QDate date, const QString &inr, const QString &hct);
    void PlaceOutsideInr(QDate date, const QString &inr);
    void ShowOutsideInrOnBanner(const QString &inr, QDate date);
    void CancelOutsideInr();
    // False when the user keeps the newer HCT on record, which empties the outside one.
    bool PlaceOutsideHct(QDate date, const QString &hct);
    void ChoosePastInr(bool past);
    void RefreshEntrySummary();
    void ClearInr(bool clear);
    void MarkMissedAppointment();
    // A schedule being changed is accepted or cancelled before its page is left.
    void KeepDosingChangeInView();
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

    void ConnectCompletion();
    // True when the visit was filed and the program is ending; false when it stopped, its reason
    // shown, with everything entered still in place.
    bool CompleteVisit();
    // The steps in their order; CompleteVisit puts the encounter's location back when they stop.
    bool FileVisit();
    bool CheckVisit();
    bool ConfirmRepeatedInr();
    bool FileEncounterData();
    void TakeOffTeamList();
    bool RefuseFiling(const QString &reason);
    TfrmGVX *ServiceConnectionDialog();

    void ConnectNoteControls();
    void ConnectVisitServices();
    void ReminderAccepted(QDate date, const QStringList &lines);
    void ReminderCleared();
    void ResolveConsult(const QString &line);
    void LeaveConsults();
    // One order of the given orderable item; false when it was not placed (the reason shown).
    bool PlaceOneLabOrder(const QString &orderableItem, const QString &orderingProvider);
    void BuildNote(ENoteKind kind);
    // "D&/C Note": the discharge reasons open on the Exit page.
    void OpenDischargePanel();
    TfrmCosign *Cosigner();
    // Asked on closing once the record lock is given back.
    void FileOrDeleteNoteOnClosing();
    // The INR in force is the session's; the banner shows it.
    void ShowInrInForce(const QString &value, const QString &date);
};
