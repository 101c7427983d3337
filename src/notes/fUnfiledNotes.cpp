/*
 * Lets the user work through a patient's unsigned notes, signing, editing or deleting them one at
 * a time. The rows of the list box and the entries of notes run in parallel, and Selected() turns
 * the current row into an index for both. Typed changes are held in edits under the note's
 * NoteIEN, so they survive moving between rows, and are sent to the server only on signing. Sign()
 * and Delete() end in Handled(), which drops the note once the server has agreed. The dialog
 * accepts when no note is left; Later and a lost connection reject it.
 */
#include "fUnfiledNotes.h"

#include "FilingAnswers.h"
#include "MemoLines.h"
#include "MessageBox.h"
#include "NoteCalls.h"
#include "QXNet.h"
#include "RLQHash.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *buddyLabel(const QString &caption, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QPushButton *button(const QString &caption, const QString &name, const QString &description,
                    QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleDescription(description);
    // Enter in the signature field must not press whichever button had the focus last.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmUnfiledNotes::TfrmUnfiledNotes(const QList<TUnfiledNote> &notes, const QString &NoDataLocation,
                                   QWidget *owner)
    : QDialog(owner), notes(notes), NoDataLocation(NoDataLocation) {
    setObjectName(QStringLiteral("frmUnfiledNotes"));
    setWindowTitle(QStringLiteral("Unsigned Notes"));
    lblUnfiledTop =
        new QLabel(QStringLiteral("These notes of yours for this patient were not filed with their visit.\n"
                                  "Sign, edit or delete each one, or leave them for later."),
                   this);
    lblUnfiledTop->setObjectName(QStringLiteral("lblUnfiledTop"));
    lbUnfiled = new QListWidget(this);
    lbUnfiled->setObjectName(QStringLiteral("lbUnfiled"));
    lbUnfiled->setAccessibleName(QStringLiteral("Unsigned notes not filed"));
    for (const TUnfiledNote &note : notes)
        lbUnfiled->addItem(UnfiledNoteCaption(note));
    memUnfiled = new QPlainTextEdit(this);
    memUnfiled->setObjectName(QStringLiteral("memUnfiled"));
    memUnfiled->setAccessibleName(QStringLiteral("Text of the selected note"));
    // The dosing table's columns line up only in a fixed-pitch font, as in the note editor.
    memUnfiled->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memUnfiled->setLineWrapMode(QPlainTextEdit::NoWrap);
    memUnfiled->setReadOnly(true);
    edtUnfiledSig = new QLineEdit(this);
    edtUnfiledSig->setObjectName(QStringLiteral("edtUnfiledSig"));
    edtUnfiledSig->setEchoMode(QLineEdit::Password);
    edtUnfiledSig->setAccessibleName(QStringLiteral("Signature code"));
    btnUnfiledSign = button(QStringLiteral("&Sign"), QStringLiteral("btnUnfiledSign"),
                            QStringLiteral("Sign the selected note as its text stands and file it"), this);
    btnUnfiledEdit = button(QStringLiteral("&Edit"), QStringLiteral("btnUnfiledEdit"),
                            QStringLiteral("Edit the selected note's text before signing it"), this);
    btnUnfiledDelete = button(QStringLiteral("&Delete"), QStringLiteral("btnUnfiledDelete"),
                              QStringLiteral("Delete the selected note"), this);
    btnUnfiledLater = button(QStringLiteral("&Later"), QStringLiteral("btnUnfiledLater"),
                             QStringLiteral("Leave the notes unsigned and offer them again next time"), this);

    connect(lbUnfiled, &QListWidget::currentRowChanged, this, &TfrmUnfiledNotes::ShowSelected);
    connect(btnUnfiledSign, &QPushButton::clicked, this, &TfrmUnfiledNotes::Sign);
    // Enter in the signature field signs too; with no button auto-default, it does not press one
    // as well.
    connect(edtUnfiledSig, &QLineEdit::returnPressed, this, &TfrmUnfiledNotes::Sign);
    connect(btnUnfiledEdit, &QPushButton::clicked, this, &TfrmUnfiledNotes::Edit);
    connect(btnUnfiledDelete, &QPushButton::clicked, this, &TfrmUnfiledNotes::Delete);
    connect(btnUnfiledLater, &QPushButton::clicked, this, &TfrmUnfiledNotes::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblUnfiledTop);
    auto *fields = new QGridLayout;
    fields->addWidget(buddyLabel(QStringLiteral("&Notes:"), lbUnfiled, this), 0, 0, Qt::AlignTop);
    fields->addWidget(lbUnfiled, 0, 1);
    fields->addWidget(buddyLabel(QStringLiteral("&Text:"), memUnfiled, this), 1, 0, Qt::AlignTop);
    fields->addWidget(memUnfiled, 1, 1);
    fields->addWidget(buddyLabel(QStringLiteral("Signature &code:"), edtUnfiledSig, this), 2, 0);
    fields->addWidget(edtUnfiledSig, 2, 1);
    fields->setRowStretch(1, 1);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnUnfiledSign, btnUnfiledEdit, btnUnfiledDelete, btnUnfiledLater})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Room for four rows plus the frame above and below: rows of 18 and a frame of 1 give at most
    // 74.
    lbUnfiled->setMaximumHeight(lbUnfiled->sizeHintForRow(0) * 4 + 2 * lbUnfiled->frameWidth());
    resize(560, 460);
    // Done last: going from no row to row 0 emits currentRowChanged, and ShowSelected then fills
    // the text box and sets the buttons, which must exist and be connected by now.
    lbUnfiled->setCurrentRow(0);
    edtUnfiledSig->setFocus();
}

// Gives -1 when no row is current or the row has no note, so callers need one check before
// indexing notes.
int TfrmUnfiledNotes::Selected() const {
    const int row = lbUnfiled->currentRow();
    return row >= 0 && row < notes.size() ? row : -1;
}

// The list has already moved on when this runs, so shownRow still names the note being left; if
// that was in edit mode, its text is stored first. A note with an entry in edits comes back
// editable with Edit disabled, one without comes back read-only with its original lines.
void TfrmUnfiledNotes::ShowSelected() {
    if (shownRow >= 0 && shownRow < notes.size() && !memUnfiled->isReadOnly())
        edits.insert(notes[shownRow].NoteIEN, memUnfiled->toPlainText());
    const int row = Selected();
    shownRow = row;
    const auto edited = row < 0 ? edits.constEnd() : edits.constFind(notes[row].NoteIEN);
    memUnfiled->setReadOnly(edited == edits.constEnd());
    memUnfiled->setPlainText(row < 0                      ? QString()
                             : edited != edits.constEnd() ? *edited
                                                          : notes[row].lines.join(u'\n'));
    btnUnfiledEdit->setEnabled(row >= 0 && memUnfiled->isReadOnly());
    for (QPushButton *b : {btnUnfiledSign, btnUnfiledDelete})
        b->setEnabled(row >= 0);
}

// Only opens the box: the text enters edits when ShowSelected leaves the note, and Sign() reads it
// from the box.
void TfrmUnfiledNotes::Edit() {
    memUnfiled->setReadOnly(false);
    btnUnfiledEdit->setEnabled(false);
    memUnfiled->setFocus();
}

// Checks the code, then the text, then updates the note and signs it. A step that fails ends the
// work with the note still in the list.
void TfrmUnfiledNotes::Sign() {
    const int row = Selected();
    if (row < 0)
        return;
    const QString code = edtUnfiledSig->text();
    const auto retype = [this] {
        edtUnfiledSig->clear();
        edtUnfiledSig->setFocus();
    };
    // Filing it is what takes the note off this list, so it goes only signed.
    if (code.isEmpty()) {
        ShowMessageBox(QStringLiteral("Please type your signature code to sign the note."),
                       QStringLiteral("Signature Code Needed"), MessageFlags::IconWarning);
        retype();
        return;
    }
    const bool valid = SignatureCodeValid(code);
    // Tested before the answer is used, here and after the later calls: without a connection, a
    // failed answer says nothing about the code or the note.
    if (ConnectionLost())
        return reject();
    if (!valid) {
        ShowMessageBox(QStringLiteral("Please retype your signature code"),
                       QStringLiteral("Invalid Signature Code"), MessageFlags::IconWarning);
        retype();
        return;
    }
    // This reference holds only until Handled() removes the entry, so note must not be used after
    // that call.
    const TUnfiledNote &note = notes[row];
    const QStringList lines = MemoLines(memUnfiled->toPlainText());
    if (lines.isEmpty()) {
        ShowMessageBox(QStringLiteral("The note has no text. Delete it instead, or type its text."),
                       QStringLiteral("Empty Note"), MessageFlags::IconWarning);
        memUnfiled->setFocus();
        return;
    }
    // The edited text and the visit's location in one update: both are taken, or neither.
    QList<TNoteEntry> fields = lines == note.lines ? QList<TNoteEntry>() : NoteTextEntries(lines);
    // Unchanged text is left out of the update, but the location fields are added either way.
    fields += FilingLocationFields(UnfiledNoteLocation(note, NoDataLocation));
    const bool updated = UpdateNoteRecord(note.NoteIEN, fields);
    if (ConnectionLost())
        return reject();
    if (!updated) {
        ShowMessageBox(QStringLiteral("The server did not take the note; it stays unsigned, with its text as "
                                      "it was.\r\nPlease check in Medrix for the status of this note."),
                       QStringLiteral("Note Not Filed"), MessageFlags::IconWarning);
        return;
    }
    // Signing follows the update, so that the signature applies to the text in the box. If it is
    // refused, the update already made is not taken back.
    const QString answer = SignNoteRecord(note.NoteIEN, ScrambleText(code));
    // Cleared once the code has been used, whatever the answer; after an empty note or a failed
    // update it stays for another try.
    edtUnfiledSig->clear();
    if (ConnectionLost())
        return reject();
    if (const auto refusal = FilingRefusal(answer)) {
        ShowMessageBox(*refusal + QStringLiteral("\r\nPlease check in Medrix for the status of this note."),
                       QStringLiteral("Note Not Signed"), MessageFlags::IconWarning);
        return;
    }
    Handled();
}

// The confirmation has its second button as the default, so a stray Enter does not delete. When
// the server refuses, the note stays in the list.
void TfrmUnfiledNotes::Delete() {
    const int row = Selected();
    if (row < 0)
        return;
    if (ShowMessageBox(QStringLiteral("Delete the note \"%1\"?").arg(UnfiledNoteCaption(notes[row])),
                       QStringLiteral("Delete Note?"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion | MessageFlags::DefaultSecond) !=
        MessageButton::Yes)
        return;
    const auto refusal = DeleteNoteRecord(notes[row].NoteIEN);
    if (ConnectionLost())
        return reject();
    if (refusal) {
        ShowMessageBox(QStringLiteral("Unable to delete note: ") + *refusal,
                       QStringLiteral("Deletion not Permitted"), MessageFlags::IconWarning);
        return;
    }
    Handled();
}

void TfrmUnfiledNotes::Handled() {
    const int row = Selected();
    edits.remove(notes[row].NoteIEN);
    notes.removeAt(row);
    // The text box shows the handled note until the next one is shown: nothing of it is kept.
    shownRow = -1;
    // takeItem() hands over ownership, hence the delete. Taking the row out can move the current
    // row and run ShowSelected midway; with shownRow already reset, the removed note's text is not
    // stored under the note that took its place.
    delete lbUnfiled->takeItem(row);
    if (notes.isEmpty()) {
        accept();
        return;
    }
    // The next note moves up into the same row, or the one before is taken at the end: of three
    // notes, handling row 0 selects row 0 and handling row 2 selects min(2, 1) = 1.
    lbUnfiled->setCurrentRow(qMin(row, int(notes.size()) - 1));
    // Called outright because setCurrentRow() emits nothing when that row is already current.
    ShowSelected();
    edtUnfiledSig->setFocus();
}
