/*
 * Lays out the entry form and fills it in one of three ways: ShowDosing puts in a week's doses,
 * RestoreTempSavedEntry brings back an entry in progress, and EnterNewPatientMode prepares the
 * form for a new patient and calls ShowDosing for the figures. The comments panel and its Update
 * button start hidden, and the last two methods decide which of them appear. No dose is calculated
 * here; tablets, milligrams and totals are shown as the seed gives them.
 */
#include "NewEntryPage.h"

#include "PageControls.h"
#include "QXCtrls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Index 0 is Sunday, the order that edtCT, edtCM and the seed's days share; the text serves both
// as the column heading and as the end of each field's object name.
const char *const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

} // namespace

TNewEntryPage::TNewEntryPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsNewFSEntry"));
    auto *entry = new QGridLayout(this);
    lblNewEntry = label(QStringLiteral("New Flow Sheet Entry:"), "lblNewEntry", this);
    entry->addWidget(lblNewEntry, 0, 0, 1, 2);
    gbxDosing = box(QStringLiteral("Daily Dosing"), "gbxDosing", this);
    auto *dosing = new QGridLayout(gbxDosing);
    dosing->addWidget(new QLabel(QStringLiteral("Tablets"), gbxDosing), 1, 0);
    dosing->addWidget(new QLabel(QStringLiteral("mg"), gbxDosing), 2, 0);
    for (int d = 0; d < 7; ++d) {
        dosing->addWidget(new QLabel(QString::fromLatin1(weekdays[d]), gbxDosing), 0, d + 1, Qt::AlignCenter);
        const QByteArray day(weekdays[d]);
        edtCT[d] = named(new QLineEdit(gbxDosing), ("edtCT" + day).constData());
        edtCM[d] = named(new QLineEdit(gbxDosing), ("edtCM" + day).constData());
        edtCM[d]->setReadOnly(true);
        // QLocale counts Monday as 1 and Sunday as 7, so only index 0 needs mapping: 0 asks for
        // day 7, while 3 asks for day 3, Wednesday.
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
    edtHCT = edit("edtHCT", this);
    edtPN = edit("edtPN", this);
    values->addRow(QStringLiteral("HCT:"), edtHCT);
    values->addRow(QStringLiteral("Pt Notice:"), edtPN);
    entry->addLayout(values, 2, 0);

    pnlNewComments = box(QStringLiteral("Comments"), "pnlNewComments", this);
    auto *comments = new QVBoxLayout(pnlNewComments);
    memNewComments = memo("memNewComments", pnlNewComments);
    memNewComments->setAccessibleName(QStringLiteral("Comments"));
    btnUpdate = named(new QPushButton(QStringLiteral("&Update"), pnlNewComments), "btnUpdate");
    // Hidden in its own right, so showing the panel does not bring the button along; it needs its
    // own show().
    btnUpdate->hide();
    comments->addWidget(memNewComments);
    comments->addWidget(btnUpdate, 0, Qt::AlignRight);
    pnlNewComments->hide();
    entry->addWidget(pnlNewComments, 2, 1);
    entry->setRowStretch(3, 1);
}

// Milligrams and their total are overwritten even with blanks, while a blank strength, tablet
// count or tablet total leaves what the field holds. A day the seed lacks reads as blank: if only
// Sunday and Monday are given, the other five milligram fields are emptied and their tablet fields
// stay.
void TNewEntryPage::ShowDosing(const TDosingSeed &seed) {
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

void TNewEntryPage::RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last) {
    pnlNewComments->show();
    btnUpdate->show();
    lblNewEntry->setText(QStringLiteral("Flow Sheet Entry in Progress:"));
    QStringList comments = saved.comments;
    // The last line is the status line the temporary save wrote.
    if (!comments.isEmpty())
        comments.last().clear();
    // The cleared last line still counts in the join, so two comment lines and the status line
    // give the two lines and an empty third, where typing can go on; a lone status line gives an
    // empty box.
    memNewComments->setPlainText(comments.join(u'\n'));
    if (!last.hct().isEmpty())
        edtHCT->setText(saved.hctValue());
    edtPN->setText(saved.patientNotice());
}

void TNewEntryPage::EnterNewPatientMode(const TDosingSeed &seed) {
    pnlNewComments->show();
    lblPS->setText(requiredCaption(lblPS->text()));
    markRequired(cboPS);
    ckbTWD->setChecked(false);
    ShowDosing(seed);
    gbxDosing->setTitle(QStringLiteral("Suggested Daily Dosing"));
}
