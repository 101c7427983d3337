/*
 * Builds the page that closes a visit and keeps its controls consistent with the clinic's
 * parameters, a discharge and an open note editor. The page files nothing itself: buttons emit
 * signals, and the owner reads the answers through the getters. FStoredNextDraw, set by
 * ShowNextDraw, is the date the picker falls back to when a date is refused or a discharge is
 * taken back, so ShowNextDraw has to run before either can restore the booked draw. FDischarged
 * links ShowDischarged to HideNoteEditor, which must not bring the draw box back for a discharged
 * patient.
 */
#include "ExitPage.h"

#include "LetterBoxes.h"
#include "NoteEditorGroup.h"
#include "PageControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TExitPage::TExitPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsExit"));
    // Column 0 holds the draw box, the no-draw days, the labs and the notes in rows 0 to 3, with
    // the encounter data beside them in column 1. The letters in row 4 and the closing buttons in
    // row 5 span both columns. ShowNoteEditor relies on these positions.
    auto *grid = new QGridLayout(this);

    gbxReturn = box(QStringLiteral("Return for INR Draw"), "gbxReturn", this);
    auto *ret = new QVBoxLayout(gbxReturn);
    dtpNextDraw = datePicker("dtpNextDraw", gbxReturn);
    dtpNextTime = named(new QTimeEdit(gbxReturn), "dtpNextTime");
    dtpNextTime->setDisplayFormat(QStringLiteral("HH:mm "));
    dtpNextDraw->setAccessibleName(QStringLiteral("Next INR draw date"));
    dtpNextTime->setAccessibleName(QStringLiteral("Next INR draw time"));
    // Lets eventFilter see the picker lose the focus, which is when the chosen date is checked.
    dtpNextDraw->installEventFilter(this);
    // While the user types, each keystroke's half-made time is no answer: the time is judged when
    // the box is left.
    connect(dtpNextTime, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (!dtpNextTime->hasFocus())
            dtpNextTimeChange(time);
    });
    // The box also finishes editing as the window goes away, with nothing left to tell.
    connect(dtpNextTime, &QTimeEdit::editingFinished, this, [this] {
        if (dtpNextTime->isVisible())
            dtpNextTimeChange(dtpNextTime->time());
    });
    btn14 = named(new QPushButton(QStringLiteral("+ &14 days"), gbxReturn), "btn14");
    btn28 = named(new QPushButton(QStringLiteral("+ &28 days"), gbxReturn), "btn28");
    btn14->setAccessibleName(QStringLiteral("Next draw 14 days after the last INR"));
    btn28->setAccessibleName(QStringLiteral("Next draw 28 days after the last INR"));
    // The click changes no date here. The receiver works the date out and hands it back through
    // ShowDrawDateAfterInterval.
    connect(btn14, &QPushButton::clicked, this, [this] { emit drawIntervalChosen(14); });
    connect(btn28, &QPushButton::clicked, this, [this] { emit drawIntervalChosen(28); });
    ckbCallback = named(new QCheckBox(QStringLiteral("next day callback"), gbxReturn), "ckbCallback");
    ckbCallback->setToolTip(
        QStringLiteral("Patient will be on the team list for the day following the draw date."));
    auto *date = new QHBoxLayout;
    date->addWidget(dtpNextDraw);
    date->addWidget(dtpNextTime);
    auto *intervals = new QHBoxLayout;
    intervals->addWidget(btn14);
    intervals->addWidget(btn28);
    ret->addLayout(date);
    ret->addLayout(intervals);
    ret->addWidget(ckbCallback);
    ret->addStretch();
    // The same width as the notes panel below it. ShowClinicParameters sets this number again when
    // no times are booked, so the two must be changed together.
    gbxReturn->setFixedWidth(220);
    grid->addWidget(gbxReturn, 0, 0);
    pnlNoDrawDays = box(QStringLiteral("Do NOT draw on:"), "pnlNoDrawDays", this);
    auto *noDraw = new QHBoxLayout(pnlNoDrawDays);
    lblNoDrawDays = label(QString(), "lblNoDrawDays", pnlNoDrawDays);
    // The bold is set on a copy of the label's font, since font() gives read-only access.
    QFont bold = lblNoDrawDays->font();
    bold.setBold(true);
    lblNoDrawDays->setFont(bold);
    noDraw->addWidget(lblNoDrawDays);
    pnlNoDrawDays->hide();
    grid->addWidget(pnlNoDrawDays, 1, 0, Qt::AlignTop);

    pnlLabs = named(new QWidget(this), "pnlLabs");
    auto *labs = new QVBoxLayout(pnlLabs);
    labs->setContentsMargins(0, 0, 0, 0);
    ckbINROrder = named(new QCheckBox(QStringLiteral("Order Local &INR draw"), pnlLabs), "ckbINROrder");
    ckbCBC = named(new QCheckBox(QStringLiteral("Order Local C&BC"), pnlLabs), "ckbCBC");
    labs->addWidget(ckbINROrder);
    labs->addWidget(ckbCBC);
    grid->addWidget(pnlLabs, 2, 0);

    pnlNotes = box(QStringLiteral("Progress Note"), "pnlNotes", this);
    auto *notes = new QVBoxLayout(pnlNotes);
    btnIntakeNote = named(new QPushButton(QStringLiteral("Inta&ke Note"), pnlNotes), "btnIntakeNote");
    btnInterimNote = named(new QPushButton(QStringLiteral("Inte&rim Note"), pnlNotes), "btnInterimNote");
    btnIntakeNote->setAccessibleDescription(QStringLiteral("Write the anticoagulation clinic start note"));
    btnInterimNote->setAccessibleDescription(QStringLiteral("Write the interim progress note of this visit"));
    btnDCstart = named(new QPushButton(QStringLiteral("D&/C Note"), pnlNotes), "btnDCstart");
    btnDCstart->setAccessibleDescription(
        QStringLiteral("Write the note discharging the patient from the clinic"));
    notes->addWidget(btnIntakeNote);
    notes->addWidget(btnInterimNote);
    notes->addWidget(btnDCstart);
    pnlNotes->setFixedWidth(220);
    grid->addWidget(pnlNotes, 3, 0, Qt::AlignTop);

    gbxGVX = box(QStringLiteral("GVX Data"), "gbxGVX", this);
    auto *gvx = new QVBoxLayout(gbxGVX);
    ckbNoGVX = named(new QCheckBox(QStringLiteral("Do not file data for this visit"), gbxGVX), "ckbNoGVX");
    FDiagnosisCaption = QStringLiteral("Primary ICD-9:");
    // All the visit type buttons get the same parent, which makes them exclude one another:
    // ticking "letter sent" clears "simple", although they stand under different headings.
    auto visitType = [this](const char *caption, const char *name) {
        return named(new QRadioButton(QString::fromLatin1(caption), gbxGVX), name);
    };
    rbPhoneSimple = visitType("&simple", "rbPhoneSimple");
    rbPhoneComplex = visitType("co&mplex", "rbPhoneComplex");
    rbInitialOffice = visitType("i&nitial office", "rbInitialOffice");
    rbSubsequentOffice = visitType("subse&quent office", "rbSubsequentOffice");
    rbOrientationClass = visitType("&orientation class", "rbOrientationClass");
    rbLetterSent = visitType("&letter sent", "rbLetterSent");
    rbPhoneSimple->setAccessibleName(QStringLiteral("simple telephone visit"));
    rbPhoneComplex->setAccessibleName(QStringLiteral("complex telephone visit"));
    gvx->addWidget(ckbNoGVX);
    gvx->addWidget(label(QStringLiteral("Telephone:"), "lblGVXPhone", gbxGVX));
    gvx->addWidget(rbPhoneSimple);
    gvx->addWidget(rbPhoneComplex);
    gvx->addWidget(label(QStringLiteral("Visit:"), "lblGVXVisit", gbxGVX));
    for (QRadioButton *button : {rbInitialOffice, rbSubsequentOffice, rbOrientationClass, rbLetterSent})
        gvx->addWidget(button);
    lblGVXDiag = label(DiagnosisText(FDiagnosisCaption, FDiagnosisCode), "lblGVXDiag", gbxGVX);
    gvx->addWidget(lblGVXDiag);
    gvx->addStretch();
    grid->addWidget(gbxGVX, 0, 1, 4, 1);
    // Made after the visit type, so that Tab reaches the letters under it after it.
    Letters = new TLetterBoxes(dtpNextDraw, this);
    grid->addWidget(Letters, 4, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    btnTempSave = named(new QPushButton(QStringLiteral("&Temp Save"), this), "btnTempSave");
    btnComplete = named(new QPushButton(QStringLiteral("&Complete visit"), this), "btnComplete");
    buttons->addStretch();
    buttons->addWidget(btnTempSave);
    buttons->addWidget(btnComplete);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Spare height goes to row 3 and spare width to column 1. The notes panel is aligned to the
    // top of its row, so it keeps its own height there.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    gbxDC = new TNoteEditorGroup(this);
    // Spans all six rows and both columns, over the other controls. ShowNoteEditor places it anew
    // each time it opens.
    grid->addWidget(gbxDC, 0, 0, 6, 2);
    // A letter's instructions are offered for a note not yet written, never pasted into one.
    connect(gbxDC->memDCnote, &QPlainTextEdit::textChanged, this,
            [this] { Letters->SetNoteEditorEmpty(gbxDC->memDCnote->toPlainText().isEmpty()); });
    connect(btnComplete, &QPushButton::clicked, this, &TExitPage::completeClicked);
    connect(btnTempSave, &QPushButton::clicked, this, &TExitPage::tempSaveClicked);
    connect(btnIntakeNote, &QPushButton::clicked, this, [this] { emit noteWanted(ENoteKind::Intake); });
    connect(btnInterimNote, &QPushButton::clicked, this, [this] { emit noteWanted(ENoteKind::Interim); });
    connect(btnDCstart, &QPushButton::clicked, this, [this] { emit noteWanted(ENoteKind::Discharge); });
}

// The child widgets are deleted by the QWidget base destructor, when this class's own members are
// already gone. The time picker's lambdas use those members, so they are cut off here.
TExitPage::~TExitPage() {
    // Its controls outlive it for a moment and lose the focus as they go.
    disconnect(dtpNextTime, nullptr, this, nullptr);
}

void TExitPage::ShowClinicParameters(const TClinicParameters &parameters, bool useAppointmentTime) {
    gbxGVX->setEnabled(parameters.FileEncounterData);
    // The tick follows the clinic's setting at each call and replaces what the user had chosen: a
    // clinic that files no encounter data gets "Do not file" ticked in a disabled box.
    ckbNoGVX->setChecked(!parameters.FileEncounterData);
    if (parameters.InrOrderItem.isEmpty())
        ckbINROrder->setChecked(false);
    // The tick is cleared as well as the box disabled, because InrOrderWanted reads the tick
    // alone. A clinic with an order item keeps the tick as it was.
    ckbINROrder->setEnabled(!parameters.InrOrderItem.isEmpty());
    ckbCBC->setEnabled(!parameters.CbcOrderItem.isEmpty());

    // Hiding the picker is also what makes AppointmentTime answer that there is no time.
    dtpNextTime->setVisible(useAppointmentTime);
    dtpNextTime->setEnabled(useAppointmentTime);
    // Date and time stand side by side, so the box grows with them: size hints of 120 and 80 give
    // 120 + 80 + 40 = 240.
    if (useAppointmentTime)
        gbxReturn->setFixedWidth(dtpNextDraw->sizeHint().width() + dtpNextTime->sizeHint().width() + 40);
    else
        gbxReturn->setFixedWidth(220);
    FDiagnosisCaption = DiagnosisCaption(parameters);
    lblGVXDiag->setText(DiagnosisText(FDiagnosisCaption, FDiagnosisCode));
}

void TExitPage::ShowDiagnosisCode(const QString &code) {
    // Caption and code are both kept, so this method and ShowClinicParameters can come in either
    // order and each redraws the whole label.
    FDiagnosisCode = code;
    lblGVXDiag->setText(DiagnosisText(FDiagnosisCaption, FDiagnosisCode));
}

void TExitPage::ShowNextDraw(const TProfileRecord &profile, bool useAppointmentTime) {
    ckbCallback->setChecked(profile.NextDayCallback());
    const auto date = profile.NextDrawDate();
    // Stored even when there is no date, so that an earlier patient record's draw cannot linger as
    // the fallback.
    FStoredNextDraw = date;
    if (!date)
        return;
    dtpNextDraw->setDate(*date);
    // Setting the time fires timeChanged. Unless the picker has the focus, the stored time is
    // judged by dtpNextTimeChange like a typed one, and a refused time is put back to
    // FAcceptedTime.
    const QTime time = profile.NextDrawTime();
    // Midnight is what a draw booked without a time comes back as.
    if (useAppointmentTime && time.isValid() && time != QTime(0, 0))
        dtpNextTime->setTime(time);
}

void TExitPage::AllowMissedAppointment(bool drawBooked) {
    Letters->AllowMissedAppointmentLetter(drawBooked);
}

void TExitPage::EnterNewPatientMode(QDate entryDate) {
    gbxReturn->setTitle(requiredCaption(gbxReturn->title()));
    markRequired(gbxReturn);
    // The entry date is not put in FStoredNextDraw. If a date is refused later, the picker goes to
    // the stored draw or today, not back to this date.
    dtpNextDraw->setDate(entryDate);
}

TVisitType TExitPage::VisitType() const {
    // At most one button can be ticked, so the order of the rows does not matter. A new visit type
    // needs a row here too, or its button would read as None.
    const std::pair<QRadioButton *, TVisitType> types[] = {
        {rbPhoneSimple, TVisitType::PhoneSimple},
        {rbPhoneComplex, TVisitType::PhoneComplex},
        {rbInitialOffice, TVisitType::InitialOffice},
        {rbSubsequentOffice, TVisitType::SubsequentOffice},
        {rbOrientationClass, TVisitType::OrientationClass},
        {rbLetterSent, TVisitType::LetterSent},
    };
    for (const auto &[button, type] : types)
        if (button->isChecked())
            return type;
    return TVisitType::None;
}

QDate TExitPage::NextDraw() const {
    return dtpNextDraw->date();
}

// Setting the date asks no questions by itself. They come when the picker is left, if the date
// then differs from the one last asked about.
void TExitPage::SetNextDraw(QDate date) {
    dtpNextDraw->setDate(date);
}

void TExitPage::FocusNextDraw() {
    dtpNextDraw->setFocus();
}

QTime TExitPage::PickedTime() const {
    return dtpNextTime->time();
}

bool TExitPage::NextDayCallback() const {
    return ckbCallback->isChecked();
}

bool TExitPage::NoEncounterData() const {
    return ckbNoGVX->isChecked();
}

void TExitPage::SetNoEncounterData(bool noData) {
    ckbNoGVX->setChecked(noData);
}

void TExitPage::AllowEncounterData(bool allowed) {
    // Disabling the box keeps its ticks, so VisitType and NoEncounterData go on answering from
    // them.
    gbxGVX->setEnabled(allowed);
}

void TExitPage::AllowTempSave(bool allowed) {
    btnTempSave->setEnabled(allowed);
}

void TExitPage::FocusVisitType() {
    rbPhoneSimple->setFocus();
}

bool TExitPage::InrOrderWanted() const {
    return ckbINROrder->isChecked();
}

void TExitPage::SetInrOrderWanted(bool wanted) {
    ckbINROrder->setChecked(wanted);
}

bool TExitPage::CbcOrderWanted() const {
    return ckbCBC->isChecked();
}

// Disables the buttons without hiding them, so HideNoteEditor can show them again and they stay
// disabled. AllowTempSave(true) after this would enable the temporary save again.
void TExitPage::CloseVisitButtons() {
    btnComplete->setEnabled(false);
    btnTempSave->setEnabled(false);
}

void TExitPage::FocusComplete() {
    btnComplete->setFocus();
}

QWidget *TExitPage::NoteButton(ENoteKind kind) const {
    switch (kind) {
    case ENoteKind::Intake:
        return btnIntakeNote;
    case ENoteKind::Interim:
        return btnInterimNote;
    case ENoteKind::Discharge:
        // Discharge leaves the switch so that the last return also serves any value outside the
        // listed kinds.
        break;
    }
    return btnDCstart;
}

std::optional<QTime> TExitPage::AppointmentTime() const {
    // isHidden() is true only when the picker itself was hidden. isVisible() would also be false
    // while another tab is in front or the box around it is hidden, and a booked time would be
    // lost.
    if (dtpNextTime->isHidden())
        return std::nullopt;
    return dtpNextTime->time();
}

// ShowNoteEditor and HideNoteEditor both walk this list, so whatever the one hides the other deals
// with again.
QList<QWidget *> TExitPage::VisitControls() const {
    return {gbxReturn, pnlLabs, gbxGVX, btnTempSave, btnComplete};
}

void TExitPage::ShowNoteEditor(bool hideVisitControls) {
    pnlNotes->hide();
    Letters->hide();
    // A note fills the page; the discharge reasons take the place of the letters and notes and
    // leave the visit's draw, labs and encounter data in view.
    auto *grid = static_cast<QGridLayout *>(layout());
    // Taken out of its old cells first, since the editor may have been placed for the other
    // layout. removeWidget neither hides nor deletes it. The cast above holds because the
    // constructor gives the page a QGridLayout.
    grid->removeWidget(gbxDC);
    if (hideVisitControls) {
        for (QWidget *control : VisitControls())
            control->hide();
        grid->addWidget(gbxDC, 0, 0, 6, 2);
    } else {
        // Rows 3 and 4 of column 0 are those of the notes panel and the letters, both hidden just
        // above.
        grid->addWidget(gbxDC, 3, 0, 2, 1);
    }
    gbxDC->show();
}

void TExitPage::HideNoteEditor() {
    gbxDC->hide();
    pnlNotes->show();
    Letters->show();
    // Everything is shown again except the draw box of a discharged patient: for gbxReturn with
    // FDischarged set, both halves of the condition are false, while for any other control the
    // first half is true.
    for (QWidget *control : VisitControls())
        control->setVisible(control != gbxReturn || !FDischarged);
}

// Disabled rather than hidden, so the buttons stay disabled when HideNoteEditor shows their panel
// again.
void TExitPage::DisableNoteButtons() {
    btnIntakeNote->setEnabled(false);
    btnInterimNote->setEnabled(false);
    btnDCstart->setEnabled(false);
}

void TExitPage::ShowDischarged(bool discharged, const TClinicParameters &parameters, QDate today) {
    // Remembered for HideNoteEditor, which may run long after this call.
    FDischarged = discharged;
    dtpNextDraw->setVisible(!discharged);
    gbxReturn->setVisible(!discharged);
    if (discharged) {
        // Both steps are needed: the getters for the orders read the tick whether or not the box
        // is enabled, so a ticked but disabled box would still ask for an order.
        for (QCheckBox *order : {ckbINROrder, ckbCBC}) {
            order->setChecked(false);
            order->setEnabled(false);
        }
        return;
    }
    // The ticks from before the discharge are not remembered. The INR order comes back ticked
    // where the clinic has an item for it, and the CBC order comes back unticked.
    const bool inr = !parameters.InrOrderItem.isEmpty();
    ckbINROrder->setEnabled(inr);
    ckbINROrder->setChecked(inr);
    ckbCBC->setEnabled(!parameters.CbcOrderItem.isEmpty());
    ckbCBC->setChecked(false);
    // A draw stored for 12 May returns as 12 May; with none stored the picker shows today. A date
    // picked during this visit but not stored is not brought back.
    dtpNextDraw->setDate(FStoredNextDraw ? *FStoredNextDraw : today);
}

void TExitPage::ShowNoDrawDays(const QString &days) {
    lblNoDrawDays->setText(days);
    // The panel's visibility also acts as a switch: CheckDrawDate skips the no-draw days while the
    // panel is hidden.
    pnlNoDrawDays->setVisible(!days.isEmpty());
}
