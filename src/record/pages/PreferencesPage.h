// The "Pt Preferences" page: the patient's clinic, indication and goal, the therapy dates, the
// level of complexity, the permissions and the standing instructions.
#pragma once

#include "ClinicParameters.h"
#include "Indications.h"
#include "ProfileChecks.h"
#include "ProfileRecord.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TQXComboBox;

class TPreferencesPage : public QWidget {
    Q_OBJECT
public:
    explicit TPreferencesPage(QWidget *parent = nullptr);

    void ShowClinics(const QStringList &items);
    // A list of one clinic chooses it by itself: its key.
    std::optional<QString> SelectOnlyClinic();
    void ShowClinicParameters(const TClinicParameters &parameters, bool newPatient);
    void ShowIndications(const TIndicationList &indications);
    void ShowProfile(const TProfileRecord &profile);
    // The fields a new patient must have filled are marked; the dates start at the entry date.
    void EnterNewPatientMode(const QString &entryDate, const QString &phones);
    // The goal in the record's form of numbers ("2.0-3.0"); the box shows it in the workstation's.
    QString Goal() const;
    // The diagnosis the lookup gave "Other", selected with its code; none clears the code and
    // leaves "Other" selected.
    void ShowChosenIndication(const QString &code, const QString &text);
    // The memo's lines as the user left them, without empty lines at the end.
    static QStringList MemoLines(const QPlainTextEdit *memo);
    // The day boxes as digits, Monday 1 to Friday 5.
    QString CheckedNoDrawDays() const;
    // No clinic chosen: the user is told, and the list takes the focus.
    bool RefuseEmptyClinic();

    // What the page shows, as the profile, the note and the visit file it.
    QString ClinicText() const;
    // The goal as typed, in the workstation's form.
    QString TypedGoal() const;
    QString IndicationText() const;
    QString IndicationCode() const;
    QString StartDate() const;
    QString StopDate() const;
    QString Duration() const;
    QString OrientationDate() const;
    bool Discharged() const;
    // A filed discharge note discharges the patient.
    void SetDischarged();
    bool Complex() const;
    bool Standard() const;
    bool TakesMedsInMorning() const;
    bool MessageOnMachine() const;
    bool SignedAgreement() const;
    bool BridgingEligible() const;
    bool PeopleChecked() const;
    // "People who may take a message" with nobody named is taken back.
    void UncheckPeople();
    // "View/Edit Bridging Comments" is a button in the shape of a box: unticked once seen.
    void EndBridgingView();
    QString RiskText() const;
    bool RisksInNote() const;
    QStringList SpecialInstructionLines() const;
    QStringList RiskLines() const;
    QStringList PeopleLines() const;
    // The box the user is sent back to; the indication box itself, or its edit field.
    void FocusField(TProfileField field);
    void FocusIndicationBox();

    // Whether the user changed a memo; only changed memos are filed.
    bool SpecialInstructionsEdited() const { return SpecialInstrChanged; }
    bool RisksEdited() const { return RisksChanged; }
    bool PeopleEdited() const { return PeopleChanged; }
    // Nobody is named to take a message: the people memo is not filed.
    void ForgetPeopleEdits() { PeopleChanged = false; }

signals:
    void applyClicked();
    void saveExitClicked();
    // The goal box changed, after the page has followed it.
    void goalTyped();
    void indicationCodeChanged(const QString &code);
    // The user pressed the mouse on the goal or the indication box: the window goes back among
    // the others.
    void workedIn();
    // The goal text changed, by the box or by "Set Other Goal Range"; the goal as Goal() gives it.
    void goalChanged(const QString &goal);
    // "&OK" of the draw-day restriction: the digits of the days; "X": none.
    void noDrawDaysApplied(const QString &digits);
    void noDrawDaysCleared();
    // "Eligible for LMWH Bridging" checked or unchecked by the user; "View/Edit Bridging Comments".
    void bridgingEligibleToggled(bool eligible);
    void bridgingCommentsWanted();
    // "d/c from clinic" checked or unchecked, by the user, by the loaded profile or by a filed
    // discharge note: the banner and the Exit page follow.
    void dischargedToggled(bool discharged);
    // "Other" chosen as the indication: the window looks a diagnosis up.
    void otherIndicationChosen();
    // The user chose a clinic in the list: its key.
    void clinicChosen(const QString &clinicKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool SpecialInstrChanged = false;
    bool RisksChanged = false;
    bool PeopleChanged = false;

    QWidget *CreateOtherGoalBox();
    QWidget *CreateDrawDayRestriction();
    QWidget *CreateBridging();
    void ckbPeopleClick();
    void ckbDCClick(bool discharged);
    void cbxINRGoalChange();
    void btnGoalOKClick();
    void CloseOtherGoalBox();
    void ckbRestrictClick();
    void btnNoDrawOKClick();
    void btnNoDrawXClick();
    void ShowNoDrawButton(bool revise);
    // The field's check as the user leaves it; a problem is told and the field keeps the focus.
    void CheckLeftField(QObject *field);
    void cbxSiteChange();
    void cbxIndicChange();
    // The goal box takes digits, "-", the decimal separator and "O" for "Other".
    bool GoalKeyRefused(const QKeyEvent *key) const;
    bool IndicChanging = false;
    // The goal as it was when its list was dropped down; Esc on the list puts it back.
    QString FGoalAtDropDown;
    void RestoreGoalAtDropDown();

    bool FNewPatient = false;
    // The site's indication list was broken and the built-in entries stand in.
    bool FBuiltInIndications = false;
    bool FEncounterDataFiled = false;
    bool FICD10Active = false;
    // A field's message is showing or its focus is on the way back: other fields do not check.
    bool FChecking = false;
    QList<QCheckBox *> DayBoxes() const { return {ckbM, ckbT, ckbW, ckbTh, ckbF}; }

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
    QCheckBox *ckbDC; // "d/c from clinic"
    QCheckBox *ckbSigned;
    QCheckBox *ckbMsgMachine;
    QCheckBox *ckbAMMeds;
    QCheckBox *ckbPeople;
    QPlainTextEdit *memPeople;
    QPlainTextEdit *memSpecInstr;
    QPlainTextEdit *memRisk;
    QCheckBox *ckbIncludeRisksInNote;
    QPushButton *btnCUpdate;
    QPushButton *btnSExit;
    QGroupBox *gbxOtherGoal; // "Set Other Goal Range"
    QLineEdit *edtGoalMin;
    QLineEdit *edtGoalMax;
    QPushButton *btnGoalOK;
    QPushButton *btnGoalX;
    QCheckBox *ckbLMWH;
    QCheckBox *ckbViewBridge;
    QCheckBox *ckbRestrict;
    QGroupBox *pnlNoDraw; // "No draws on:"
    QCheckBox *ckbM;
    QCheckBox *ckbT;
    QCheckBox *ckbW;
    QCheckBox *ckbTh;
    QCheckBox *ckbF;
    QPushButton *btnNoDrawOK;
    QPushButton *btnNoDrawX;
};
