/*
 * Lets the user pick one line from a list and hands that line back by signal. ShowConsults keeps
 * the full lines in FLines and lists a text for each in the same order, so a row number in the
 * list finds its line. OK and Cancel both hide the panel before they emit.
 */
#include "ConsultPanel.h"

#include "MessageBox.h"
#include "PageControls.h"
#include "VisitServices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TConsultPanel::TConsultPanel(QWidget *page)
    : TFloatingPanel(QStringLiteral("Choose the pending consult to resolve:"), page) {
    setObjectName(QStringLiteral("pnlConsult"));
    lbxConsult = named(new QListWidget(this), "lbxConsult");
    lbxConsult->setAccessibleName(QStringLiteral(
        "Select the consult request to which the Anticoagulation activities should be linked."));
    lbxConsult->setMinimumSize(600, 110);
    btnConsultOK = named(new QPushButton(QStringLiteral("&OK"), this), "btnConsultOK");
    btnConsultOK->setAccessibleName(QStringLiteral("Resolve the consult with the note"));
    btnConsultCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "btnConsultCancel");
    btnConsultCancel->setAccessibleName(QStringLiteral("Leave the consults unresolved"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConsultOK);
    buttons->addWidget(btnConsultCancel);
    QVBoxLayout *layout = Body();
    layout->addWidget(lbxConsult);
    layout->addLayout(buttons);

    connect(btnConsultOK, &QPushButton::clicked, this, &TConsultPanel::btnConsultOKClick);
    connect(btnConsultCancel, &QPushButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
}

void TConsultPanel::ShowConsults(const QStringList &lines) {
    FLines = lines;
    lbxConsult->clear();
    for (const QString &line : lines)
        lbxConsult->addItem(ConsultTextOf(line));
    // No row starts out current, so with two or more consults OK needs a deliberate choice.
    lbxConsult->setCurrentRow(-1);
}

void TConsultPanel::btnConsultOKClick() {
    QString line;
    // A single consult needs no highlight. With several, the current row must also be selected,
    // since a list gaining focus can make its first row current without selecting it. With three
    // lines and none selected, the line stays empty, the warning shows and the panel stays open.
    if (FLines.size() == 1)
        line = FLines.first();
    else if (const int row = lbxConsult->currentRow(); row >= 0 && lbxConsult->currentItem()->isSelected())
        line = FLines.value(row);
    if (line.isEmpty()) {
        ShowMessageBox(QStringLiteral("Please highlight consult to complete"),
                       QStringLiteral("Choose Consult"), MessageFlags::IconWarning);
        return;
    }
    hide();
    emit consultChosen(line);
}

void TConsultPanel::FocusList() {
    lbxConsult->setFocus();
}
