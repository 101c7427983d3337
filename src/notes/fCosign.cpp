/*
 * Asks for the co-signer of a note or the provider of orders, in one dialog reused for both.
 * PrepareCosigner decides whether anyone is needed, sets the dialog up for the mode and runs it
 * modally. Typing a name refills the list, taking a line from it stores the person and enables OK,
 * and OK checks the choice and, for a note, writes it to the note's record. Cancelling a note
 * deletes that record. ProviderIEN and, for a note, NoteIEN are not set here and must be in place
 * beforehand; the choice is left in CosignerIEN.
 */
#include "fCosign.h"

#include "MessageBox.h"
#include "NoteCalls.h"
#include "QXCtrls.h"
#include "QXFn.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCosign::TfrmCosign(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCosign"));
    setWindowTitle(QStringLiteral("Set Co-signer"));
    pnlTop = new QLabel(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    lblCoSign = new QLabel(this);
    lblCoSign->setObjectName(QStringLiteral("lblCoSign"));
    lblCoSign->setWordWrap(true);
    edtCoSign = new QLineEdit(this);
    edtCoSign->setObjectName(QStringLiteral("edtCoSign"));
    lblCoSign->setBuddy(edtCoSign);
    lbCoSign = new TQXListBox(this);
    lbCoSign->setObjectName(QStringLiteral("lbCoSign"));
    // Piece 1 of a line is the IEN that TakeLine reads, so it is left out of the pieces listed
    // here.
    lbCoSign->setPieces(QStringLiteral("2,3"));
    // The title in a column of its own, apart from the name.
    lbCoSign->setTabPositions(QStringLiteral("24"));
    butCoSign = new QPushButton(QStringLiteral("&OK"), this);
    butCoSign->setObjectName(QStringLiteral("butCoSign"));
    butXCoSign = new QPushButton(QStringLiteral("&Cancel"), this);
    butXCoSign->setObjectName(QStringLiteral("butXCoSign"));
    ShowWhoIsChosen(CosignNote);
    // Enter in the name field is the field's own: it must not press a default button.
    butCoSign->setAutoDefault(false);
    butXCoSign->setAutoDefault(false);

    connect(butCoSign, &QPushButton::clicked, this, &TfrmCosign::butCoSignClick);
    connect(butXCoSign, &QPushButton::clicked, this, &TfrmCosign::reject);
    // textChanged also fires when code sets the text, so a setText that must not start a search
    // needs a signal blocker.
    connect(edtCoSign, &QLineEdit::textChanged, this, &TfrmCosign::edtCoSignChange);
    connect(edtCoSign, &QLineEdit::returnPressed, this, &TfrmCosign::edtCoSignEnter);
    connect(lbCoSign, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { TakeLine(lbCoSign->Items()[index.row()]); });
    edtCoSign->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTop);
    layout->addWidget(lblCoSign);
    layout->addWidget(edtCoSign);
    layout->addWidget(lbCoSign);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butCoSign);
    buttons->addWidget(butXCoSign);
    layout->addLayout(buttons);
    resize(360, 320);
}

// Returns "0" without opening when nobody is needed, which includes a note without a title, and
// "1" once the dialog has closed. "1" does not tell OK from cancel: CosignerIEN does, as
// cancelling empties it. Both results are cleared first, so an earlier choice cannot pass for a
// new one.
QString TfrmCosign::PrepareCosigner(int mode, const QString &noteTitle) {
    CosignMode = mode;
    CosignerIEN.clear();
    CosignerLine.clear();
    bool required = false;
    if (mode == CosignNote && !noteTitle.isEmpty())
        required = NoteRequiresCosigner(noteTitle, ProviderIEN);
    else if (mode == CosignOrder)
        required =
            OrderNeedsProvider(UserHoldsKey(QStringLiteral("QXES")), UserHoldsKey(QStringLiteral("QXELSE")),
                               UserHoldsKey(QStringLiteral("PROVIDER")));
    if (!required)
        return QStringLiteral("0");

    lbCoSign->Clear();
    {
        // Unblocked, the clearing would run edtCoSignChange and search for an empty name.
        const QSignalBlocker quiet(edtCoSign);
        edtCoSign->clear();
    }
    if (const QString line = DefaultCosigner(); !line.isEmpty()) {
        const QString name = Piece(line, u'^', 2);
        // The signals are blocked when the name is set below, so the list is filled by this direct
        // call. A default line "57^LAST,FIRST" searches for "LAST,FIRST" and then highlights 57.
        ShowCandidates(name.toUpper());
        const QSignalBlocker quiet(edtCoSign);
        // A refill set off by this text would lose the highlight, since CosignerIEN is still
        // empty: the default is only proposed, not yet taken.
        edtCoSign->setText(name);
        lbCoSign->SelectByID(Piece(line, u'^', 1));
    }
    const bool note = mode == CosignNote;
    ShowWhoIsChosen(mode);
    butXCoSign->setText(note ? QStringLiteral("&Cancel Note") : QStringLiteral("&Cancel Order"));
    pnlTop->setText(note ? QStringLiteral("You must choose a co-signer before signing this document.")
                         : QStringLiteral("You must choose a Provider before placing order(s)."));
    setWindowTitle(note ? QStringLiteral("Choose a Co-signer:")
                        : QStringLiteral("Choose a Provider for the Order(s)."));
    exec();
    return QStringLiteral("1");
}

// Both branches set the same properties, because the dialog is reused and wording left from the
// other mode would otherwise stay. A new text for one mode needs its counterpart in the other.
void TfrmCosign::ShowWhoIsChosen(int mode) {
    // The list stays empty until a name is typed, which a user who waits for it is not told by the
    // list itself.
    if (mode == CosignOrder) {
        lblCoSign->setText(
            QStringLiteral("Type the &name of the provider for the orders: the list below fills "
                           "with the providers whose names match."));
        edtCoSign->setAccessibleName(QStringLiteral("Enter the name of the provider for the orders"));
        lbCoSign->setAccessibleName(QStringLiteral("Select the provider for the orders"));
        butCoSign->setAccessibleName(QStringLiteral("Accept the selected provider for the orders"));
        butCoSign->setToolTip(QStringLiteral("Click to accept the selected provider for the orders"));
        butXCoSign->setToolTip(QStringLiteral("Click to cancel the orders"));
        return;
    }
    lblCoSign->setText(QStringLiteral("Type the co-signer's &name: the list below fills with the people "
                                      "whose names match."));
    edtCoSign->setAccessibleName(QStringLiteral("Enter the co-signer's name"));
    lbCoSign->setAccessibleName(QStringLiteral("Select the co-signer"));
    butCoSign->setAccessibleName(QStringLiteral("Accept the selected co-signer"));
    butCoSign->setToolTip(QStringLiteral("Click to accept the selected cosigner"));
    butXCoSign->setToolTip(QStringLiteral("Click to cancel co-signer selection"));
}

void TfrmCosign::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    edtCoSign->setFocus();
    // OK is disabled at each showing, even with a default name filled in; TakeLine enables it.
    butCoSign->setEnabled(false);
}

// Typing after a choice makes the choice doubtful, so OK is disabled until a line is taken again.
// Enter is left out because its press may just have taken a line through edtCoSignEnter, and its
// release would disable OK at once.
bool TfrmCosign::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edtCoSign && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            butCoSign->setEnabled(false);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCosign::ShowCandidates(const QString &startText) {
    lbCoSign->Clear();
    for (const QString &line : CosignerCandidates(startText))
        lbCoSign->Items().Add(line);
    // The person taken stays highlighted while the list follows the name field.
    if (!CosignerIEN.isEmpty())
        lbCoSign->SelectByID(CosignerIEN);
}

// CosignerIEN must be set before the text: setText runs edtCoSignChange, which refills the list,
// and ShowCandidates then highlights the person by that IEN.
void TfrmCosign::TakeLine(const QString &line) {
    CosignerLine = line;
    CosignerIEN = Piece(line, u'^', 1);
    edtCoSign->setText(Piece(line, u'^', 2));
    butCoSign->setEnabled(true);
}

void TfrmCosign::edtCoSignChange() {
    ShowCandidates(CosignerSearchText(edtCoSign->text()));
}

// Enter works in two steps: the first takes the top line of the list and enables OK, the next
// presses OK. With an empty list it does nothing.
void TfrmCosign::edtCoSignEnter() {
    if (butCoSign->isEnabled()) {
        butCoSign->click();
        return;
    }
    if (lbCoSign->Items().Count() > 0)
        TakeLine(lbCoSign->Items()[0]);
}

// Each failed check returns before accept(), so the dialog stays open for another try.
void TfrmCosign::butCoSignClick() {
    const bool note = CosignMode == CosignNote;
    if (CosignerIEN.isEmpty() && edtCoSign->text().isEmpty()) {
        ShowMessageBox(note ? QStringLiteral("No cosigner is selected.")
                            : QStringLiteral("No Pharmacist selected."),
                       note ? QStringLiteral("Select Cosigner") : QStringLiteral("Need Pharmacist"),
                       MessageFlags::IconWarning);
        return;
    }
    // The highlighted row wins over the person taken earlier, so a highlight moved without a click
    // still counts. Without one, the stored CosignerIEN is checked as it stands.
    if (const int row = lbCoSign->ItemIndex(); row >= 0)
        TakeLine(lbCoSign->Items()[row]);
    if (!NamesPerson(CosignerIEN)) {
        ShowMessageBox(
            note ? QStringLiteral(
                       "Unrecognized selection.\r\nPlease click on the provider who will cosign your note.")
                 : QStringLiteral("Unrecognized selection.\r\nPlease click on the pharmacist who will sign "
                                  "the lab order."),
            note ? QStringLiteral("Select Cosigner") : QStringLiteral("Select Pharmacist"), MessageFlags::Ok);
        return;
    }
    if (edtCoSign->text().isEmpty())
        return;
    AcceptCosigner();
    accept();
}

// For orders nothing is written here; the choice is only left in CosignerIEN for the caller.
void TfrmCosign::AcceptCosigner() {
    if (CosignMode != CosignNote)
        return;
    if (!UpdateNoteRecord(NoteIEN, CosignerFields(ProviderIEN, CosignerIEN)))
        ShowMessageBox(
            QStringLiteral("Unrecognized co-signer.\r\nPlease check in Medrix for the status of this note."),
            QStringLiteral("Problem Identifying Cosigner"), MessageFlags::IconWarning);
}

// QDialog also calls this for Escape and for the window's close button, so each of these deletes
// the note just as the Cancel button does. For orders there is no record to delete.
void TfrmCosign::reject() {
    if (CosignMode == CosignNote) {
        // DeleteNoteRecord gives back a value only when it refuses, and that value is the reason
        // shown to the user.
        if (const auto refusal = DeleteNoteRecord(NoteIEN))
            ShowMessageBox(QStringLiteral("Unable to delete note: ") + *refusal,
                           QStringLiteral("Deletion not Permitted"), MessageFlags::IconWarning);
        NoteIEN.clear();
    }
    // Emptied in both modes before the dialog closes, so that the code after exec() finds no one
    // chosen.
    CosignerIEN.clear();
    QDialog::reject();
}
