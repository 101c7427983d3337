// The "New Flow Sheet Entry" page of Enter Information: the week's dosing in tablets and
// milligrams, the pill strength, the patient notice and the entry's comments.
#pragma once

#include "DoseAdvice.h"
#include "DosingArithmetic.h"
#include "DosingSeed.h"
#include "FlowsheetRecord.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDoseAdviceBox;
class TQXComboBox;

class TNewEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit TNewEntryPage(QWidget *parent = nullptr);

    // The schedule the visit starts from; the box is locked until "Change daily dosing".
    void ShowDosing(const TDosingSeed &seed);
    void RestoreTempSavedEntry(const TFlowEntry &saved);
    void EnterNewPatientMode(const TDosingSeed &seed);
    // Another clinic was chosen: a new patient without a strength of the user's takes its default.
    void ShowClinicDefaultStrength(float defaultStrength);
    // The dose warnings wait until the start-up has finished, so a seeded schedule raises none.
    void StartDosingWarnings() { FWarningsOn = true; }
    // "Change daily dosing" was pressed and neither accepted nor cancelled yet.
    bool DosingBeingChanged() const;
    // The comments box, the patient notice and "Record total weekly dose" as the user left them.
    QString Comments() const;
    QString PatientNotice() const;
    bool RecordTotalWeeklyDose() const;
    // The strength box's text, as a letter names the tablets.
    QString TabletStrengthText() const;

    float PillStrength() const { return FPillStrength; }
    // The dosing box in the record's form of numbers whatever the workstation's, as the visit is
    // filed and its note and letter written.
    struct TDosingTexts {
        QString strengthInForce; // PillStrength
        QString strengthShown;   // the strength box's text
        QStringList dayTablets;  // Sunday first
        QStringList dayMilligrams;
        QString tabletTotal;
        QString milligramTotal;
    };
    TDosingTexts DosingTexts() const;

    // The milligrams the dosing box showed before any change, in the record's form; empty for the
    // suggested schedule, which is no dose in force.
    QStringList MilligramsInForce() const { return FMilligramsInForce; }
    // The "Dose advice" box under the dosing box.
    void ShowDoseAdvice(const TDoseAdvice &advice);
    bool DoseAdviceInNote() const;
    // A suggested week taken into the dosing box: its change mode, the tablets in the day boxes and
    // the milligrams worked out, for the user to accept with "&OK", change or cancel.
    void EnterSuggestedDosing(const QStringList &dayTablets);

    // The summary labels: the banner's INR (in the record's form) and its date, the note's date and
    // the weekly dose.
    void ShowSummary(const QString &inr, const QString &inrDate, const QString &noteDate);
    // "Clear INR" is in force: its button reads "Undo".
    void ShowInrCleared(bool cleared);
    // "OK" under the comments was the last word on them (EntryCommentsAccepted).
    bool EntryCommentsAccepted() const { return FEntryCommentsAccepted; }

    QLineEdit *edtCT[7]; // tablets, Sunday to Saturday: edtCTSun .. edtCTSat
    QLineEdit *edtCM[7]; // milligrams: edtCMSun .. edtCMSat

signals:
    void summaryWanted();
    void commentsAccepted();
    // "Clear INR" (clear true) or "Undo" (false) on the banner's INR.
    void clearInrRequested(bool clear);
    void missedAppointment();
    // The user chose a strength other than the one in force.
    void pillStrengthChanged();
    // "Use advice" of the dose advice box (TDoseAdviceBox::adviceUsed).
    void doseAdviceUsed(const QStringList &dayTablets, QDate recheckDate, int omitDoses);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateDosingBox();
    void SetDosingTabOrder();
    bool IsTabletsBox(QObject *box) const;
    bool IsMilligramsBox(QObject *box) const;
    // The weekday (0 = Sunday) of a day box, or -1.
    int DayOfBox(QObject *box) const;

    // The day boxes' rules (NewEntryPageDosing.cpp).
    void DayBoxChanged(QLineEdit *box);
    void WarnPartialTablet(QLineEdit *box);
    void WarnExcessiveDose(QLineEdit *box);
    void RecomputeFromTablets();
    void RecomputeFromMilligrams();
    void ShowSuggestedSchedule();
    void ShowPillStrength();
    void SetDayBoxesEnabled(bool enabled);
    void btnDDClick();
    bool ConfirmExcessiveSchedule();
    void btnCanDoseClick();
    void cboPSExit();
    void btnNewOKClick();
    void btnNewCancelClick();

    TDosingSeed FSeed;
    bool FNewPatient = false;
    float FPillStrength = 0;
    float FSavedPillStrength = 0;
    bool FWarningsOn = false;
    bool FTabCutWarn = false;
    // Per day: its milligrams have been warned about, until one of that day's boxes is left. One
    // flag for the week let a second day's dose pass unwarned.
    std::array<bool, 7> FDosageWarn{};
    bool FEntryCommentsAccepted = false;
    QStringList FMilligramsInForce;

    QLabel *lblNewEntry;
    QGroupBox *gbxDosing;
    TDoseAdviceBox *gbxDoseAdvice;
    QLineEdit *edtTotT;
    QLineEdit *edtTotM;
    QPushButton *btnDD;
    QPushButton *btnCanDose;
    QLabel *lblPS;
    TQXComboBox *cboPS;
    QCheckBox *ckbTWD;
    QLineEdit *edtPN;
    QGroupBox *pnlNewComments;
    QPlainTextEdit *memNewComments;
    QPushButton *btnUpdate;
    QPushButton *btnNewOK;
    QPushButton *btnNewCancel;
    QLabel *lblSumINR;
    QLabel *lblSumINRDate;
    QLabel *lblSumNoteDate;
    QLabel *lblSumTWD;
    QPushButton *btnClearINR;
    QPushButton *btnMissed;
};
