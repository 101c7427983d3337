/*
 * Lets the user prepare a completed visit or a missed appointment letter, showing either the two
 * letter buttons or one letter's box. A letter opens when the next-draw date is accepted. The
 * completed visit letter goes in two steps on one button: the chosen option is composed into
 * editable text, then the same button hands that text to a print callback. FPreviewReady says
 * which step is next, and FSentences and FComposedChoice keep what was composed. The missed
 * appointment letter goes straight to its own callback. A box closes once its callback returns
 * true.
 */
#include "LetterBoxes.h"

#include "Clock.h"
#include "FiledTextGuard.h"
#include "MessageBox.h"
#include "PageControls.h"
#include "WorkstationFormats.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString OkCaption = QStringLiteral("&OK");
const QString PreviewCaption = QStringLiteral("&Preview/Print");

void ShowWarning(const TLetterWarning &warning) {
    ShowMessageBox(warning.text, warning.caption, MessageFlags::Ok | MessageFlags::IconWarning);
}

// Wide enough for one digit more than the field accepts, plus 16 pixels: for length 3 and a 7
// pixel digit, 4 * 7 + 16 = 44.
QLineEdit *numberBox(const char *name, int length, const QString &accessibleName, QWidget *parent) {
    auto *box = edit(name, parent);
    box->setMaxLength(length);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0")) * (length + 1) + 16);
    box->setAccessibleName(accessibleName);
    return box;
}

QPushButton *closeButton(const char *name, const QString &accessibleName, QWidget *parent) {
    auto *button = named(new QPushButton(QStringLiteral("X"), parent), name);
    button->setAccessibleName(accessibleName);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("XX")) + 16);
    return button;
}

// The letters' texts keep the line breaks a letter and a filed entry expect.
QString WithLineBreaks(const QString &text) {
    QString lines = text;
    // The text box gives its lines with a bare "\n", so "a\nb" becomes "a\r\nb".
    return lines.replace(u'\n', QStringLiteral("\r\n"));
}

// The opposite of WithLineBreaks, for text on its way into the box, so that each line break gets a
// single carriage return on its way out.
QString WithoutCarriageReturns(const QString &text) {
    QString lines = text;
    return lines.remove(u'\r');
}

} // namespace

// The next-draw picker is handed in, not created here. It is read when a letter is opened and gets
// the focus when its date is refused, so it must outlive this widget.
TLetterBoxes::TLetterBoxes(QDateEdit *dtpNextDraw, QWidget *parent)
    : QWidget(parent), dtpNextDraw(dtpNextDraw) {
    setObjectName(QStringLiteral("pnlLetterBoxes"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlLetters = MakeLetterButtons());
    layout->addWidget(gbxCA = MakeCompletedVisitBox());
    layout->addWidget(gbxMA = MakeMissedAppointmentBox());
    gbxCA->hide();
    gbxMA->hide();
}

// The click handlers use boxes and fields that are created after this method returns; that works
// because they run on a click, not while the buttons are made.
QWidget *TLetterBoxes::MakeLetterButtons() {
    auto *panel = box(QStringLiteral("Letters"), "pnlLetters", this);
    auto *row = new QHBoxLayout(panel);
    btnCV = named(new QPushButton(QStringLiteral("Complete&d Visit"), panel), "btnCV");
    btnMA = named(new QPushButton(QStringLiteral("Missed &Appointment "), panel), "btnMA");
    btnCV->setAccessibleName(QStringLiteral("Completed visit letter"));
    btnMA->setAccessibleName(QStringLiteral("Missed appointment letter"));
    row->addWidget(btnCV);
    row->addWidget(btnMA);
    row->addStretch();
    connect(btnCV, &QPushButton::clicked, this, [this] {
        if (OpenLetter(gbxCA))
            rbMC->setFocus();
    });
    connect(btnMA, &QPushButton::clicked, this, [this] {
        if (!OpenLetter(gbxMA))
            return;
        // The appointment missed is the stored next draw, while the new appointment is the date
        // now in the next-draw picker. Without a stored date the missed date stays as it was.
        if (FStoredNextDraw)
            dtpMA->setDate(*FStoredNextDraw);
        lblNewApptDate->setText(WorkstationFormats::shortDate(dtpNextDraw->date()));
        dtpMA->setFocus();
    });
    return panel;
}

// Creates the widgets, sets their starting state, and connects the signals last, so none of the
// handlers runs while the box is half made.
QGroupBox *TLetterBoxes::MakeCompletedVisitBox() {
    auto *group = box(QStringLiteral("Completed Visit Letter"), "gbxCA", this);
    auto *grid = new QGridLayout(group);
    rbMC = named(new QRadioButton(QStringLiteral("&Meds Changed"), group), "rbMC");
    rbNoMC = named(new QRadioButton(QStringLiteral("&No Med Change"), group), "rbNoMC");
    btnCAClose = closeButton("btnCAClose", QStringLiteral("Close the completed visit letter"), group);
    auto *options = new QHBoxLayout;
    options->addWidget(rbMC);
    options->addWidget(rbNoMC);
    options->addStretch();
    options->addWidget(btnCAClose);
    grid->addLayout(options, 0, 0, 1, 2);

    pnlMC = named(new QWidget(group), "pnlMC");
    auto *panel = new QGridLayout(pnlMC);
    panel->setContentsMargins(0, 0, 0, 0);
    ckbHold = named(new QCheckBox(QStringLiteral("&Hold dose for"), pnlMC), "ckbHold");
    edtHold = numberBox("edtHold", 1, QStringLiteral("Days to hold the dose"), pnlMC);
    ckbTake = named(new QCheckBox(QStringLiteral("&Take"), pnlMC), "ckbTake");
    edtTake = numberBox("edtTake", 3, QStringLiteral("Tablets to take today"), pnlMC);
    ckbJustSee = named(new QCheckBox(QStringLiteral("&Just see weekly dose schedule"), pnlMC), "ckbJustSee");
    panel->addWidget(ckbHold, 0, 0);
    panel->addWidget(edtHold, 0, 1);
    panel->addWidget(label(QStringLiteral("days"), "lblHoldDays", pnlMC), 0, 2);
    panel->addWidget(ckbTake, 1, 0);
    panel->addWidget(edtTake, 1, 1);
    panel->addWidget(label(QStringLiteral("tablets today"), "lblTakeTablets", pnlMC), 1, 2);
    panel->addWidget(ckbJustSee, 2, 0, 1, 3);
    panel->setColumnStretch(3, 1);
    grid->addWidget(pnlMC, 1, 0, 1, 2);

    lblCL = label(QStringLiteral("Edit/Add Text"), "lblCL", group);
    memCL = memo("memCL", group);
    GuardFiledText(memCL);
    memCL->setAccessibleName(QStringLiteral("Letter text"));
    lblCL->setBuddy(memCL);
    grid->addWidget(lblCL, 2, 0, 1, 2);
    grid->addWidget(memCL, 3, 0, 1, 2);

    ckbCAInclInst = named(new QCheckBox(QStringLiteral("Include in Note?"), group), "ckbCAInclInst");
    ckbCAInclInst->setAccessibleName(QStringLiteral("Include the letter's instructions in the note"));
    ckbCalendar =
        named(new QCheckBox(QStringLiteral("Print the calendar &with the letter"), group), "ckbCalendar");
    ckbCalendar->setAccessibleName(
        QStringLiteral("Print the dosing calendar with the letter, as its second page"));
    btnCalendar = named(new QPushButton(QStringLiteral("Dosin&g calendar"), group), "btnCalendar");
    btnCalendar->setAccessibleName(QStringLiteral(
        "Dosing calendar: preview, print or save the tablets of each day until the next INR test"));
    btnCVL = named(new QPushButton(OkCaption, group), "btnCVL");
    auto *actions = new QHBoxLayout;
    actions->addWidget(ckbCAInclInst);
    actions->addWidget(ckbCalendar);
    actions->addStretch();
    actions->addWidget(btnCalendar);
    actions->addWidget(btnCVL);
    grid->addLayout(actions, 4, 0, 1, 2);
    grid->setRowStretch(3, 1);

    pnlMC->hide();
    ShowLetterText(false);
    // Needs both btnCalendar and btnCVL, so it comes after they are created.
    SetActionButton(false);
    // Until an option is chosen there is nothing the letter could truthfully say.
    btnCVL->setEnabled(false);

    connect(rbMC, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            MedsChangedChosen();
    });
    connect(rbNoMC, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            NoMedChangeChosen();
    });
    // The three boxes share one handler, which makes them exclude each other while still letting
    // all of them be off, which an exclusive radio group would not allow.
    for (QCheckBox *panelBox : {ckbHold, ckbTake, ckbJustSee})
        connect(panelBox, &QCheckBox::toggled, this,
                [this, panelBox](bool checked) { PanelBoxToggled(panelBox, checked); });
    connect(btnCVL, &QPushButton::clicked, this, &TLetterBoxes::btnCVLClick);
    connect(btnCAClose, &QPushButton::clicked, this, &TLetterBoxes::CloseCompletedVisit);
    // Reports the user's own clicks; SetCalendarWithLetter changes the box through setChecked,
    // which does not emit clicked and so is not reported back.
    connect(ckbCalendar, &QCheckBox::clicked, this, &TLetterBoxes::calendarWithLetterChosen);
    connect(btnCalendar, &QPushButton::clicked, this, &TLetterBoxes::calendarWanted);
    return group;
}

QGroupBox *TLetterBoxes::MakeMissedAppointmentBox() {
    auto *group = box(QStringLiteral("Missed Appointment Letter"), "gbxMA", this);
    auto *grid = new QGridLayout(group);
    dtpMA = datePicker("dtpMA", group);
    dtpMA->setAccessibleName(QStringLiteral("Missed appointment date"));
    auto *missedLabel = label(QStringLiteral("Missed Appointment Date:"), "lblMADate", group);
    missedLabel->setBuddy(dtpMA);
    btnMAClose = closeButton("btnMAClose", QStringLiteral("Close the missed appointment letter"), group);
    grid->addWidget(missedLabel, 0, 0);
    grid->addWidget(dtpMA, 0, 1);
    grid->addWidget(btnMAClose, 0, 3, Qt::AlignRight);
    lblNewApptDate = label(QString(), "lblNewApptDate", group);
    lblNewApptDate->setAccessibleDescription(QStringLiteral("New appointment"));
    grid->addWidget(label(QStringLiteral("New Appointment:"), "lblNewAppt", group), 1, 0);
    grid->addWidget(lblNewApptDate, 1, 1);
    memMA = memo("memMA", group);
    GuardFiledText(memMA);
    memMA->setAccessibleName(QStringLiteral("Instructions for the missed appointment letter"));
    auto *instructionsLabel = label(QStringLiteral("Enter/Edit Instructions:"), "lblMA", group);
    instructionsLabel->setBuddy(memMA);
    grid->addWidget(instructionsLabel, 2, 0, 1, 4);
    grid->addWidget(memMA, 3, 0, 1, 4);
    ckbMAInclInst =
        named(new QCheckBox(QStringLiteral("Include Instructions in Note?"), group), "ckbMAInclInst");
    ckbMAInclInst->setAccessibleName(QStringLiteral("Include the instructions in the note"));
    // Stays disabled until the focus leaves memMA with some text in it while the note editor is
    // empty; see eventFilter.
    ckbMAInclInst->setEnabled(false);
    btnMAPrint = named(new QPushButton(PreviewCaption, group), "btnMAPrint");
    grid->addWidget(ckbMAInclInst, 4, 0, 1, 2);
    grid->addWidget(btnMAPrint, 4, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    memMA->installEventFilter(this);
    connect(btnMAPrint, &QPushButton::clicked, this, &TLetterBoxes::PrintMissedAppointment);
    connect(btnMAClose, &QPushButton::clicked, this, [this] { CloseLetter(btnMA); });
    return group;
}

// Kept for the next time the missed appointment letter is opened; a letter already open does not
// change.
void TLetterBoxes::ShowStoredNextDraw(std::optional<QDate> date) {
    FStoredNextDraw = date;
}

// The order matters: choosing rbMC disables the OK button, ticking ckbHold enables it again and
// clears the other options, and the days are filled in last. The letter itself is not composed
// until the button is clicked.
void TLetterBoxes::ShowHoldDays(int days) {
    rbMC->setChecked(true);
    ckbHold->setChecked(true);
    edtHold->setText(QString::number(days));
}

// Only remembers the state. The "include in note" boxes take it into account the next time they
// are offered.
void TLetterBoxes::SetNoteEditorEmpty(bool empty) {
    FNoteEditorEmpty = empty;
}

// Returns false, with the focus on the next-draw date, when ReturnDateRefusal objects to that date
// as seen from today; callers then leave their fields alone. Otherwise the other letter and the
// buttons are hidden, so one box shows at a time.
bool TLetterBoxes::OpenLetter(QGroupBox *letter) {
    if (const auto refusal = ReturnDateRefusal(dtpNextDraw->date(), Clock::today())) {
        ShowWarning(*refusal);
        dtpNextDraw->setFocus();
        return false;
    }
    (letter == gbxCA ? gbxMA : gbxCA)->hide();
    letter->show();
    pnlLetters->hide();
    return true;
}

// Hides the boxes but resets nothing, so a printed letter keeps its text and options when it is
// opened again. CloseCompletedVisit does the resetting before it calls this.
void TLetterBoxes::CloseLetter(QPushButton *returnTo) {
    gbxCA->hide();
    gbxMA->hide();
    pnlLetters->show();
    returnTo->setFocus();
}

// Shows the three options and waits: the button stays disabled until PanelBoxToggled sees one of
// them ticked.
void TLetterBoxes::MedsChangedChosen() {
    ShowLetterText(false);
    pnlMC->show();
    SetActionButton(false);
    btnCVL->setEnabled(false);
    ckbCAInclInst->setEnabled(false);
}

// This letter has fixed sentences, so the composing step is skipped and the button goes straight
// to preview.
void TLetterBoxes::NoMedChangeChosen() {
    memCL->clear();
    pnlMC->hide();
    FSentences = NoMedChangeSentences();
    FComposedChoice = {};
    memCL->setPlainText(FSentences.dosingSentence);
    ShowLetterText(true);
    SetActionButton(true);
    btnCVL->setEnabled(true);
    OfferIncludeInNote(ckbCAInclInst);
}

// Example: with "Hold" ticked and 3 in its field, ticking "Take" unticks "Hold", whose own call
// disables the button; back in the call for "Take", the 3 is cleared and the button enabled again.
// Setting the button before the loop would leave it disabled.
void TLetterBoxes::PanelBoxToggled(QCheckBox *panelBox, bool checked) {
    if (checked) {
        // The others' own handlers run as they are unchecked; this one's settings come after.
        for (QCheckBox *other : {ckbHold, ckbTake, ckbJustSee})
            if (other != panelBox)
                other->setChecked(false);
        if (panelBox != ckbHold)
            edtHold->clear();
        if (panelBox != ckbTake)
            edtTake->clear();
        // A new option makes earlier composed text out of date, so the button goes back to
        // composing and the text is emptied.
        SetActionButton(false);
        btnCVL->setEnabled(true);
        memCL->clear();
        OfferIncludeInNote(ckbCAInclInst);
        return;
    }
    btnCVL->setEnabled(false);
    // Without its option the composed letter cannot go out, nor a calendar of its first days.
    btnCalendar->setEnabled(false);
    if (panelBox == ckbJustSee)
        OfferIncludeInNote(ckbCAInclInst);
    else
        ckbCAInclInst->setEnabled(false);
}

// The first click composes the text and switches the button; the next one prints what the user has
// made of it.
void TLetterBoxes::btnCVLClick() {
    if (FPreviewReady)
        PrintCompletedVisit();
    else
        ComposeSentence();
}

// Gathers the ticked option and the typed numbers, and leaves judging them to
// ComposeLetterInstructions. If nothing is composed, the button stays on its first step and the
// user can correct the entry.
void TLetterBoxes::ComposeSentence() {
    TLetterInstructionChoice choice;
    if (ckbHold->isChecked())
        choice.instruction = TLetterInstruction::HoldDose;
    else if (ckbTake->isChecked())
        choice.instruction = TLetterInstruction::TakeTablets;
    else if (ckbJustSee->isChecked())
        choice.instruction = TLetterInstruction::JustSeeWeekly;
    choice.holdDays = edtHold->text();
    choice.tablets = edtTake->text();
    // The strength is asked for at the moment of composing; with no callback set it is empty.
    choice.tabletStrength = CurrentTabletStrength ? CurrentTabletStrength() : QString();
    choice.today = Clock::today();
    // A warning and a refusal are separate results: a warning can be shown and the letter still
    // composed.
    const TComposedInstructions composed = ComposeLetterInstructions(choice);
    if (composed.warning)
        ShowWarning(*composed.warning);
    if (!composed.composed)
        return;
    FSentences = composed.sentences;
    // Kept with the sentences so that it describes the same letter; SetActionButton(false) drops
    // it.
    FComposedChoice = choice;
    memCL->setPlainText(WithoutCarriageReturns(FSentences.dosingSentence));
    ShowLetterText(true);
    SetActionButton(true);
}

// Prints the text as edited in the box, with the closing sentence passed beside it. When no
// callback is set or it returns false, the letter stays open.
void TLetterBoxes::PrintCompletedVisit() {
    if (PrintCompletedVisitLetter &&
        PrintCompletedVisitLetter(WithLineBreaks(memCL->toPlainText()), FSentences.closingSentence))
        CloseLetter(btnCV);
}

// Resets according to the chosen option. "Meds Changed" stays selected with its three boxes and
// both numbers cleared, and unticking a box disables the button through PanelBoxToggled. "No Med
// Change" is unselected altogether, so that choosing it again emits toggled and composes its text
// anew.
void TLetterBoxes::CloseCompletedVisit() {
    if (rbMC->isChecked()) {
        for (QCheckBox *panelBox : {ckbHold, ckbTake, ckbJustSee})
            panelBox->setChecked(false);
        edtHold->clear();
        edtTake->clear();
        FSentences = {};
        ShowLetterText(false);
        SetActionButton(false);
    } else if (rbNoMC->isChecked()) {
        memCL->clear();
        // A radio button of a group cannot be unchecked while it is exclusive.
        rbNoMC->setAutoExclusive(false);
        rbNoMC->setChecked(false);
        rbNoMC->setAutoExclusive(true);
        pnlMC->hide();
        ShowLetterText(false);
        FSentences = {};
        SetActionButton(false);
        // With the option unselected the letter has nothing to say until one is chosen again.
        btnCVL->setEnabled(false);
    }
    if (FNoteEditorEmpty)
        ckbCAInclInst->setEnabled(true);
    CloseLetter(btnCV);
}

// The missed date and the instructions go to the callback; as with the visit letter, the box
// closes just when it returns true.
void TLetterBoxes::PrintMissedAppointment() {
    if (PrintMissedAppointmentLetter &&
        PrintMissedAppointmentLetter(dtpMA->date(), WithLineBreaks(memMA->toPlainText())))
        CloseLetter(btnMA);
}

// Sets the step of btnCVL, its caption and the calendar button together, so that they agree. It
// does not enable btnCVL; callers decide that.
void TLetterBoxes::SetActionButton(bool preview) {
    FPreviewReady = preview;
    // The calendar shows the letter's first days, so it is offered once the letter says what they are.
    if (!preview)
        FComposedChoice = {};
    btnCalendar->setEnabled(preview);
    // A copy, because remove() below changes it in place; the button must get its caption first,
    // while the "&" that marks the shortcut is still there.
    QString caption = preview ? PreviewCaption : OkCaption;
    btnCVL->setText(caption);
    // The given widths, unless a larger font needs more for the caption.
    const int captionWidth = btnCVL->fontMetrics().horizontalAdvance(caption.remove(u'&')) + 16;
    // A preview caption 80 pixels wide gives max(90, 96) = 96; an OK caption of 20 gives max(75,
    // 36) = 75.
    btnCVL->setFixedWidth(std::max(preview ? 90 : 75, captionWidth));
}

void TLetterBoxes::ShowLetterText(bool shown) {
    lblCL->setVisible(shown);
    memCL->setVisible(shown);
}

// The letter's text can be added to the note just while the note editor is empty; otherwise the
// box is disabled but keeps its tick.
void TLetterBoxes::OfferIncludeInNote(QCheckBox *include) {
    include->setEnabled(FNoteEditorEmpty);
}

// Watches memMA for two things: Enter, which may bring a warning about the number of lines, and
// the focus leaving, which may offer the instructions for the note. Neither event is swallowed
// here, so after a warning the new line can still be typed.
bool TLetterBoxes::eventFilter(QObject *watched, QEvent *event) {
    if (watched == memMA) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // The filter runs before the text box handles the key, so blockCount is the number of
            // lines before the new one: 1 when Enter is pressed in a single line of text.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                if (const auto warning = InstructionLineLimitWarning(memMA->document()->blockCount()))
                    ShowWarning(*warning);
        } else if (event->type() == QEvent::FocusOut && !memMA->toPlainText().isEmpty() && FNoteEditorEmpty) {
            ckbMAInclInst->setEnabled(true);
            // Taking the focus while it is still leaving would fight the control it goes to.
            QMetaObject::invokeMethod(ckbMAInclInst, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TLetterBoxes::VisitInstructionsInNote() const {
    return ckbCAInclInst->isChecked();
}

bool TLetterBoxes::MissedInstructionsInNote() const {
    return ckbMAInclInst->isChecked();
}

// Affects the opening button; a missed appointment letter that is already open stays open.
void TLetterBoxes::AllowMissedAppointmentLetter(bool allowed) {
    btnMA->setEnabled(allowed);
}

bool TLetterBoxes::CalendarWithLetter() const {
    return ckbCalendar->isChecked();
}

// Sets the tick without reporting it as a choice, since the connection listens to clicked.
void TLetterBoxes::SetCalendarWithLetter(bool chosen) {
    ckbCalendar->setChecked(chosen);
}
