/*
 * Builds the page where a visit's dosing, patient notice and comments are entered, and hands back
 * what the user left in them. The constructor makes the dosing box first, because the summary's
 * weekly dose label follows that box's milligram total through a signal. Most buttons emit a
 * signal and leave the outcome to the listener, while the comments' accept and cancel share one
 * flag that EntryCommentsAccepted reports. CreateDosingBox installs the event filters and change
 * signals through which the day boxes and the strength box reach their rules in
 * NewEntryPageDosing.cpp.
 */
#include "NewEntryPage.h"

#include "DoseAdviceBox.h"
#include "FiledTextGuard.h"
#include "PageControls.h"
#include "QXCtrls.h"
#include "ScreenReader.h"
#include "WorkstationFormats.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These become part of the object names, as in edtCTThu, while weekdayCaptions is what the user
// reads. They differ at Thursday ("Thu" against "Thur"), so one cannot stand in for the other
// without renaming widgets.
const char *const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const weekdayCaptions[7] = {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
// The clear button's handler compares the button's text with this caption to tell clearing from
// undoing, so the button has to carry exactly this text whenever the INR is not cleared.
const QString clearCaption = QStringLiteral("C&lear INR");

} // namespace

TNewEntryPage::TNewEntryPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsNewFSEntry"));
    auto *entry = new QGridLayout(this);
    lblNewEntry = label(QStringLiteral("New Flow Sheet Entry:"), "lblNewEntry", this);
    entry->addWidget(lblNewEntry, 0, 0, 1, 2);
    CreateDosingBox();
    entry->addWidget(gbxDosing, 1, 0, 1, 2);
    // Qt's default tab order follows creation, so making the advice box here puts it between the
    // dosing box and the notice for the keyboard, although its grid row is filled further down.
    gbxDoseAdvice = new TDoseAdviceBox(this);
    connect(gbxDoseAdvice, &TDoseAdviceBox::adviceUsed, this, &TNewEntryPage::doseAdviceUsed);

    auto *values = new QFormLayout;
    edtPN = edit("edtPN", this);
    GuardFiledText(edtPN, TCaretRule::Refused);
    edtPN->setAccessibleName(QStringLiteral("Patient notice"));
    // Enter in the notice goes on to the comments, as the next thing written.
    connect(edtPN, &QLineEdit::returnPressed, this, [this] { memNewComments->setFocus(); });
    values->addRow(QStringLiteral("Pt Notice:"), edtPN);
    lblSumINR = label(QString(), "lblSumINR", this);
    lblSumINRDate = label(QString(), "lblSumINRDate", this);
    lblSumNoteDate = label(QString(), "lblSumNoteDate", this);
    lblSumTWD = label(QString(), "lblSumTWD", this);
    values->addRow(QStringLiteral("INR:"), lblSumINR);
    values->addRow(QStringLiteral("INR Date:"), lblSumINRDate);
    values->addRow(QStringLiteral("Note Date:"), lblSumNoteDate);
    values->addRow(QStringLiteral("TWD:"), lblSumTWD);
    btnClearINR = named(new QPushButton(QStringLiteral("C&lear INR"), this), "btnClearINR");
    btnMissed = named(new QPushButton(QStringLiteral("&Missed Appt"), this), "btnMissed");
    btnMissed->setAccessibleName(QStringLiteral("Missed appointment"));
    // The button asks and does not change itself: it sends true while it shows the clear caption
    // and false while it shows "&Undo". The caption turns over when ShowInrCleared is called, so a
    // request that is not carried out leaves the button as it was.
    connect(btnClearINR, &QPushButton::clicked, this,
            [this] { emit clearInrRequested(btnClearINR->text() == clearCaption); });
    connect(btnMissed, &QPushButton::clicked, this, [this] { emit missedAppointment(); });
    auto *inrButtons = new QHBoxLayout;
    inrButtons->addWidget(btnClearINR);
    inrButtons->addWidget(btnMissed);
    inrButtons->addStretch();
    values->addRow(inrButtons);
    entry->addLayout(values, 3, 0);

    pnlNewComments = box(QStringLiteral("Comments"), "pnlNewComments", this);
    auto *comments = new QVBoxLayout(pnlNewComments);
    memNewComments = memo("memNewComments", pnlNewComments);
    GuardFiledText(memNewComments);
    memNewComments->setAccessibleName(QStringLiteral("Comments"));
    btnUpdate = named(new QPushButton(QStringLiteral("&Update"), pnlNewComments), "btnUpdate");
    // Stays hidden for a fresh entry; RestoreTempSavedEntry brings it up when a saved one is
    // resumed.
    btnUpdate->hide();
    connect(btnUpdate, &QPushButton::clicked, this, [this] { emit summaryWanted(); });
    btnNewOK = named(new QPushButton(QStringLiteral("&OK"), pnlNewComments), "btnNewOK");
    btnNewCancel = named(new QPushButton(QStringLiteral("&Cancel"), pnlNewComments), "btnNewCancel");
    btnNewOK->setAccessibleName(QStringLiteral("Accept the comments"));
    btnNewCancel->setAccessibleName(QStringLiteral("Cancel the comments"));
    connect(btnNewOK, &QPushButton::clicked, this, [this] { btnNewOKClick(); });
    connect(btnNewCancel, &QPushButton::clicked, this, [this] { btnNewCancelClick(); });
    comments->addWidget(memNewComments);
    auto *commentButtons = new QHBoxLayout;
    commentButtons->addWidget(btnNewOK);
    commentButtons->addWidget(btnNewCancel);
    commentButtons->addStretch();
    commentButtons->addWidget(btnUpdate);
    comments->addLayout(commentButtons);
    entry->addWidget(pnlNewComments, 3, 1);
    // Below the dosing box it suggests a change to.
    entry->addWidget(gbxDoseAdvice, 2, 0, 1, 2);
    // Row 4 holds nothing and takes the spare height, which keeps the rows above it together at
    // the top.
    entry->setRowStretch(4, 1);
    // The summary's weekly dose is the one the box holds, never an earlier schedule's.
    connect(edtTotM, &QLineEdit::textChanged, lblSumTWD, &QLabel::setText);
}

// Turns the page from a new entry into a resumed one: it shows the update button, changes the
// heading and refills the comments and the notice. The dosing is not touched here; that comes
// through ShowDosing.
void TNewEntryPage::RestoreTempSavedEntry(const TFlowEntry &saved) {
    btnUpdate->show();
    lblNewEntry->setText(QStringLiteral("Flow Sheet Entry in Progress:"));
    // Works on a copy, so the caller's record keeps its status line. That line is emptied rather
    // than removed: two lines, a remark and the status, come back as the remark followed by a line
    // break, and a lone status line gives an empty box.
    QStringList comments = saved.comments;
    // The last line is the status line the temporary save wrote.
    if (!comments.isEmpty())
        comments.last().clear();
    memNewComments->setPlainText(comments.join(u'\n'));
    edtPN->setText(saved.patientNotice());
}

// Lays the week out as a grid: captions in row 0, tablets in row 1, milligrams in row 2, the
// buttons in row 3 and the strength in row 4. Column 0 holds the row captions, columns 1 to 7
// Sunday to Saturday, and column 8 the totals, hence the d + 1 for day d.
void TNewEntryPage::CreateDosingBox() {
    gbxDosing = box(QStringLiteral("Current Daily Dosing"), "gbxDosing", this);
    auto *dosing = new QGridLayout(gbxDosing);
    dosing->addWidget(new QLabel(QStringLiteral("tablets:"), gbxDosing), 1, 0);
    dosing->addWidget(new QLabel(QStringLiteral("mgs:"), gbxDosing), 2, 0);
    for (int d = 0; d < 7; ++d) {
        dosing->addWidget(new QLabel(QString::fromLatin1(weekdayCaptions[d]), gbxDosing), 0, d + 1,
                          Qt::AlignCenter);
        const QByteArray day(weekdays[d]);
        edtCT[d] = named(new QLineEdit(gbxDosing), ("edtCT" + day).constData());
        edtCM[d] = named(new QLineEdit(gbxDosing), ("edtCM" + day).constData());
        // Qt numbers the days from Monday as 1 to Sunday as 7, while this page counts from Sunday
        // as 0. Day 0 therefore asks for 7, and days 1 to 6 already match. The English locale
        // keeps the spoken names in the language of the captions.
        const QString dayName = QLocale(QLocale::English).dayName(d == 0 ? 7 : d);
        edtCT[d]->setAccessibleName(dayName + QStringLiteral(" tablets"));
        edtCM[d]->setAccessibleName(dayName + QStringLiteral(" milligrams"));
        for (QLineEdit *e : {edtCT[d], edtCM[d]}) {
            e->setMaximumWidth(64);
            // The filter sees keys and focus before the box does, and textChanged also reports
            // text set by code. Both are needed: the recomputation writes into these boxes without
            // any key being pressed.
            e->installEventFilter(this);
            connect(e, &QLineEdit::textChanged, this, [this, e] { DayBoxChanged(e); });
        }
        dosing->addWidget(edtCT[d], 1, d + 1);
        dosing->addWidget(edtCM[d], 2, d + 1);
    }
    dosing->addWidget(new QLabel(QStringLiteral("Totals"), gbxDosing), 0, 8, Qt::AlignCenter);
    edtTotT = edit("edtTotT", gbxDosing, true);
    edtTotM = edit("edtTotM", gbxDosing, true);
    edtTotT->setMaximumWidth(72);
    edtTotM->setMaximumWidth(72);
    edtTotT->setAccessibleName(QStringLiteral("Weekly total tablets"));
    edtTotM->setAccessibleName(QStringLiteral("Weekly total milligrams"));
    dosing->addWidget(edtTotT, 1, 8);
    dosing->addWidget(edtTotM, 2, 8);

    btnDD = named(new QPushButton(QStringLiteral("Change &daily dosing"), gbxDosing), "btnDD");
    btnCanDose = named(new QPushButton(QStringLiteral("&Cancel"), gbxDosing), "btnCanDose");
    btnCanDose->setAccessibleName(QStringLiteral("Cancel the dosing changes"));
    btnCanDose->hide();
    connect(btnDD, &QPushButton::clicked, this, [this] { btnDDClick(); });
    connect(btnCanDose, &QPushButton::clicked, this, [this] { btnCanDoseClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDD);
    buttons->addWidget(btnCanDose);
    buttons->addStretch();
    dosing->addLayout(buttons, 3, 1, 1, 8);

    lblPS = label(QStringLiteral("Pill Strength (mg):"), "lblPS", gbxDosing);
    cboPS = named(new TQXComboBox(gbxDosing), "cboPS");
    // The entries go in with the order of PillStrengthChoices, because ShowPillStrength selects
    // one by the index that PillStrengthIndex returns.
    for (const QString &strength : PillStrengthChoices)
        cboPS->Items().Add(RecordNumbers::toWorkstation(strength));
    cboPS->setListItemsOnly(true);
    cboPS->setMaxLength(4);
    cboPS->setMaximumWidth(80);
    nameCombo(cboPS, QStringLiteral("Pill Strength in milligrams"));
    // The keyboard focus sits in the combo's inner edit, so the filter goes there; eventFilter
    // compares against this same widget to notice that the strength was left.
    cboPS->EditBox()->installEventFilter(this);
    lblPS->setBuddy(cboPS->EditBox());
    ckbTWD = named(new QCheckBox(QStringLiteral("Record total weekly dose"), gbxDosing), "ckbTWD");
    ckbTWD->setChecked(true);
    auto *strength = new QHBoxLayout;
    strength->addWidget(lblPS);
    strength->addWidget(cboPS);
    strength->addSpacing(16);
    strength->addWidget(ckbTWD);
    strength->addStretch();
    dosing->addLayout(strength, 4, 0, 1, 9);
    // Room to spare goes to the right of the totals, not between the captions and the days.
    dosing->setColumnStretch(9, 1);
    // Comes after all the controls exist, since it touches the day boxes, totals, strength, cancel
    // button and the caption of btnDD. The page thus starts locked, with the strength open to
    // choice.
    SetDayBoxesEnabled(false);
    SetDosingTabOrder();
}

// Chains the boxes pair by pair, each one set to follow the one before it in the list. With a
// screen reader the chain runs Sunday tablets, Sunday milligrams, Monday tablets and so on. The
// choice is made once, while the page is built, so a reader started later does not alter it.
void TNewEntryPage::SetDosingTabOrder() {
    // The strength row sits under the days and their buttons, and Tab reads it last.
    QList<QWidget *> order;
    // A screen reader user hears a day's tablets and then its milligrams; others move along a row.
    if (ScreenReader::isRunning()) {
        for (int d = 0; d < 7; ++d)
            order << edtCT[d] << edtCM[d];
    } else {
        order.append({std::begin(edtCT), std::end(edtCT)});
        order.append({std::begin(edtCM), std::end(edtCM)});
    }
    order << edtTotT << edtTotM << btnDD << btnCanDose << cboPS->EditBox() << ckbTWD;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The INR arrives in the record's number form and is converted for display; the two dates are
// shown as given. The weekly dose is read from the dosing box, so a caller cannot pass one that
// disagrees with it.
void TNewEntryPage::ShowSummary(const QString &inr, const QString &inrDate, const QString &noteDate) {
    lblSumINR->setText(RecordNumbers::toWorkstation(inr));
    lblSumINRDate->setText(inrDate);
    lblSumNoteDate->setText(noteDate);
    lblSumTWD->setText(edtTotM->text());
}

void TNewEntryPage::ShowInrCleared(bool cleared) {
    btnClearINR->setText(cleared ? QStringLiteral("&Undo") : clearCaption);
}

// The flag and the "NONE" that stands for empty comments are both in place before the signal goes
// out, so a listener that reads Comments or EntryCommentsAccepted sees the final state. Text made
// of spaces alone is not empty and is kept.
void TNewEntryPage::btnNewOKClick() {
    FEntryCommentsAccepted = true;
    if (memNewComments->toPlainText().isEmpty())
        memNewComments->setPlainText(QStringLiteral("NONE"));
    emit commentsAccepted();
}

// Discards the patient notice along with the comments and withdraws an earlier acceptance. No
// signal is sent, so a listener learns of it by asking EntryCommentsAccepted.
void TNewEntryPage::btnNewCancelClick() {
    memNewComments->clear();
    edtPN->clear();
    FEntryCommentsAccepted = false;
}

QString TNewEntryPage::Comments() const {
    return memNewComments->toPlainText();
}

QString TNewEntryPage::PatientNotice() const {
    return edtPN->text();
}

bool TNewEntryPage::RecordTotalWeeklyDose() const {
    return ckbTWD->isChecked();
}

// Gives the box's text in the workstation's number form, unlike DosingTexts, which converts. While
// the user is still in the strength box this may differ from PillStrength, which changes when the
// box is left.
QString TNewEntryPage::TabletStrengthText() const {
    return cboPS->Text();
}
