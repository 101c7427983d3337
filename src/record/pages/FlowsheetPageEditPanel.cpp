/*
 * Builds the widgets for correcting one flowsheet entry and does nothing with them itself: no
 * signal is connected and no entry is loaded here. The flowsheet page, a friend class, connects
 * the buttons and check boxes, fills the fields when a row is opened, reads them when the change
 * is confirmed and empties them on closing. The widgets are children of the panel, so Qt deletes
 * them with it.
 */
#include "FlowsheetPageEditPanel.h"

#include "FiledTextGuard.h"
#include "PageControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ties the label to its field through the buddy link, which accessibility tools can use to name
// the field; the field must therefore exist before its label is made.
QLabel *buddyLabel(const QString &text, const char *name, QWidget *buddy, QWidget *parent) {
    QLabel *l = label(text, name, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

TPastEntryPanel::TPastEntryPanel(QWidget *parent) : QGroupBox(QStringLiteral("EDIT MODE"), parent) {
    setObjectName(QStringLiteral("gbxEdit"));
    setAccessibleName(QStringLiteral("Edit the selected flowsheet entry"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    dtpEdit = datePicker("dtpEdit", this);
    dtpEdit->setAccessibleName(QStringLiteral("INR date of the entry"));
    edtEditINR = edit("edtEditINR", this);
    edtEditINR->setAccessibleName(QStringLiteral("INR of the entry"));
    edtPN = edit("edtPN", this);
    GuardFiledText(edtPN, TCaretRule::Refused);
    edtPN->setAccessibleName(QStringLiteral("Patient notified"));
    // The weekly dose follows from the daily doses, which are not edited here.
    edtTWD = edit("edtTWD", this, true);
    edtTWD->setAccessibleName(QStringLiteral("Total weekly dose, read only"));
    fields->addRow(buddyLabel(QStringLiteral("Date:"), "lblEditDate", dtpEdit, this), dtpEdit);
    fields->addRow(buddyLabel(QStringLiteral("INR:"), "lblEditINR", edtEditINR, this), edtEditINR);
    fields->addRow(buddyLabel(QStringLiteral("Pt Notified:"), "lblEditPN", edtPN, this), edtPN);
    fields->addRow(buddyLabel(QStringLiteral("TWD:"), "lblEditTWD", edtTWD, this), edtTWD);
    layout->addLayout(fields);

    memEDIT = memo("memEDIT", this);
    GuardFiledText(memEDIT);
    memEDIT->setAccessibleName(QStringLiteral("Comments of the entry being edited"));
    layout->addWidget(buddyLabel(QStringLiteral("Comments:"), "lblEditComments", memEDIT, this));
    // The stretch of 1 gives the comments the spare height; the rows above and below keep their
    // own.
    layout->addWidget(memEDIT, 1);
    // Empty until a row is opened, and left empty for an entry that names nobody.
    lblEditDuz = label(QString(), "lblEditDuz", this);
    lblEditDuz->setAccessibleDescription(QStringLiteral("Who entered the entry"));
    layout->addWidget(lblEditDuz);

    // Ticking this starts the deletion at once through the page's handler, whereas the box below
    // is a choice that goes out with the change.
    ckbEditDel = named(new QCheckBox(QStringLiteral("&Delete Entire Entry"), this), "ckbEditDel");
    ckbEditDel->setAccessibleName(QStringLiteral("Delete the entire entry"));
    ckbEditCompR = named(new QCheckBox(QStringLiteral("&Remove Complication(s)"), this), "ckbEditCompR");
    ckbEditCompR->setAccessibleName(QStringLiteral("Remove the entry's complications"));
    layout->addWidget(ckbEditDel);
    layout->addWidget(ckbEditCompR);

    auto *buttons = new QHBoxLayout;
    btnEditOK = named(new QPushButton(QStringLiteral("&OK"), this), "btnEditOK");
    btnEditOK->setAccessibleName(QStringLiteral("Apply the change to the entry"));
    btnEditCan = named(new QPushButton(QStringLiteral("&Cancel"), this), "btnEditCan");
    btnEditCan->setAccessibleName(QStringLiteral("Cancel editing the entry"));
    buttons->addStretch(1);
    buttons->addWidget(btnEditOK);
    buttons->addWidget(btnEditCan);
    layout->addLayout(buttons);
}
