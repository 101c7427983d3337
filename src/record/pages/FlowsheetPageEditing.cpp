// The "Flowsheet" page's edit mode: choosing an entry, correcting or deleting it, and showing the
// change once the window has filed it.
#include "FlowsheetPage.h"

#include "FlowsheetPageEditPanel.h"
#include "MemoLines.h"
#include "MessageBox.h"
#include "QZUtils.h"
#include "WorkstationFormats.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString NormalHeading = QStringLiteral("Anticoagulation Activity (in order of INR entry)");
const QString EditHeading = QStringLiteral("EDIT MODE");

// Grid rows after the last entry have no items, so a missing item reads as empty text.
QString cellText(const QTableWidget *grid, int row, int column) {
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Changes an existing item in place, which keeps its other data, and makes a new one just where
// the cell has none; the grid then owns that item.
void setCellText(QTableWidget *grid, int row, int column, const QString &text) {
    if (QTableWidgetItem *item = grid->item(row, column)) {
        item->setText(text);
        // A cell that loses its mark loses what the mark was read out as.
        if (text.trimmed().isEmpty())
            item->setData(Qt::AccessibleTextRole, QVariant());
    } else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

// Called from the page's constructor, once the grid, the button and the panel exist.
void TFlowsheetPage::ConnectEditPanel() {
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    // A click or Enter opens the row; moving across rows with the keyboard only shows them.
    connect(stgAC, &QTableWidget::cellClicked, this, [this](int row) {
        if (FEditing)
            OpenRowForEditing(row);
    });
    connect(gbxEdit->btnEditOK, &QPushButton::clicked, this, [this] { ApplyChange(); });
    // Cancel leaves edit mode altogether, not just the open row. The grid and the entries are not
    // touched before a change is filed, so there is nothing to put back.
    connect(gbxEdit->btnEditCan, &QPushButton::clicked, this, [this] {
        SetEditMode(false);
        CloseEditPanel();
    });
    // QCheckBox::clicked, unlike toggled, is not emitted by setChecked, so the handler can untick
    // the box in code without starting itself again.
    connect(gbxEdit->ckbEditDel, &QCheckBox::clicked, this, [this] { ckbEditDelClick(); });
    connect(gbxEdit->ckbEditCompR, &QCheckBox::clicked, this, [this] { ckbEditDelClick(); });
}

// The button is disabled while a row is open, so this toggle cannot leave edit mode with an entry
// still in the panel.
void TFlowsheetPage::btnEditClick() {
    SetEditMode(!FEditing);
    if (FEditing)
        ShowMessageBox(QStringLiteral("Select row to edit any or all contents (including COMMENTS)."),
                       QStringLiteral("Select Row"), MessageFlags::Ok | MessageFlags::IconWarning);
}

// Switches the flag and the page's look together, but neither opens nor closes the panel: code
// that ends an edit must call CloseEditPanel as well.
void TFlowsheetPage::SetEditMode(bool editing) {
    FEditing = editing;
    lblACAct->setText(editing ? EditHeading : NormalHeading);
    lblACAct->setAutoFillBackground(true);
    QPalette heading = palette();
    heading.setColor(QPalette::Window, editing ? QColor(Qt::black) : palette().color(QPalette::Midlight));
    heading.setColor(QPalette::WindowText,
                     editing ? QColor(Qt::yellow) : palette().color(QPalette::WindowText));
    lblACAct->setPalette(heading);
    // Starting from the page's own palette on each call is what takes the yellow away again when
    // editing ends.
    QPalette grid = palette();
    if (editing)
        grid.setColor(QPalette::Base, Qt::yellow);
    stgAC->setPalette(grid);
    btnEdit->setText(editing ? QStringLiteral("Edit &Complete") : QStringLiteral("Ed&it"));
    btnEdit->setToolTip(editing ? QStringLiteral("Edit Complete") : QString());
    btnEdit->setAccessibleName(editing ? QStringLiteral("Edit complete: leave edit mode")
                                       : QStringLiteral("Edit flowsheet entries"));
    const FontScale scale(QFont(QStringLiteral("MS Sans Serif"), 8), btnEdit->font());
    btnEdit->setMinimumWidth(scale.horizontal(editing ? 95 : 75));
}

bool TFlowsheetPage::EditPanelOpen() const {
    return FEditRow >= 0;
}

// Opens one entry at a time; a row without an entry does nothing. With 5 entries in a grid of 9
// rows, rows 0 to 4 open and rows 5 to 8 are ignored.
void TFlowsheetPage::OpenRowForEditing(int row) {
    if (!FEditing || EditPanelOpen() || row < 0 || row >= FEntries.size())
        return;
    const TFlowEntry &entry = FEntries[row];
    FEditRow = row;
    FEditEntryNumber = entry.piece(2);
    FEditStoredDate = entry.inrDate();
    // The grid stays disabled until CloseEditPanel, so FEditRow goes on matching the entry in the
    // panel.
    stgAC->setEnabled(false);
    btnEdit->setEnabled(false);

    TPastEntryPanel &panel = *gbxEdit;
    const QString date = cellText(stgAC, row, 0);
    panel.setTitle(QStringLiteral("EDIT MODE - ") + date);
    if (const auto shown = WorkstationFormats::parseShortDate(date))
        panel.dtpEdit->setDate(*shown);
    panel.edtEditINR->setText(cellText(stgAC, row, 1));
    panel.edtPN->setText(cellText(stgAC, row, 2));
    panel.edtTWD->setText(cellText(stgAC, row, 3));
    panel.ckbEditCompR->setVisible(!entry.complications.isEmpty());
    // The entry keeps its own lines until a change is filed.
    const TNextDrawSplit split = SplitNextDrawLine(entry.comments);
    // Held apart from the text the user edits, and sent back beside it in ApplyChange.
    FKeptNextDrawLine = split.nextDrawLine;
    panel.memEDIT->setPlainText(split.comments.join(u'\n'));
    panel.lblEditDuz->setText(
        entry.enteredBy().isEmpty() ? QString() : QStringLiteral("Entered by: ") + entry.enteredBy());
    panel.show();
    panel.dtpEdit->setFocus();
}

// The answer comes back through FChangeFiled: it is cleared, the signal is emitted, and the
// receiver calls ChangeFiled before the emit returns. A queued connection would break this, as the
// flag would be read too early and the change reported as not filed.
bool TFlowsheetPage::ApplyChange() {
    if (ShowMessageBox(QStringLiteral("This will change the file NOW.  OK?"), QStringLiteral("Apply Changes"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes)
        return false;
    const TPastEntryPanel &panel = *gbxEdit;
    TEntryEdit edit;
    edit.EntryNumber = FEditEntryNumber;
    edit.Date = panel.dtpEdit->date();
    // The panel holds numbers in the workstation's format, as the grid shows them; the edit
    // carries the record's form, which ChangeFiled turns back with ShownCell.
    edit.Inr = RecordNumbers::fromTyped(panel.edtEditINR->text());
    edit.PatientNotice = panel.edtPN->text();
    edit.WeeklyDose = RecordNumbers::fromTyped(panel.edtTWD->text());
    edit.Comments = MemoLines(panel.memEDIT->toPlainText());
    edit.KeptNextDrawLine = FKeptNextDrawLine;
    edit.DeleteEntry = panel.ckbEditDel->isChecked();
    edit.RemoveComplications = panel.ckbEditCompR->isChecked();
    FChangeFiled = false;
    emit changeConfirmed(edit);
    return FChangeFiled;
}

// Ticking the delete box files the deletion without waiting for OK. Two questions must be answered
// with Yes, the one here and the one in ApplyChange; a No to either leaves the entry alone and the
// typed values in the panel.
void TFlowsheetPage::ckbEditDelClick() {
    TPastEntryPanel &panel = *gbxEdit;
    if (!panel.ckbEditDel->isChecked())
        return;
    if (ShowMessageBox(QStringLiteral("This will delete the flow sheet entry associated with this specific "
                                      "date.  OK?"),
                       QStringLiteral("Delete Flowsheet Entry"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes) {
        panel.ckbEditDel->setChecked(false);
        return;
    }
    // What the panel showed comes back when the deletion is not filed, so nothing typed is lost.
    const QDate date = panel.dtpEdit->date();
    // Copied before the fields are cleared below; the order here is the order of the indexes used
    // to restore them.
    const QStringList fields{panel.edtEditINR->text(), panel.edtPN->text(), panel.edtTWD->text(),
                             panel.memEDIT->toPlainText()};
    // The deletion goes out under the date the entry was opened with, not one the user has picked
    // since.
    if (const auto stored = WorkstationFormats::parseShortDate(FEditStoredDate))
        panel.dtpEdit->setDate(*stored);
    panel.edtEditINR->clear();
    panel.edtPN->clear();
    panel.edtTWD->clear();
    panel.memEDIT->clear();
    // On success ChangeFiled has already emptied and hidden the panel, so the saved values are put
    // back just on failure.
    if (!ApplyChange()) {
        panel.dtpEdit->setDate(date);
        panel.edtEditINR->setText(fields[0]);
        panel.edtPN->setText(fields[1]);
        panel.edtTWD->setText(fields[2]);
        panel.memEDIT->setPlainText(fields[3]);
    }
    panel.ckbEditDel->setChecked(false);
}

// Must be called while the row is still open, since FEditRow says which row to update. With no row
// open it sets the flag and changes nothing else.
void TFlowsheetPage::ChangeFiled(const TEntryEdit &edit) {
    FChangeFiled = true;
    const int row = FEditRow;
    if (row < 0)
        return;
    setCellText(stgAC, row, 0, WorkstationFormats::shortDate(edit.Date));
    setCellText(stgAC, row, 1, ShownCell(1, edit.Inr));
    setCellText(stgAC, row, 2, edit.PatientNotice);
    setCellText(stgAC, row, 3, ShownCell(3, edit.WeeklyDose));
    TFlowEntry &entry = FEntries[row];
    entry.comments = EditedComments(edit);
    // The server no longer holds them, so the row stops marking them.
    if (edit.RemoveComplications) {
        entry.complications.clear();
        setCellText(stgAC, row, 4, QString());
    }
    lblFlowComments->setText(QStringLiteral("Comments:"));
    memFlowComments->setPlainText(entry.comments.join(u'\n'));
    // Comes after the row is updated, because CloseEditPanel resets FEditRow.
    SetEditMode(false);
    CloseEditPanel();
}

void TFlowsheetPage::CloseEditPanel() {
    TPastEntryPanel &panel = *gbxEdit;
    // From here EditPanelOpen is false and another row can be opened.
    FEditRow = -1;
    FKeptNextDrawLine.clear();
    // Enabled again before the setFocus at the end, as a disabled widget does not take the focus.
    stgAC->setEnabled(true);
    btnEdit->setEnabled(!FEntries.isEmpty());
    panel.setTitle(EditHeading);
    panel.edtEditINR->clear();
    panel.edtPN->clear();
    panel.edtTWD->clear();
    panel.lblEditDuz->clear();
    // A choice made for one entry is never carried to the next.
    panel.ckbEditDel->setChecked(false);
    panel.ckbEditCompR->setChecked(false);
    panel.hide();
    panel.memEDIT->clear();
    stgAC->setFocus();
}
