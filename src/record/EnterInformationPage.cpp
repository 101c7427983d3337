/*
 * Builds the inner tabs for outside lab data, a new flow sheet entry, complications and the
 * completion notice, and fills them from the patient's record. The constructor creates every
 * control through the Create methods, so the other methods can rely on them. ShowLastVisit and
 * EnterNewPatientMode both pass their dosing through ShowDosing, while RestoreTempSavedEntry puts
 * back the lab values and comments of an unfinished entry. The outside lab's name box is shared
 * state: the methods that load a record fill it, and ShowStartingInnerPage chooses the tab by it.
 */
#include "EnterInformationPage.h"

#include "Clock.h"
#include "PageControls.h"
#include "QXCtrls.h"
#include "WorkstationFormats.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sunday comes first, as in edtCT and edtCM. The texts serve both as column headings and as the
// ends of object names, so edtCT[1] is "edtCTMon"; changing one renames the controls.
const char *const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

} // namespace

TEnterInformationPage::TEnterInformationPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsInfo"));
    auto *layout = new QVBoxLayout(this);
    pcInfo = named(new QTabWidget(this), "pcInfo");
    pcInfo->setAccessibleName(QStringLiteral("Enter Information pages"));
    layout->addWidget(pcInfo);
    pcInfo->addTab(tsOLD = CreateOutsideLabPage(), QStringLiteral("Enter Outside Lab Data"));
    pcInfo->addTab(tsNewFSEntry = CreateNewEntryPage(), QStringLiteral("New Flow Sheet Entry"));
    pcInfo->addTab(tsComplications = CreateComplicationsPage(), QStringLiteral("Complications"));
    // The index is kept because hiding and disabling a tab go by index, not by widget.
    const int hidden = pcInfo->addTab(tsHidden = CreateEntryCompletePage(), QString());
    pcInfo->setTabVisible(hidden, false);
    // Ctrl+Tab passes over a disabled tab; only completing the entry shows this one.
    pcInfo->tabBar()->setTabEnabled(hidden, false);
}

QWidget *TEnterInformationPage::CreateOutsideLabPage() {
    // Made without a parent, like the other inner pages; addTab in the constructor takes
    // ownership.
    auto *page = named(new QWidget, "tsOLD");
    auto *old = new QFormLayout(page);
    edtOLDLoc = edit("edtOLDLoc", page);
    edtOLDPhone = edit("edtOLDPhone", page);
    edtOLDFax = edit("edtOLDFax", page);
    edtOLDINR = edit("edtOLDINR", page);
    dtpOLD = datePicker("dtpOLD", page);
    old->addRow(QStringLiteral("Outside Lab:"), edtOLDLoc);
    old->addRow(QStringLiteral("Phone:"), edtOLDPhone);
    old->addRow(QStringLiteral("Fax:"), edtOLDFax);
    old->addRow(QStringLiteral("INR:"), edtOLDINR);
    old->addRow(QStringLiteral("INR Date:"), dtpOLD);
    return page;
}

QWidget *TEnterInformationPage::CreateNewEntryPage() {
    auto *page = named(new QWidget, "tsNewFSEntry");
    auto *entry = new QGridLayout(page);
    lblNewEntry = label(QStringLiteral("New Flow Sheet Entry:"), "lblNewEntry", page);
    entry->addWidget(lblNewEntry, 0, 0, 1, 2);
    gbxDosing = box(QStringLiteral("Daily Dosing"), "gbxDosing", page);
    auto *dosing = new QGridLayout(gbxDosing);
    dosing->addWidget(new QLabel(QStringLiteral("Tablets"), gbxDosing), 1, 0);
    dosing->addWidget(new QLabel(QStringLiteral("mg"), gbxDosing), 2, 0);
    // Column 0 holds the row captions, so day d stands in column d + 1: Sunday in 1, Saturday in
    // 7, and the totals after them in 8. Row 0 has the day names, row 1 the tablets and row 2 the
    // milligrams.
    for (int d = 0; d < 7; ++d) {
        dosing->addWidget(new QLabel(QString::fromLatin1(weekdays[d]), gbxDosing), 0, d + 1, Qt::AlignCenter);
        const QByteArray day(weekdays[d]);
        edtCT[d] = named(new QLineEdit(gbxDosing), ("edtCT" + day).constData());
        edtCM[d] = named(new QLineEdit(gbxDosing), ("edtCM" + day).constData());
        // Only the tablets are typed; the milligrams are filled by code, as in ShowDosing.
        edtCM[d]->setReadOnly(true);
        // QLocale numbers the days from Monday as 1 to Sunday as 7, while d is 0 for Sunday, so 0
        // becomes 7 and 1 to 6 stay as they are. English is fixed so that the spoken names match
        // the captions whatever the workstation's locale.
        const QString dayName = QLocale(QLocale::English).dayName(d == 0 ? 7 : d);
        edtCT[d]->setAccessibleName(dayName + QStringLiteral(" tablets"));
        edtCM[d]->setAccessibleName(dayName + QStringLiteral(" milligrams"));
        for (QLineEdit *e : {edtCT[d], edtCM[d]})
            e->setMaximumWidth(48);
        dosing->addWidget(edtCT[d], 1, d + 1);
        dosing->addWidget(edtCM[d], 2, d + 1);
    }
    dosing->addWidget(new QLabel(QStringLiteral("Total"), gbxDosing), 0, 8, Qt::AlignCenter);
    edtTotT = edit("edtTotT", gbxDosing, true);
    edtTotM = edit("edtTotM", gbxDosing, true);
    edtTotT->setMaximumWidth(56);
    edtTotM->setMaximumWidth(56);
    edtTotT->setAccessibleName(QStringLiteral("Weekly total tablets"));
    edtTotM->setAccessibleName(QStringLiteral("Weekly total milligrams"));
    dosing->addWidget(edtTotT, 1, 8);
    dosing->addWidget(edtTotM, 2, 8);
    lblPS = label(QStringLiteral("Pill Strength:"), "lblPS", gbxDosing);
    cboPS = named(new TQXComboBox(gbxDosing), "cboPS");
    for (const char *strength : {"1", "2", "2.5", "3", "4", "5", "6", "7.5", "10"})
        cboPS->Items().Add(QString::fromLatin1(strength));
    nameCombo(cboPS, QStringLiteral("Pill Strength"));
    lblPS->setBuddy(cboPS);
    dosing->addWidget(lblPS, 3, 0, 1, 2);
    dosing->addWidget(cboPS, 3, 2, 1, 2);
    ckbTWD = named(new QCheckBox(QStringLiteral("Record total weekly dose"), gbxDosing), "ckbTWD");
    dosing->addWidget(ckbTWD, 3, 4, 1, 5);
    entry->addWidget(gbxDosing, 1, 0, 1, 2);

    auto *values = new QFormLayout;
    edtHCT = edit("edtHCT", page);
    edtPN = edit("edtPN", page);
    values->addRow(QStringLiteral("HCT:"), edtHCT);
    values->addRow(QStringLiteral("Pt Notice:"), edtPN);
    entry->addLayout(values, 2, 0);

    pnlNewComments = box(QStringLiteral("Comments"), "pnlNewComments", page);
    auto *comments = new QVBoxLayout(pnlNewComments);
    memNewComments = memo("memNewComments", pnlNewComments);
    memNewComments->setAccessibleName(QStringLiteral("Comments"));
    btnUpdate = named(new QPushButton(QStringLiteral("&Update"), pnlNewComments), "btnUpdate");
    // The button and the comments box both start hidden. RestoreTempSavedEntry shows the two,
    // EnterNewPatientMode only the box.
    btnUpdate->hide();
    comments->addWidget(memNewComments);
    comments->addWidget(btnUpdate, 0, Qt::AlignRight);
    pnlNewComments->hide();
    entry->addWidget(pnlNewComments, 2, 1);
    // The empty row 3 takes the spare height, so the rows above are not pulled apart in a tall
    // window.
    entry->setRowStretch(3, 1);
    return page;
}

QWidget *TEnterInformationPage::CreateComplicationsPage() {
    auto *page = named(new QWidget, "tsComplications");
    auto *complications = new QFormLayout(page);
    dtpComp = datePicker("dtpComp", page);
    complications->addRow(QStringLiteral("Date of complication:"), dtpComp);
    btnCompExit = named(new QPushButton(QStringLiteral("File complication and &EXIT"), page), "btnCompExit");
    complications->addRow(btnCompExit);
    return page;
}

QWidget *TEnterInformationPage::CreateEntryCompletePage() {
    auto *page = named(new QWidget, "tsHidden");
    auto *hidden = new QVBoxLayout(page);
    lblHiddenDone =
        label(QStringLiteral("Flow Sheet Entry Complete!\r\n\r\nProceed to the Exit tab to complete your "
                             "visit, the Complications tab to document a bleed \r\nor clot, or return to "
                             "any tab to modify your entry."),
              "lblHiddenDone", page);
    hidden->addWidget(lblHiddenDone);
    hidden->addStretch();
    return page;
}

void TEnterInformationPage::ShowInnerPage(QWidget *innerPage) {
    // The widget must be one of the pages the constructor added.
    pcInfo->setCurrentWidget(innerPage);
}

// Goes by the text now in the lab's name box, so call it after ShowLastVisit or
// RestoreTempSavedEntry has had its chance to fill that box.
void TEnterInformationPage::ShowStartingInnerPage() {
    pcInfo->setCurrentWidget(NamesOutsideLab(edtOLDLoc->text()) ? tsOLD : tsNewFSEntry);
}

// Only the outside INR takes the entry's date; a complication starts from today even when the
// entry is for another day.
void TEnterInformationPage::SetEntryDate(QDate entryDate) {
    dtpOLD->setDate(entryDate);
    dtpComp->setDate(Clock::today());
}

// An empty phone or fax leaves its box alone, so a number already shown survives a record that
// lacks one.
void TEnterInformationPage::ShowLabContact(const TFlowEntry &entry) {
    if (!entry.labPhone().isEmpty())
        edtOLDPhone->setText(entry.labPhone());
    if (!entry.labFax().isEmpty())
        edtOLDFax->setText(entry.labFax());
}

// A last visit without a lab leaves the lab boxes and the current tab untouched; the dosing is
// seeded either way.
void TEnterInformationPage::ShowLastVisit(const TFlowEntry &last) {
    if (last.hasLab()) {
        ShowLabContact(last);
        // The clinic's own lab is not an outside lab, so its name is cleared from the box instead
        // of shown. The phone and fax have been filled by then in both cases.
        if (!IsClinicLab(last.labLocation())) {
            edtOLDLoc->setText(last.labLocation());
            pcInfo->setCurrentWidget(tsOLD);
        } else {
            edtOLDLoc->clear();
        }
    }
    ShowDosing(DosingSeedFromLastVisit(last));
}

// The milligrams and their total are written even when empty, so figures from an earlier seed do
// not linger. An empty strength, tablet count or tablet total leaves its box as it was. value(day)
// gives an empty text past the end of a list, so a seed without days clears all seven milligram
// boxes.
void TEnterInformationPage::ShowDosing(const TDosingSeed &seed) {
    if (!seed.pillStrength.isEmpty())
        cboPS->setText(seed.pillStrength);
    for (int day = 0; day < 7; ++day) {
        edtCM[day]->setText(seed.milligrams.value(day));
        if (!seed.tablets.value(day).isEmpty())
            edtCT[day]->setText(seed.tablets.value(day));
    }
    edtTotM->setText(seed.totalMilligrams);
    if (!seed.totalTablets.isEmpty())
        edtTotT->setText(seed.totalTablets);
}

// The two entries play different parts: last decides whether there is an outside lab, an INR or an
// HCT to restore and gives the lab's name and contact, while saved gives the INR, its date, the
// HCT, the patient notice and the comments.
void TEnterInformationPage::RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last) {
    pnlNewComments->show();
    btnUpdate->show();
    lblNewEntry->setText(QStringLiteral("Flow Sheet Entry in Progress:"));
    // A copy, since its last line is blanked below and the saved entry must keep its own.
    QStringList comments = saved.comments;
    // The last line is the status line the temporary save wrote.
    if (!comments.isEmpty())
        comments.last().clear();
    // The last line was blanked, not removed, so the text ends in a line break: "a", "b" and a
    // status line show as "a", "b" and an empty line.
    memNewComments->setPlainText(comments.join(u'\n'));
    const QString location = last.labLocation();
    if (NamesOutsideLab(location)) {
        edtOLDLoc->setText(location);
        ShowLabContact(last);
        if (!last.inr().isEmpty()) {
            edtOLDINR->setText(saved.inr());
            const auto date = WorkstationFormats::parseShortDate(saved.inrDate());
            // A date that cannot be read leaves the picker at the date it already had.
            if (date)
                dtpOLD->setDate(*date);
        }
    }
    if (!last.hct().isEmpty())
        edtHCT->setText(saved.hctValue());
    edtPN->setText(saved.patientNotice());
}

void TEnterInformationPage::EnterNewPatientMode(const TDosingSeed &seed) {
    pnlNewComments->show();
    // The caption is built from the one now shown, so a second call would start from a caption
    // already marked.
    lblPS->setText(requiredCaption(lblPS->text()));
    markRequired(cboPS);
    // No method of this page enables the button again; whoever owns the page has to.
    btnCompExit->setEnabled(false);
    ckbTWD->setChecked(false);
    ShowDosing(seed);
    gbxDosing->setTitle(QStringLiteral("Suggested Daily Dosing"));
}
