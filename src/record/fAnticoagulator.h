// The main window "Anticoagulation Flow Sheet": one patient's banner, pages and menus. Its
// handlers live in fAnticoagulator*.cpp files by concern (start-up, menus, closing, ...).
#pragma once

#include "ClinicParameters.h"
#include "FlowsheetRecord.h"
#include "InrChartPoints.h"
#include "PatientSession.h"
#include "ProfileRecord.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QCheckBox;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;
class QDateTimeAxis;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QTimeEdit;
class TQXComboBox;
class TQXListBox;
class TfrmCosign;
class TfrmGVX;
class TBridgeCommentDlg;

class TfrmAnticoagulate : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window's controls; FormCreate then runs the start-up sequence.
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

    TPatientSession Session;
    TClinicParameters Params;
    TProfileRecord Profile;
    TFlowsheetRecord Flowsheet;
    // Answers kept for the pages that show them.
    QStringList ClinicLines;
    QStringList IndicationLines;
    QString HctLine;
    bool LastIsHemoglobin = false;
    QStringList InrLines;
    QStringList OutsideInrLines;
    QString AddressLine;
    QString PhoneLine;
    QString PercentGoalLine;
    QString ShowRateLine;
    int ReminderState = 0; // 0 none, 1 set, 2 due and not yet shown
    QString ReminderMessage;
    QString AMMedsFlag;
    QString MessagePermission;
    QString EncounterIndication;
    QString AppointmentTimeText;
    bool UseAppointmentTime = false;
    QStringList PatientInstructions;
    bool PartialTabletWarned = false;
    bool ExcessiveDoseWarned = false;
    bool IndicChanging = false;
    int ShowCode = 0;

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

    // The patient banner
    QWidget *pnlTop;
    QLabel *lblPtName;
    QLabel *lblBannerIndic;
    QLabel *lblBannerGoal;
    QLabel *lblBannerClinic;
    QGroupBox *gbxContact;
    QLabel *lblSadr1;
    QLabel *lblSadr2;
    QLabel *lblSadr3;
    QLabel *lblCSZ;
    QLabel *lblHomePhone;
    QLabel *lblWorkPhone;
    QWidget *pnlLastINR;
    QLabel *lblLastINR;
    QLabel *lblINRval;
    QLabel *lblINRdate;
    QLabel *lblComplex;
    QLabel *lblAgreement;
    QLabel *lblMsgPermission;
    QLabel *lblAMMeds;
    QLabel *lblIncomplete;

    QTabWidget *pcMain;
    QWidget *tsDem;
    QWidget *tsUp;
    QWidget *tsFlow;
    QWidget *tsInfo;
    QWidget *tsExit;
    QWidget *tsSTAT;

    // Demographics
    QGroupBox *gbxPGoal;
    QLabel *lblPGoal;
    QLabel *lblPGoalCount;
    QGroupBox *gbxShowRate;
    QLabel *lblShowRate;
    QLabel *lblShowCount;
    QGroupBox *gbxHCT;
    QLabel *lblHCT;
    QLabel *lblHCTdate;
    QChartView *chrtINREnter;
    QLineSeries *serINR;
    TInrChartPoints SeriesPoints;
    QPushButton *btnRemind;
    QGroupBox *pnlNewPt;
    QPushButton *btnNewPtClose;

    // Pt Preferences
    QLabel *lblSite;
    TQXComboBox *cbxSite;
    QLabel *lblIndic;
    TQXComboBox *cbxIndic;
    QLineEdit *edtICD9;
    QLabel *lblAutoPrimary;
    QLabel *lblAutoPrimaryText;
    QLabel *lblAutoSecondary;
    QLabel *lblAutoSecondaryText;
    QLabel *lblINRGoal;
    TQXComboBox *cbxINRGoal;
    QLabel *lblSDate;
    QLineEdit *edtSDate;
    QLabel *lblStopDate;
    QLineEdit *edtStopDate;
    QLabel *lblDuration;
    QLineEdit *edtDuration;
    QLabel *lblOrientDate;
    QLineEdit *edtOrientDate;
    QGroupBox *gbxComplexity;
    QRadioButton *rbStandard;
    QRadioButton *rbComplex;
    QCheckBox *ckbPtDC;
    QCheckBox *ckbSigned;
    QCheckBox *ckbMsgMachine;
    QCheckBox *ckbAMMeds;
    QCheckBox *ckbPeople;
    QPlainTextEdit *memPeople;
    QPlainTextEdit *memSpecInstr;
    QPlainTextEdit *memRisk;
    QPushButton *btnCUpdate;
    QPushButton *btnSExit;

    // Flowsheet
    QLabel *lblACAct;
    QTableWidget *stgAC;
    QLabel *lblFlowComments;
    QPlainTextEdit *memFlowComments;
    QPushButton *btnEdit;

    // Enter Information
    QTabWidget *pcInfo;
    QWidget *tsOLD;
    QWidget *tsNewFSEntry;
    QWidget *tsComplications;
    QWidget *tsHidden;
    QLineEdit *edtOLDLoc;
    QLineEdit *edtOLDPhone;
    QLineEdit *edtOLDFax;
    QLineEdit *edtOLDINR;
    QDateEdit *dtpOLD;
    QLabel *lblNewEntry;
    QGroupBox *gbxDosing;
    QLineEdit *edtCT[7]; // tablets, Sunday to Saturday: edtCTSun .. edtCTSat
    QLineEdit *edtCM[7]; // milligrams: edtCMSun .. edtCMSat
    QLineEdit *edtTotT;
    QLineEdit *edtTotM;
    QLabel *lblPS;
    TQXComboBox *cboPS;
    QCheckBox *ckbTWD;
    QLineEdit *edtHCT;
    QLineEdit *edtPN;
    QGroupBox *pnlNewComments;
    QPlainTextEdit *memNewComments;
    QPushButton *btnUpdate;
    QDateEdit *dtpComp;
    QPushButton *btnCompExit;
    QLabel *lblHiddenDone;

    // Exit
    QGroupBox *gbxReturn;
    QDateEdit *dtpNextDraw;
    QTimeEdit *dtpNextTime;
    QGroupBox *gbxGVX;
    QCheckBox *ckbNoGVX;
    QLabel *lblGVXDiag;
    QCheckBox *ckbINROrder;
    QCheckBox *ckbCBC;
    QPushButton *btnMissedAppt;
    QPushButton *btnComplete;
    QPushButton *btnTempSave;

    // Utilities
    QGroupBox *gbxUnlock;
    QPushButton *btnUnlock;
    QWidget *pnlUnlock;
    TQXListBox *lbxUnlock;
    QPushButton *btnUnlockOK;
    QPushButton *btnUnlockCancel;

    // Menu handlers
    void mnuFileExitClick();
    void mnuEditPopup();
    void mnuHelpContentsClick();
    void mnuHelpBrokerClick();
    void mnuHelpAboutClick();
    void ShowPage(QWidget *page);
    void ShowInfoPage(QWidget *innerPage);

    // Utilities: unlocking another patient's record
    void btnUnlockClick();
    void lbxUnlockEnter();
    void btnUnlockOKClick();
    void btnUnlockCancelClick();

    void btnNewPtCloseClick();

    // The INR chart
    void AddChartPoint(const QString &dayText, const QString &numericText, const QString &reportedText,
                       const QString &dateText);
    void SetChartGoal(const QString &goal);
    void SetChartMaximum(double maximum);

    // Whether this session holds the patient's record lock.
    bool LockHeld() const { return FLockHeld; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction, by area of the window.
    void CreateMenus();
    void CreateBanner();
    QWidget *CreateDemographicsPage();
    QWidget *CreatePreferencesPage();
    QWidget *CreateFlowsheetPage();
    QWidget *CreateInformationPage();
    QWidget *CreateExitPage();
    QWidget *CreateUtilitiesPage();

    // Start-up steps
    bool ConnectAndSignOn();
    bool LoadPatient();
    bool CheckPatient();
    void LoadProvider();
    bool LoadClinics();
    bool LoadClinicParameters();
    void ApplyClinicParametersToControls();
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
    void ShowLastInr(const QString &value, const QString &date);
    void ColourLastInr();
    void ShowAddress();

    QChart *CreateChart();
    void PlaceChartMarks();
    void LoadChartFromInrs();

    void SetNormalWindow();
    void ActivateForm();
    // The closing steps; run once.
    void CloseSession();

    bool FLockHeld = false;
    bool FClosing = false;
    bool FClosed = false;
    bool FActivatedOnce = false;
    bool FReminderShown = false;
    // The flowsheet's top row once the grid has its size; -1 to leave it.
    int FFlowTopRow = -1;
    QValueAxis *FInrAxis = nullptr;
    QDateTimeAxis *FDateAxis = nullptr;
    QList<QGraphicsSimpleTextItem *> FMarks;
};
