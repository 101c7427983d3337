/*
 * Runs the verify-code change: a modal window collects the old, new and confirming codes, checks
 * them locally and sends them scrambled to the server in one call. TVCEdit holds what the window
 * needs from outside itself, namely the broker, a known old code, the help text and the count of
 * failed confirmations. Broker errors raised while the window is open are kept in it, and ChangeVC
 * reports them once the window is gone. The broker must be set before the change starts.
 */
#include "VCEdit.h"

#include "ApplicationForward.h"
#include "RLQHash.h"
#include "SignOnCalls.h"
#include "SignonBoxes.h"
#include "Trpcb.h"
#include "WireCodec.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows each typed character as an asterisk (character code 42) instead of the style's own
// password character.
QLineEdit *newCodeField(const char *name, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return field;
}

QPushButton *newButton(const QString &caption, const char *name, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter presses OK only while OK is the default button (all three fields filled in).
    button->setAutoDefault(false);
    return button;
}

const QString NotChanged = QStringLiteral("Your VERIFY code was not changed.\r");

} // namespace

TVCEdit::TVCEdit(QObject *owner) : QObject(owner) {}
TVCEdit::~TVCEdit() = default;

// An old code shorter than 8 characters is not taken as known: with 7 characters the old field
// stays empty for the user to type, with 8 it is filled in and locked.
bool TVCEdit::ChangeVCKnowOldVC(const QString &strOldVC) {
    FOldVC = strOldVC;
    FOldVCSet = strOldVC.size() >= 8;
    const bool changed = ChangeVC();
    // Cleared so that a later direct call of ChangeVC asks for the old code again.
    FOldVCSet = false;
    return changed;
}

// True only when the server accepted the new code. A missing broker, a cancelled window and a
// failure that is not thrown all give false.
bool TVCEdit::ChangeVC() {
    if (!FRPCBroker)
        return false;
    // Declared outside the inner block because the error must outlive the window: the window is
    // destroyed before the error is reported.
    std::optional<EBrokerError> failure;
    bool changed = false;
    {
        TfrmVCEdit window(this);
        if (FOldVCSet) {
            // The locked field still counts as filled for the default button, and btnOKClick reads
            // the old code from it.
            window.edtOldVC->setText(FOldVC);
            window.edtOldVC->setEnabled(false);
            QPalette face = window.edtOldVC->palette();
            // The locked field takes the button colour as its background, so it doesn't look like
            // one to type in.
            face.setColor(QPalette::Base, face.color(QPalette::Button));
            window.edtOldVC->setPalette(face);
            // The window's constructor put the focus on the old-code field, which is now disabled.
            window.edtNewVC->setFocus();
        }
        const ForegroundKeeper foreground;
        changed = window.exec() == QDialog::Accepted;
        failure = window.Failure();
    }
    if (!failure)
        return changed;
    // The broker gets the message first, so it is set by the time a failure handler runs. A
    // handler takes precedence over throwing; without one the error is thrown, unless the broker
    // is set to quiet.
    FRPCBroker->SetRPCBError(failure->Message);
    if (FRPCBroker->OnRPCBFailure)
        FRPCBroker->OnRPCBFailure(*FRPCBroker);
    else if (FRPCBroker->ShowErrorMsgs() != TShowErrorMsgs::semQuiet)
        throw *failure;
    return false;
}

// The server is asked on the first call only, since FHelp is never empty afterwards. Just the
// first line of its answer is used, and an empty answer leaves the fixed text alone.
QString TVCEdit::HelpText() {
    if (FHelp.isEmpty()) {
        const QStringList lines = CallWithLiterals(*FRPCBroker, QStringLiteral("KNS AV HELP"));
        FHelp = QStringLiteral("Enter a new verify code and then confirm it.\r\r") + lines.value(0);
        // Only when the user has to type the current code is there anything to say about it.
        if (!FOldVCSet)
            FHelp.prepend(QStringLiteral("Enter your current verify code first.\r\n"));
    }
    return FHelp;
}

TfrmVCEdit::TfrmVCEdit(TVCEdit *vcEdit, QWidget *parent) : QDialog(parent), FVCEdit(vcEdit) {
    setWindowTitle(QStringLiteral("Change Tarsa Verify Code"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    edtOldVC = newCodeField("edtOldVC", this);
    edtNewVC = newCodeField("edtNewVC", this);
    edtConfirmVC = newCodeField("edtConfirmVC", this);
    lblOldVC = new QLabel(QStringLiteral("&Old verify code:"), this);
    lblNewVC = new QLabel(QStringLiteral("&New verify code:"), this);
    lblConfirmVC = new QLabel(QStringLiteral("Con&firm new verify code:"), this);
    lblOldVC->setBuddy(edtOldVC);
    lblNewVC->setBuddy(edtNewVC);
    lblConfirmVC->setBuddy(edtConfirmVC);
    btnOK = newButton(QStringLiteral("&OK"), "btnOK", this);
    btnCancel = newButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnHelp = newButton(QStringLiteral("&Help"), "btnHelp", this);

    auto *fields = new QFormLayout;
    fields->addRow(lblOldVC, edtOldVC);
    fields->addRow(lblNewVC, edtNewVC);
    fields->addRow(lblConfirmVC, edtConfirmVC);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnOK, btnCancel, btnHelp})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(400, layout->sizeHint().height());

    for (QLineEdit *field : {edtOldVC, edtNewVC, edtConfirmVC})
        connect(field, &QLineEdit::textChanged, this, &TfrmVCEdit::fieldsChanged);
    // textEdited fires for the user's typing only, so the upper-casing and clearing done in
    // btnOKClick don't count as a new code.
    connect(edtNewVC, &QLineEdit::textEdited, this, [this] { newCodeEdited = true; });
    edtNewVC->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVCEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmVCEdit::btnCancelClick);
    // The first help request calls the server and can fail, so it needs the same guard as the
    // change itself.
    connect(btnHelp, &QPushButton::clicked, this, [this] { guarded([this] { btnHelpClick(); }); });
    edtOldVC->setFocus();
}

TfrmVCEdit::~TfrmVCEdit() {
    // The fields are child widgets, deleted later by the base class, so the filter is taken off
    // while this object is still whole.
    edtNewVC->removeEventFilter(this);
}

// Leaving the new-code field after typing in it starts a fresh count of failed confirmations.
// Merely passing through the field keeps the count.
bool TfrmVCEdit::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edtNewVC && event->type() == QEvent::FocusOut && newCodeEdited) {
        newCodeEdited = false;
        FVCEdit->FConfirmFailCnt = 0;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVCEdit::fieldsChanged() {
    btnOK->setDefault(!edtOldVC->text().isEmpty() && !edtNewVC->text().isEmpty() &&
                      !edtConfirmVC->text().isEmpty());
}

// Runs a step that calls the server. A broker error closes the window with the same result as
// Cancel, which is why ChangeVC looks at Failure() before it trusts that result. A refusal to pack
// leaves the window open with the fields as they were.
template <typename F> void TfrmVCEdit::guarded(F &&step) {
    try {
        step();
    } catch (const EBrokerError &error) {
        // An exception must not pass through the window's event loop; the change reports it.
        failure = error;
        done(QDialog::Rejected);
    } catch (const Wire::PackError &refusal) {
        // Codes too long to send: nothing reached the server, and the user may shorten them.
        notChanged(refusal.message());
    }
}

void TfrmVCEdit::notChanged(const QString &reason) {
    ShowInformation(NotChanged + reason + u'\r', this);
}

void TfrmVCEdit::btnOKClick() {
    // Upper-casing comes before the comparisons, so codes that differ only in case count as the
    // same.
    for (QLineEdit *field : {edtOldVC, edtNewVC, edtConfirmVC})
        field->setText(field->text().toUpper());
    const QString oldCode = edtOldVC->text();
    const QString newCode = edtNewVC->text();
    const QString confirmation = edtConfirmVC->text();
    if (oldCode == newCode) {
        notChanged(QStringLiteral("The new code is the same as the current one."));
        edtNewVC->clear();
        edtConfirmVC->clear();
        edtNewVC->setFocus();
        return;
    }
    if (newCode != confirmation) {
        // The first three mismatches clear the confirmation only, so the user can retype it
        // against the same new code. The fourth makes the count 4 and clears both fields, since
        // the new code itself was probably mistyped.
        if (++FVCEdit->FConfirmFailCnt > 3) {
            edtNewVC->clear();
            edtConfirmVC->clear();
            notChanged(QStringLiteral("The confirmation code does not match."));
            edtNewVC->setFocus();
        } else {
            edtConfirmVC->clear();
            notChanged(QStringLiteral("The confirmation code does not match.  Try again."));
            edtConfirmVC->setFocus();
        }
        return;
    }
    guarded([&] {
        // The three codes travel as one parameter, each scrambled separately and then joined with
        // "^".
        const QStringList answer = CallWithLiterals(
            *FVCEdit->RPCBroker(), QStringLiteral("KNS CVC"),
            {ScrambleText(oldCode) + u'^' + ScrambleText(newCode) + u'^' + ScrambleText(confirmation)});
        // The first answer line is "0" on success; otherwise the second line gives the reason. An
        // empty answer therefore counts as not changed, with no reason shown.
        if (answer.value(0) == QLatin1String("0")) {
            ShowInformation(QStringLiteral("Your VERIFY CODE has been changed"), this);
            done(QDialog::Accepted);
            return;
        }
        notChanged(answer.value(1));
        // The old code stays in place after a refusal, so the user only has to choose another new
        // one.
        edtNewVC->clear();
        edtConfirmVC->clear();
        edtNewVC->setFocus();
    });
}

void TfrmVCEdit::btnCancelClick() {
    notChanged(QStringLiteral("You chose to cancel the change."));
    done(QDialog::Rejected);
}

void TfrmVCEdit::btnHelpClick() {
    ShowInformation(FVCEdit->HelpText(), this);
}
