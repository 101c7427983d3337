// The "Exit" page: the next INR draw, the orders and the encounter data of the visit, the
// progress note, and the buttons that end it.
#pragma once

#include "ClinicParameters.h"
#include "EncounterFiling.h"
#include "ProfileRecord.h"

#include <QDate>
#include <QWidget>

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

    void ShowClinicParameters(const TClinicParameters &parameters, bool useAppointmentTime);
    // The draw booked at the last visit, with its time where the clinic books times.
    void ShowNextDraw(const TProfileRecord &profile, bool useAppointmentTime);
    // A missed appointment is filed only against a booked draw.
    void AllowMissedAppointment(bool drawBooked);
    void EnterNewPatientMode(QDate entryDate);
    // The visit type ticked in the "GVX Data" box; None when no box is ticked.
    TVisitType VisitType() const;

    // The note editor fills the page. A note started from its own button also hides the visit's
    // draw, labs, encounter data and closing buttons, which the discharge panel leaves in view.
    void ShowNoteEditor(bool hideVisitControls);
    void HideNoteEditor();
    // After a note is created: one note per session.
    void DisableNoteButtons();

    QGroupBox *gbxReturn;
    QDateEdit *dtpNextDraw;
    QTimeEdit *dtpNextTime;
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
    TNoteEditorGroup *gbxDC;

private:
    QList<QWidget *> VisitControls() const;
};
