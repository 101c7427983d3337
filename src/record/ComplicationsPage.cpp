/*
 * Builds a form of one date and one filing button, both public for the owner to read and connect;
 * ShowToday puts the clock's current date in the picker.
 */
#include "ComplicationsPage.h"

#include "Clock.h"
#include "PageControls.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>

TComplicationsPage::TComplicationsPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsComplications"));
    auto *complications = new QFormLayout(this);
    dtpComp = datePicker("dtpComp", this);
    complications->addRow(QStringLiteral("Date of complication:"), dtpComp);
    btnCompExit = named(new QPushButton(QStringLiteral("File complication and &EXIT"), this), "btnCompExit");
    complications->addRow(btnCompExit);
}

void TComplicationsPage::ShowToday() {
    dtpComp->setDate(Clock::today());
}

void TComplicationsPage::EnterNewPatientMode() {
    // Nothing in this class enables the button again, so that is left to the owner.
    btnCompExit->setEnabled(false);
}
