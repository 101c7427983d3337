/*
 * Lays out the last step of a visit: the next draw, the local orders, the GVX data and the buttons
 * that finish or put off the visit. The constructor builds every control, and the other methods
 * then set what is offered, from the clinic's parameters, the patient's profile or a single fact
 * such as whether a draw is booked. ShowClinicParameters and ShowNextDraw each take
 * useAppointmentTime and should be given the same value, or a time could be set in a box that is
 * not shown. The page connects no button itself.
 */
#include "ExitPage.h"

#include "PageControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TExitPage::TExitPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsExit"));
    auto *grid = new QGridLayout(this);

    gbxReturn = box(QStringLiteral("Return for INR Draw"), "gbxReturn", this);
    auto *ret = new QHBoxLayout(gbxReturn);
    dtpNextDraw = datePicker("dtpNextDraw", gbxReturn);
    dtpNextTime = named(new QTimeEdit(gbxReturn), "dtpNextTime");
    dtpNextTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    dtpNextDraw->setAccessibleName(QStringLiteral("Next INR draw date"));
    dtpNextTime->setAccessibleName(QStringLiteral("Next INR draw time"));
    ret->addWidget(dtpNextDraw);
    ret->addWidget(dtpNextTime);
    ret->addStretch();
    // Wide enough for the start only; ShowClinicParameters sets the width again once it is known
    // whether the time is shown.
    gbxReturn->setFixedWidth(220);
    grid->addWidget(gbxReturn, 0, 0);
    pnlNoDrawDays = box(QStringLiteral("Do NOT draw on:"), "pnlNoDrawDays", this);
    auto *noDraw = new QHBoxLayout(pnlNoDrawDays);
    lblNoDrawDays = label(QString(), "lblNoDrawDays", pnlNoDrawDays);
    QFont bold = lblNoDrawDays->font();
    bold.setBold(true);
    lblNoDrawDays->setFont(bold);
    noDraw->addWidget(lblNoDrawDays);
    // Stays hidden until ShowNoDrawDays is given a text.
    pnlNoDrawDays->hide();
    grid->addWidget(pnlNoDrawDays, 1, 0, Qt::AlignTop);

    auto *labs = new QVBoxLayout;
    ckbINROrder = named(new QCheckBox(QStringLiteral("Order Local &INR draw"), this), "ckbINROrder");
    ckbCBC = named(new QCheckBox(QStringLiteral("Order Local C&BC"), this), "ckbCBC");
    labs->addWidget(ckbINROrder);
    labs->addWidget(ckbCBC);
    labs->addStretch();
    grid->addLayout(labs, 2, 0);

    gbxGVX = box(QStringLiteral("GVX Data"), "gbxGVX", this);
    auto *gvx = new QVBoxLayout(gbxGVX);
    ckbNoGVX = named(new QCheckBox(QStringLiteral("Do not file data for this visit"), gbxGVX), "ckbNoGVX");
    lblGVXDiag = label(QStringLiteral("Primary ICD-9:"), "lblGVXDiag", gbxGVX);
    gvx->addWidget(ckbNoGVX);
    gvx->addWidget(lblGVXDiag);
    gvx->addStretch();
    // Spans the three rows on the left, so the box stands beside the draw, the no-draw days and
    // the orders, with the buttons below them all.
    grid->addWidget(gbxGVX, 0, 1, 3, 1);

    auto *buttons = new QHBoxLayout;
    btnMissedAppt = named(new QPushButton(QStringLiteral("Missed &Appointment "), this), "btnMissedAppt");
    btnTempSave = named(new QPushButton(QStringLiteral("&Temp Save"), this), "btnTempSave");
    btnComplete = named(new QPushButton(QStringLiteral("&Complete visit"), this), "btnComplete");
    buttons->addWidget(btnMissedAppt);
    buttons->addStretch();
    buttons->addWidget(btnTempSave);
    buttons->addWidget(btnComplete);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // Spare height goes to the orders' row and spare width to the GVX column, which keeps the
    // return box at its fixed width.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
}

void TExitPage::ShowClinicParameters(const TClinicParameters &parameters, bool useAppointmentTime) {
    gbxGVX->setEnabled(parameters.FileEncounterData);
    // Ticked as well as disabled when the clinic files no encounter data, so whoever reads the
    // tick alone still learns that nothing is to be filed.
    ckbNoGVX->setChecked(!parameters.FileEncounterData);
    // A disabled box keeps its tick, so the tick is cleared when the clinic has no item to order.
    // With an item, the user's choice stays.
    if (parameters.InrOrderItem.isEmpty())
        ckbINROrder->setChecked(false);
    ckbINROrder->setEnabled(!parameters.InrOrderItem.isEmpty());
    ckbCBC->setEnabled(!parameters.CbcOrderItem.isEmpty());

    dtpNextTime->setVisible(useAppointmentTime);
    dtpNextTime->setEnabled(useAppointmentTime);
    // Size hints follow the font and the date format, so the width is worked out from them: hints
    // of 110 and 80 give 230.
    if (useAppointmentTime)
        gbxReturn->setFixedWidth(dtpNextDraw->sizeHint().width() + dtpNextTime->sizeHint().width() + 40);
    else
        gbxReturn->setFixedWidth(220);
    lblGVXDiag->setText(DiagnosisCaption(parameters));
}

void TExitPage::ShowNextDraw(const TProfileRecord &profile, bool useAppointmentTime) {
    const auto date = profile.NextDrawDate();
    // Without a next draw date both the date and the time keep what they show.
    if (!date)
        return;
    dtpNextDraw->setDate(*date);
    const QTime time = profile.NextDrawTime();
    // Midnight is what a draw booked without a time comes back as.
    if (useAppointmentTime && time.isValid() && time != QTime(0, 0))
        dtpNextTime->setTime(time);
}

void TExitPage::AllowMissedAppointment(bool drawBooked) {
    // With no draw booked there is no appointment to miss.
    btnMissedAppt->setEnabled(drawBooked);
}

void TExitPage::EnterNewPatientMode(QDate entryDate) {
    // The title is extended from its present text, so this should run once for a page.
    gbxReturn->setTitle(requiredCaption(gbxReturn->title()));
    markRequired(gbxReturn);
    // The entry date is only a starting point; the user still has to choose the real draw date.
    dtpNextDraw->setDate(entryDate);
}

void TExitPage::ShowNoDrawDays(const QString &days) {
    lblNoDrawDays->setText(days);
    // An empty text hides the whole panel, so its heading never stands over nothing, and also
    // takes away days shown earlier.
    pnlNoDrawDays->setVisible(!days.isEmpty());
}
