/*
 * Warns that the idle program is about to close and counts down to it. The constructor builds the
 * window, brings the owner's window forward and starts the timer; each tick lowers FCount until it
 * reaches zero or the user answers. The outcome is in the dialog result and in FContinue, which
 * stays false when the time runs out.
 */
#include "fTimeout.h"

#include "Clock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The starting 20 stays up for 5 seconds, then 19 more ticks of a second each lead to 0: 24
// seconds before timerInterval has its say.
constexpr int firstTickMs = 5000;
constexpr int tickMs = 1000;
} // namespace

TfrmTimeout::TfrmTimeout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmTimeout");
    setWindowTitle("ZEP Timeout");
    setModal(true);

    auto *lblWarning = new QLabel("Tarsa ZEP has been idle and will close!", this);
    lblWarning->setObjectName("lblWarning");
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    auto *lblPress = new QLabel("Press the button to continue working with ZEP.", this);
    lblPress->setObjectName("lblPress");

    lblCount = new QLabel(this);
    lblCount->setObjectName("lblCount");
    QFont large = lblCount->font();
    large.setPixelSize(24);
    lblCount->setFont(large);
    lblCount->setAlignment(Qt::AlignCenter);

    cmdContinue = new QPushButton("Don't Close ZEP", this);
    cmdContinue->setObjectName("cmdContinue");
    cmdContinue->setDefault(true);
    connect(cmdContinue, &QPushButton::clicked, this, &TfrmTimeout::cmdContinueClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWarning, 0, Qt::AlignHCenter);
    layout->addWidget(lblPress, 0, Qt::AlignHCenter);
    layout->addWidget(lblCount);
    layout->addWidget(cmdContinue, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The user may be in another program: bring ours forward before warning.
    if (QWidget *main = owner ? owner->window() : nullptr) {
        if (main->isMinimized())
            main->showNormal();
        main->raise();
        main->activateWindow();
    }
    QApplication::beep();
    lblCount->setText(QString::number(FCount));

    timCountDown = new QTimer(this);
    timCountDown->setObjectName("timCountDown");
    connect(timCountDown, &QTimer::timeout, this, &TfrmTimeout::timCountDownTimer);
    timCountDown->start(Clock::timerInterval(firstTickMs));
}

void TfrmTimeout::timCountDownTimer() {
    // True on the first tick only: it sounds the second warning and changes from the long first
    // interval to the short one.
    if (FCount == 20) {
        QApplication::beep();
        timCountDown->setInterval(Clock::timerInterval(tickMs));
    }
    --FCount;
    lblCount->setText(QString::number(FCount));
    if (FCount <= 0) {
        timCountDown->stop();
        // Calls done directly, as reject is overridden to mean "continue" and would keep the
        // program open.
        done(QDialog::Rejected);
    }
}

void TfrmTimeout::reject() {
    // Goes through the button, so that Esc sets FContinue and accepts the dialog just as a click
    // does.
    cmdContinue->click();
}

void TfrmTimeout::cmdContinueClick() {
    FContinue = true;
    done(QDialog::Accepted);
}
