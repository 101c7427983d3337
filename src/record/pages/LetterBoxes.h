// The letters of the "Exit" page: the letters-and-notes panel's letter buttons, and the
// completed-visit and missed-appointment letter boxes with their options and rules, and the
// dosing calendar beside the completed-visit letter. The letters' visit step prints a letter or
// the calendar when a box asks for it; the boxes only say what the user chose and wrote.
#pragma once

#include "LetterInstructions.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TLetterBoxes : public QWidget {
    Q_OBJECT
public:
    // `dtpNextDraw` is the page's next-draw date, which every letter announces.
    TLetterBoxes(QDateEdit *dtpNextDraw, QWidget *parent = nullptr);

    // The draw that was due: the missed appointment's date.
    void ShowStoredNextDraw(std::optional<QDate> date);
    // "Include in Note?" is offered only while the note editor is empty; it is at start.
    void SetNoteEditorEmpty(bool empty);
    // "Include instructions in note" of the completed-visit and the missed-appointment letter.
    bool VisitInstructionsInNote() const;
    bool MissedInstructionsInNote() const;
    // Doses to omit that the user took from the dose advice: the completed-visit letter's "Meds
    // Changed" with "&Hold dose for" so many days, ready for its "&OK".
    void ShowHoldDays(int days);
    // A missed-appointment letter is written only against a booked draw.
    void AllowMissedAppointmentLetter(bool allowed);

    // The tablet strength as the dosing shows it, for the "&Take" sentence; the window gives it.
    std::function<QString()> CurrentTabletStrength;
    // The window prints the letters and keeps their text (`letterText` is the text box's whole
    // text). False when nothing went out: the letter then stays open to be tried again.
    std::function<bool(const QString &letterText, const QString &closingSentence)> PrintCompletedVisitLetter;
    std::function<bool(QDate missedDate, const QString &instructions)> PrintMissedAppointmentLetter;

    // The medication-change option the letter's text was composed from: the letter's first days,
    // which its calendar shows too. No option while nothing is composed, and for "&No Med Change".
    TLetterInstructionChoice ComposedInstruction() const { return FComposedChoice; }
    // "Print the calendar with the letter".
    bool CalendarWithLetter() const;
    void SetCalendarWithLetter(bool chosen);

signals:
    // "Dosin&g calendar": the calendar alone, for the letter as it is composed.
    void calendarWanted();
    // The user ticked or cleared "Print the calendar with the letter".
    void calendarWithLetterChosen(bool chosen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *MakeLetterButtons();
    QGroupBox *MakeCompletedVisitBox();
    QGroupBox *MakeMissedAppointmentBox();
    bool OpenLetter(QGroupBox *letter);
    void CloseLetter(QPushButton *returnTo);

    void MedsChangedChosen();
    void NoMedChangeChosen();
    void PanelBoxToggled(QCheckBox *box, bool checked);
    void btnCVLClick();
    void ComposeSentence();
    void PrintCompletedVisit();
    void CloseCompletedVisit();
    void PrintMissedAppointment();

    void SetActionButton(bool preview);
    void ShowLetterText(bool shown);
    void OfferIncludeInNote(QCheckBox *box);

    QDateEdit *dtpNextDraw;
    std::optional<QDate> FStoredNextDraw;
    bool FNoteEditorEmpty = true;
    // What "&OK" composed: the letter's first paragraph and the one printed as "MNote".
    TLetterSentences FSentences;
    TLetterInstructionChoice FComposedChoice;
    bool FPreviewReady = false;

    // The letters-and-notes panel, which the note and discharge boxes hide too.
    QWidget *pnlLetters;
    QPushButton *btnCV;
    QPushButton *btnMA;
    QGroupBox *gbxCA;
    QRadioButton *rbMC;
    QRadioButton *rbNoMC;
    QWidget *pnlMC;
    QCheckBox *ckbHold;
    QLineEdit *edtHold;
    QCheckBox *ckbTake;
    QLineEdit *edtTake;
    QCheckBox *ckbJustSee;
    QLabel *lblCL;
    QPlainTextEdit *memCL;
    QCheckBox *ckbCAInclInst;
    QPushButton *btnCVL;
    QPushButton *btnCAClose;
    QCheckBox *ckbCalendar;
    QPushButton *btnCalendar;
    QGroupBox *gbxMA;
    QDateEdit *dtpMA;
    QLabel *lblNewApptDate;
    QPlainTextEdit *memMA;
    QCheckBox *ckbMAInclInst;
    QPushButton *btnMAPrint;
    QPushButton *btnMAClose;
};
