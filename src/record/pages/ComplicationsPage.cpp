/*
 * Lets the user record a bleeding or thrombotic complication with its date and a comment, and
 * hands the entry over as one plain record. The page files nothing itself: it emits signals, and
 * the owner reads the boxes. Whether something is worth filing is decided by ComplicationCode on
 * the current boxes, both for the comment field and for the file button. The check boxes drive
 * each other through their toggled signals, so changing one in code can run further handlers
 * before the call returns.
 */
#include "ComplicationsPage.h"

#include "Clock.h"
#include "FiledTextGuard.h"
#include "MessageBox.h"
#include "PageControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TComplicationsPage::TComplicationsPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsComplications"));
    auto *page = new QVBoxLayout(this);

    QGroupBox *major = box(QStringLiteral("Major Bleeding Complication"), "gbxMajor", this);
    auto *majors = new QVBoxLayout(major);
    ckbMCH = named(new QCheckBox(QStringLiteral("Resulting in hospitalization"), major), "ckbMCH");
    ckbMCtran =
        named(new QCheckBox(QStringLiteral("Requiring transfusion of 2 or more units"), major), "ckbMCtran");
    ckbMChgb =
        named(new QCheckBox(QStringLiteral("Drop in hemoglobin of 2gm/dl or more"), major), "ckbMChgb");
    ckbMCR = named(new QCheckBox(QStringLiteral("Bleed into critical area or organ"), major), "ckbMCR");
    ckbMCDeath = named(new QCheckBox(QStringLiteral("Death"), major), "ckbMCDeath");
    ckbMCOther = named(new QCheckBox(QStringLiteral("Other (add comment)"), major), "ckbMCOther");
    for (QCheckBox *c : {ckbMCH, ckbMCtran, ckbMChgb, ckbMCR, ckbMCDeath, ckbMCOther}) {
        // The visible captions leave out the group, so the accessible name adds it: "Death" is
        // announced as "Major bleeding: Death".
        c->setAccessibleName(QStringLiteral("Major bleeding: ") + c->text());
        majors->addWidget(c);
    }
    page->addWidget(major);

    ckbMinorC = named(new QCheckBox(QStringLiteral("Minor Bleeding Complication"), this), "ckbMinorC");
    ckbMinorC->setToolTip(QStringLiteral(
        "Minor Bleeding Complication: Any other (ecchymosis, epistaxis, hematuria, etc.) without a definable "
        "cause (i.e. hematuria r/t UTI, bruise r/t trauma, epistaxis r/t URI, etc.)."));
    ckbTT = named(new QCheckBox(QStringLiteral("Thrombotic event: EXPLAIN"), this), "ckbTT");
    page->addWidget(ckbMinorC);
    page->addWidget(ckbTT);
    // Only these two boxes call for an explanation, so only they tick the comment box by
    // themselves.
    connect(ckbMCOther, &QCheckBox::toggled, this, [this](bool checked) { CommentedBoxToggled(checked); });
    connect(ckbTT, &QCheckBox::toggled, this, [this](bool checked) { CommentedBoxToggled(checked); });

    auto *date = new QFormLayout;
    dtpComp = datePicker("dtpComp", this);
    dtpComp->setAccessibleName(QStringLiteral("Date of complication"));
    date->addRow(QStringLiteral("Date of complication:"), dtpComp);
    page->addLayout(date);

    ckbCC = named(new QCheckBox(QStringLiteral("Complication Comment:"), this), "ckbCC");
    memMCother = memo("memMCother", this);
    GuardFiledText(memMCother, TCaretRule::Refused);
    memMCother->setAccessibleName(QStringLiteral("Complication comment"));
    // Hidden until ckbCCToggled finds a complication to comment on.
    memMCother->hide();
    connect(ckbCC, &QCheckBox::toggled, this, [this](bool checked) { ckbCCToggled(checked); });
    page->addWidget(ckbCC);
    page->addWidget(memMCother, 1);

    btnCompFile = named(new QPushButton(QStringLiteral("File &on completion"), this), "btnCompFile");
    btnCompCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCompCancel");
    btnCompCancel->setAccessibleName(QStringLiteral("Cancel the complication"));
    btnCompExit = named(new QPushButton(QStringLiteral("File complication and E&XIT"), this), "btnCompExit");
    connect(btnCompFile, &QPushButton::clicked, this, [this] { btnCompFileClick(); });
    // Passed straight on as a signal, without the check for an empty entry that btnCompFileClick
    // makes.
    connect(btnCompExit, &QPushButton::clicked, this, &TComplicationsPage::fileAloneClicked);
    connect(btnCompCancel, &QPushButton::clicked, this, [this] { btnCompCancelClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCompFile);
    buttons->addWidget(btnCompCancel);
    buttons->addStretch();
    buttons->addWidget(btnCompExit);
    page->addLayout(buttons);
    page->addStretch();
}

void TComplicationsPage::ShowToday() {
    dtpComp->setDate(Clock::today());
}

void TComplicationsPage::EnterNewPatientMode() {
    btnCompExit->setEnabled(false);
}

// A snapshot of the page as it stands. The comment text is included even when its box is unticked,
// so a reader has to look at commentChecked as well.
TComplicationBoxes TComplicationsPage::Boxes() const {
    TComplicationBoxes boxes;
    boxes.death = ckbMCDeath->isChecked();
    boxes.criticalArea = ckbMCR->isChecked();
    boxes.hospitalization = ckbMCH->isChecked();
    boxes.hemoglobinDrop = ckbMChgb->isChecked();
    boxes.transfusion = ckbMCtran->isChecked();
    boxes.otherMajor = ckbMCOther->isChecked();
    boxes.minorBleed = ckbMinorC->isChecked();
    boxes.thromboticEvent = ckbTT->isChecked();
    boxes.commentChecked = ckbCC->isChecked();
    boxes.comment = memMCother->toPlainText();
    boxes.date = dtpComp->date();
    return boxes;
}

// Ticking opens the comment by way of ckbCC. Unticking closes it only while the memo is empty, so
// text already typed is not hidden from the user.
void TComplicationsPage::CommentedBoxToggled(bool checked) {
    if (checked)
        ckbCC->setChecked(true);
    else if (memMCother->toPlainText().isEmpty())
        ckbCC->setChecked(false);
}

void TComplicationsPage::ckbCCToggled(bool checked) {
    if (!checked) {
        memMCother->hide();
        return;
    }
    // toggled arrives after the box has changed, so when "Other" or the thrombotic box ticked
    // ckbCC, that box is already counted here.
    if (ComplicationCode(Boxes()) > 0) {
        memMCother->show();
        memMCother->setFocus();
        return;
    }
    ShowMessageBox(QStringLiteral("Please select a complication to comment on."),
                   QStringLiteral("Select Complication"), MessageFlags::Ok);
    // This calls the same handler again with false, which hides the memo. Hiding does not erase
    // its text.
    ckbCC->setChecked(false);
}

void TComplicationsPage::btnCompFileClick() {
    if (ComplicationCode(Boxes()) > 0)
        emit complicationSettled();
    else
        ShowMessageBox(QStringLiteral("Nothing to file."), QStringLiteral("No Changes"), MessageFlags::Ok);
}

// Signals the same way as a successful filing, so a receiver can tell the two apart only by
// reading the boxes, which are all clear after a cancel. The date is left as it was.
void TComplicationsPage::btnCompCancelClick() {
    // Must come before the boxes are cleared: CommentedBoxToggled leaves the comment box ticked
    // while the memo holds text. Unticking alone never raises the "select a complication" message,
    // which needs ckbCC to be ticked.
    memMCother->clear();
    for (QCheckBox *c : findChildren<QCheckBox *>())
        c->setChecked(false);
    emit complicationSettled();
}

// Sets the button either way, so a call with true also undoes what EnterNewPatientMode did.
void TComplicationsPage::AllowFilingAlone(bool allowed) {
    btnCompExit->setEnabled(allowed);
}
