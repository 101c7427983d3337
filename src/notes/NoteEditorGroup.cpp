/*
 * Runs the note box: the discharge reasons, the text editor, the signature field and two buttons.
 * The button captions are the state, since a click is decided by comparing the caption's text.
 * ShowForSubmitting opens directly on the editor, while ShowDischargePanel opens on the reasons,
 * from which GenerateDischargeText moves on to the editor. Filing, cancelling and closing are not
 * done here but requested through signals. Reset unticks, empties and hides everything between
 * notes.
 */
#include "NoteEditorGroup.h"

#include "DischargePanel.h"
#include "FiledTextGuard.h"
#include "MessageBox.h"
#include "NoteEditorRules.h"
#include "ScreenReader.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString submitCaption = QStringLiteral("&Submit Note");
const QString cancelCaption = QStringLiteral("&Cancel");
const QString signCaption = QStringLiteral("&Sign Note");
constexpr int noteHeight = 290;

// Measured, since font files do not always say whether they are fixed-pitch.
bool fixedPitch(const QFont &font) {
    // In a proportional font the "i" is narrower than the "W"; equal widths mean that columns line
    // up.
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'W');
}

// Courier New where the workstation has it; otherwise whatever fixed-pitch face it offers, since
// the columns of the dosing table only line up in one.
QFont noteFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    if (!fixedPitch(font)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
    }
    return font;
}

} // namespace

TNoteEditorGroup::TNoteEditorGroup(QWidget *parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("gbxDC"));
    pnlDCTop = new TDischargePanel(this);
    btnDCGClose = new QPushButton(QStringLiteral("X"), this);
    btnDCGClose->setObjectName(QStringLiteral("btnDCGClose"));
    btnDCGClose->setAccessibleName(QStringLiteral("Close the discharge note"));
    btnDCGClose->setFixedWidth(28);

    pnlNote = new QWidget(this);
    pnlNote->setObjectName(QStringLiteral("pnlNote"));
    lblNBox = new QLabel(pnlNote);
    lblNBox->setObjectName(QStringLiteral("lblNBox"));
    lblEditHere = new QLabel(QStringLiteral("Edit Progress Note here"), pnlNote);
    lblEditHere->setObjectName(QStringLiteral("lblEditHere"));
    memDCnote = new QPlainTextEdit(pnlNote);
    memDCnote->setObjectName(QStringLiteral("memDCnote"));
    GuardFiledText(memDCnote);
    memDCnote->setAccessibleName(QStringLiteral("Progress note text"));
    memDCnote->setFont(noteFont());
    memDCnote->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDCnote->setTabChangesFocus(true);
    memDCnote->setFixedHeight(noteHeight);
    lblEditHere->setBuddy(memDCnote);
    auto *note = new QGridLayout(pnlNote);
    note->setContentsMargins(0, 0, 0, 0);
    note->addWidget(lblNBox, 0, 0);
    note->addWidget(lblEditHere, 0, 1, Qt::AlignRight);
    note->addWidget(memDCnote, 1, 0, 1, 2);

    lblSigDC = new QLabel(QStringLiteral("Sign:"), this);
    lblSigDC->setObjectName(QStringLiteral("lblSigDC"));
    edtSigDC = new QLineEdit(this);
    edtSigDC->setObjectName(QStringLiteral("edtSigDC"));
    edtSigDC->setEchoMode(QLineEdit::Password);
    edtSigDC->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // asterisks
    edtSigDC->setAccessibleName(QStringLiteral("Electronic signature code"));
    lblSigDC->setBuddy(edtSigDC);
    btnDC = new QPushButton(this);
    btnDC->setObjectName(QStringLiteral("btnDC"));
    btnDCsign = new QPushButton(this);
    btnDCsign->setObjectName(QStringLiteral("btnDCsign"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(pnlDCTop, 0, 0);
    grid->addWidget(btnDCGClose, 0, 1, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(pnlNote, 1, 0, 1, 2);
    // The signature row stands 17 pixels below the editor.
    grid->setRowMinimumHeight(2, 17);
    auto *signature = new QHBoxLayout;
    signature->addWidget(lblSigDC);
    signature->addWidget(edtSigDC);
    signature->addStretch();
    signature->addWidget(btnDC);
    signature->addWidget(btnDCsign);
    grid->addLayout(signature, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);

    connect(btnDCsign, &QPushButton::clicked, this, &TNoteEditorGroup::btnDCsignClick);
    connect(btnDC, &QPushButton::clicked, this, &TNoteEditorGroup::btnDCClick);
    connect(btnDCGClose, &QPushButton::clicked, this, &TNoteEditorGroup::closeRequested);
    connect(edtSigDC, &QLineEdit::returnPressed, this, [this] {
        // Enter is the sign button's shortcut, never a way round its rules (a discharge for
        // "other" needs its reason written first).
        if (!btnDCsign->isEnabled())
            return;
        // The caption changes before the signal goes out, so Submitting() already answers true for
        // a slot that runs directly, even when Enter was pressed under another caption.
        SetSubmitCaption();
        SetViewEditCaption();
        emit submitRequested();
        // A submission stopped short (a wrong code, a "No") leaves the note open: it must still be
        // discardable, and "&View/Edit" would put a discharge reason in a second time.
        if (!isHidden() && !pnlNote->isHidden())
            SetCancelCaption();
    });
    connect(memDCnote, &QPlainTextEdit::textChanged, this, &TNoteEditorGroup::NoteTextChanged);
    connect(pnlDCTop, &TDischargePanel::signingAllowed, btnDCsign, &QPushButton::setEnabled);
    // Hides the editor only; its text stays until Reset, ClearNote or a new ShowNote replaces it.
    connect(pnlDCTop, &TDischargePanel::discontinuationWithdrawn, pnlNote, &QWidget::hide);
    // Comes last because it works on the finished widgets. It also gives the two buttons, created
    // without text, their first captions.
    Reset();
}

// Opens a note that needs no reasons. The text is not set here but through ShowNote.
void TNoteEditorGroup::ShowForSubmitting(const QString &caption, const QString &heading) {
    pnlDCTop->hide();
    btnDCGClose->hide();
    // A discharge note shown earlier has left the editor at half height and wrapping, so both are
    // put back.
    memDCnote->setFixedHeight(noteHeight);
    memDCnote->setLineWrapMode(QPlainTextEdit::NoWrap);
    pnlNote->show();
    setTitle(caption);
    lblNBox->setText(heading);
    SetCancelCaption();
    // Enabled whatever the text is; from here on each change of the text decides again through
    // NoteTextChanged.
    btnDCsign->setEnabled(true);
    SetSubmitCaption();
    lblSigDC->show();
    edtSigDC->show();
    show();
}

void TNoteEditorGroup::ShowDischargePanel(const QString &ClinicName, QDate today) {
    // Kept for GenerateDischargeText, which runs later from a button click and needs the name for
    // the text.
    FClinicName = ClinicName;
    // Switched off before Open, whose unticking can only send false, so the button stays off until
    // a reason allows signing.
    btnDCsign->setEnabled(false);
    pnlDCTop->Open(today);
    pnlDCTop->show();
    btnDCGClose->show();
    setTitle(NoteGroupCaption(ENoteKind::Discharge, ClinicName));
    pnlNote->hide();
    lblSigDC->hide();
    edtSigDC->hide();
    SetViewEditCaption();
    show();
    pnlDCTop->ckbPMove->setFocus();
}

// Returns true when the reason's text has gone into the editor. Without a text the panel stays as
// it is, with a message and the focus on the destination where the result asks for them. A message
// can also accompany a text that was built; it is then shown before the editor opens.
bool TNoteEditorGroup::GenerateDischargeText() {
    lblSigDC->hide();
    edtSigDC->hide();
    const TDischargeText built = DischargeReasonText(pnlDCTop->Inputs(FClinicName));
    if (!built.text) {
        if (built.message)
            ShowMessageBox(built.message->text, built.message->caption, MessageFlags::IconWarning);
        if (built.focusDestination)
            pnlDCTop->edtPMove->setFocus();
        // With no reason ticked at all, both buttons go back to the captions they start with, so
        // the user can choose and try again.
        if (pnlDCTop->Reason() == EDischargeReason::None) {
            SetViewEditCaption();
            SetSignCaption();
        }
        return false;
    }
    // Stored before the editor is filled, because setPlainText runs NoteTextChanged, which passes
    // this text to the signing rule for comparison.
    FDischargeText = *built.text;
    if (built.message)
        ShowMessageBox(built.message->text, built.message->caption, MessageFlags::IconWarning);

    lblNBox->setText(NoteHeading(ENoteKind::Discharge));
    // The discharge note is short prose without columns: it wraps, in the reasons' room.
    memDCnote->setFixedHeight(noteHeight / 2);
    memDCnote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Must be shown before the text goes in: NoteTextChanged ignores changes while the editor is
    // hidden, and "other" would then stay signable without a written reason.
    pnlNote->show();
    pnlDCTop->hide();
    btnDCGClose->hide();
    lblSigDC->show();
    edtSigDC->show();
    SetCancelCaption();
    // Enabled before the text goes in: for "other" the editor's rule then takes it away again
    // until the user writes the reason.
    btnDCsign->setEnabled(true);
    // The reason leads; whatever the user already wrote follows it.
    QString text = FDischargeText;
    // The editor gives its text back with plain line feeds, so the built text is brought to the
    // same form before the two are joined.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString rest = memDCnote->toPlainText();
    memDCnote->setPlainText(rest.isEmpty() ? text : text + u'\n' + rest);
    FocusEditor();
    // The panel is hidden by now; this flag lets btnDCClick still build the text under the
    // "&View/Edit" caption.
    FDischargeGenerated = true;
    return true;
}

// The sign button's enabled state is not settled here; ShowForSubmitting and ShowDischargePanel
// each set it when they open the box.
void TNoteEditorGroup::Reset() {
    // Unticking goes through the panel's signals, so it can switch the sign button off and hide
    // the editor before the text is cleared.
    pnlDCTop->UncheckAll();
    FDischargeGenerated = false;
    FDischargeText.clear();
    memDCnote->clear();
    edtSigDC->clear();
    SetViewEditCaption();
    SetSignCaption();
    lblSigDC->hide();
    edtSigDC->hide();
    hide();
}

// The caption serves as the flag, so it should be changed only through the Set...Caption methods;
// a different text would change what a click does.
bool TNoteEditorGroup::Submitting() const {
    return btnDCsign->text() == submitCaption;
}

QString TNoteEditorGroup::SignatureCode() const {
    return edtSigDC->text();
}

// Signing takes two clicks: the first shows the signature field and turns the caption into
// "&Submit Note", the second emits submitRequested.
void TNoteEditorGroup::btnDCsignClick() {
    if (btnDCsign->text() == signCaption) {
        lblSigDC->show();
        edtSigDC->show();
        SetSubmitCaption();
    } else if (Submitting()) {
        emit submitRequested();
    } else {
        emit completeRequested();
    }
}

// Under "&Cancel" this only asks for the cancellation. Under "&View/Edit" it builds the discharge
// text, and does nothing when neither the reasons are open nor a discharge text has been made.
void TNoteEditorGroup::btnDCClick() {
    if (btnDC->text() == cancelCaption)
        emit cancelRequested();
    else if (!pnlDCTop->isHidden() || FDischargeGenerated)
        GenerateDischargeText();
}

// The focus alone leaves the cursor where it was; with a screen reader running it is moved to the
// beginning of the note.
void TNoteEditorGroup::FocusEditor() {
    memDCnote->setFocus();
    if (ScreenReader::isRunning())
        memDCnote->moveCursor(QTextCursor::Start);
}

void TNoteEditorGroup::NoteTextChanged() {
    // Only the user's writing counts; the reasons decide while the editor is put away.
    if (pnlNote->isHidden())
        return;
    // Text set by the code while the editor is open comes through here too. FDischargeText is
    // empty when no discharge text has been built since the last Reset.
    btnDCsign->setEnabled(
        NoteEditAllowsSigning(pnlDCTop->ckbOther->isChecked(), memDCnote->toPlainText(), FDischargeText));
}

void TNoteEditorGroup::SetSubmitCaption() {
    btnDCsign->setText(submitCaption);
    btnDCsign->setAccessibleDescription(QStringLiteral("Click to submit the changes to the Progress Note."));
}

void TNoteEditorGroup::SetSignCaption() {
    btnDCsign->setText(signCaption);
    btnDCsign->setAccessibleDescription(
        QStringLiteral("Click to apply your electronic signature to the Progress Note."));
}

void TNoteEditorGroup::SetCancelCaption() {
    btnDC->setText(cancelCaption);
    btnDC->setAccessibleDescription(QStringLiteral("Click to discard changes to Progress Note."));
}

void TNoteEditorGroup::SetViewEditCaption() {
    btnDC->setText(QStringLiteral("&View/Edit"));
    btnDC->setAccessibleDescription(QStringLiteral("Click to view and edit Progress Note."));
}

QString TNoteEditorGroup::NoteText() const {
    return memDCnote->toPlainText();
}

// Replaces the whole text, including what the user typed. If the editor is open, the signing rule
// runs again on the new text.
void TNoteEditorGroup::ShowNote(const QString &text, const QString &heading) {
    memDCnote->setPlainText(text);
    lblNBox->setText(heading);
}

void TNoteEditorGroup::ClearNote() {
    memDCnote->clear();
}

// Empties the field for a new attempt, where FocusSignature keeps what has been typed.
void TNoteEditorGroup::RetypeSignature() {
    edtSigDC->clear();
    edtSigDC->setFocus();
}

void TNoteEditorGroup::FocusSignature() {
    edtSigDC->setFocus();
}

// The typed code stays in the hidden field until ClearSignature, RetypeSignature or Reset empties
// it.
void TNoteEditorGroup::HideSignature() {
    lblSigDC->hide();
    edtSigDC->hide();
}

void TNoteEditorGroup::ClearSignature() {
    edtSigDC->clear();
}
