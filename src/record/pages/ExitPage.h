// The "Exit" page: the next INR draw, the orders and the encounter data of the visit, the
// progress note, and the buttons that end it.
#pragma once

#include "ClinicParameters.h"
#include "EncounterFiling.h"
#include "NoteEditorRules.h"
#include "ProfileRecord.h"

#include <QDate>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class TLetterBoxes;
class TNoteEditorGroup;

class TExitPage : public QWidget {
    Q_OBJECT
public:
    explicit TExitPage(QWidget *parent = nullptr);
    ~TExitPage() override;

    void ShowClinicParameters(const TClinicParameters &parameters, bool useAppointmentTime);
    // The indication code the encounter data files, shown under the visit type.
    void ShowDiagnosisCode(const QString &code);
    // The draw booked at the last visit, with its time where the clinic books times.
    void ShowNextDraw(const TProfileRecord &profile, bool useAppointmentTime);
    // A missed appointment is filed only against a booked draw.
    void AllowMissedAppointment(bool drawBooked);
    void EnterNewPatientMode(QDate entryDate);
    // The visit type ticked in the "GVX Data" box; None when no box is ticked.
    TVisitType VisitType() const;
    QDate NextDraw() const;
    void SetNextDraw(QDate date);
    void FocusNextDraw();
    // The time booked with the next draw; none where the clinic books no times.
    std::optional<QTime> AppointmentTime() const;
    // The time picker's value, shown or not.
    QTime PickedTime() const;
    bool NextDayCallback() const;
    // "Do not file data for this visit".
    bool NoEncounterData() const;
    void SetNoEncounterData(bool noData);
    // The "GVX Data" box and "&Temp Save" are offered.
    void AllowEncounterData(bool allowed);
    void AllowTempSave(bool allowed);
    void FocusVisitType();
    // The local lab orders the "Labs" boxes ask for.
    bool InrOrderWanted() const;
    void SetInrOrderWanted(bool wanted);
    bool CbcOrderWanted() const;
    // The visit is filed: neither it nor a temporary save can be asked for again.
    void CloseVisitButtons();
    void FocusComplete();
    // The button that opens a note of this kind, where the focus returns when it is cancelled.
    QWidget *NoteButton(ENoteKind kind) const;
    TNoteEditorGroup *NoteEditor() const { return gbxDC; }
    TLetterBoxes *LetterBoxes() const { return Letters; }

    // The note editor fills the page. A note started from its own button also hides the visit's
    // draw, labs, encounter data and closing buttons, which the discharge panel leaves in view.
    void ShowNoteEditor(bool hideVisitControls);
    void HideNoteEditor();
    // "d/c from clinic": a discharged patient has no next draw and no local orders; taken back,
    // the draw returns to the stored one (or today) and the orders the clinic offers return.
    void ShowDischarged(bool discharged, const TClinicParameters &parameters, QDate today);
    // After a note is created: one note per session.
    void DisableNoteButtons();

    // "+ 14 days" and "+ 28 days" land here with the date the window worked out.
    void ShowDrawDateAfterInterval(QDate drawDate);
    // The days of the draw-day restriction ("Wed Fri"); none hides the panel.
    void ShowNoDrawDays(const QString &days);

    // The no-draw days as the profile's day boxes are ticked now (digits, Monday 1 to Friday 5);
    // the window gives them.
    std::function<QString()> CheckedNoDrawDays;

signals:
    void completeClicked();
    void tempSaveClicked();
    // "Inta&ke Note", "Inte&rim Note" and "D&/C Note".
    void noteWanted(ENoteKind kind);
    // The user asked for the next draw this many days after the last INR.
    void drawIntervalChosen(int days);
    // An appointment time within the clinic's hours, as "HH:mm".
    void appointmentTimeAccepted(const QString &time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The weekend questions and the no-draw days (ExitPageDrawDate.cpp); false when the date is
    // on a no-draw day.
    bool CheckDrawDate();
    void AskWhenTheClickIsDone();
    void dtpNextDrawExit();
    void dtpNextTimeChange(QTime time);

    std::optional<QDate> FStoredNextDraw;
    // The date the weekend and far-away questions were last answered for: each is asked once per
    // date chosen, however often the picker is left.
    QDate FAskedDrawDate;
    // Until a time is accepted the picker shows none, which is midnight; a refused time goes back
    // to it rather than staying to be filed.
    QTime FAcceptedTime{0, 0};
    bool FDischarged = false;
    QString FDiagnosisCaption;
    QString FDiagnosisCode;
    QList<QWidget *> VisitControls() const;

    QGroupBox *gbxReturn;
    QDateEdit *dtpNextDraw;
    QTimeEdit *dtpNextTime;
    QPushButton *btn14;
    QPushButton *btn28;
    QCheckBox *ckbCallback;
    QGroupBox *gbxGVX;
    QCheckBox *ckbNoGVX;
    QLabel *lblGVXDiag;
    QRadioButton *rbPhoneSimple;
    QRadioButton *rbPhoneComplex;
    QRadioButton *rbInitialOffice;
    QRadioButton *rbSubsequentOffice;
    QRadioButton *rbOrientationClass;
    QRadioButton *rbLetterSent;
    QWidget *pnlLabs;
    QCheckBox *ckbINROrder;
    QCheckBox *ckbCBC;
    TLetterBoxes *Letters;
    QPushButton *btnComplete;
    QPushButton *btnTempSave;
    QGroupBox *pnlNotes; // the letters-and-notes panel
    QPushButton *btnIntakeNote;
    QPushButton *btnInterimNote;
    QPushButton *btnDCstart;
    TNoteEditorGroup *gbxDC;
    QGroupBox *pnlNoDrawDays; // "Do NOT draw on:"
    QLabel *lblNoDrawDays;
};
