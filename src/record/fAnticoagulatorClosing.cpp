// The main window's life after start-up: activation, the inactivity hooks and closing, which
// gives the patient's record lock back.
#include "fAnticoagulator.h"

#include "MessageBox.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "uInit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>
#include <utility>

bool TfrmAnticoagulate::TimeoutCondition() const {
    return FCreateProgress < 70;
}

void TfrmAnticoagulate::TimeOutAction() {
    // A second time-out while the first one is still closing the window: nothing more can be
    // done in order, so the program ends here.
    if (FClosing)
        std::_Exit(EXIT_FAILURE);
    try {
        if (FCreateProgress < 99) {
            // Still starting (the sign-on window may be waiting): leave every event loop so that
            // the start-up ends, and end the program with it.
            FClosing = true;
            QCoreApplication::exit(0);
            return;
        }
        close();
    } catch (...) {
        std::_Exit(EXIT_FAILURE);
    }
}

bool TfrmAnticoagulate::GetTimedOut() const {
    return InactivityTimedOut();
}

void TfrmAnticoagulate::closeEvent(QCloseEvent *event) {
    CloseSession();
    event->accept();
}

void TfrmAnticoagulate::CloseSession() {
    if (FClosed)
        return;
    FClosing = true;
    FClosed = true;
    // A closed window has nothing left to time out.
    StopInactivityTimer();
    if (Session.IsNewPatient == 0 && FLockHeld) {
        FLockHeld = false;
        CallRpcValue(QStringLiteral("QXAM1 UNLOCK"), {Session.PatientIEN});
    }
}

void TfrmAnticoagulate::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FCreateProgress == 99)
        ActivateForm();
}

// Where no window manager hands out activation the splash would stay for good; showing the window
// is as good a moment.
void TfrmAnticoagulate::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (FSplash)
        FSplash->close();
}

void TfrmAnticoagulate::ActivateForm() {
    if (FSplash)
        FSplash->close();
    SetNormalWindow();
    if (ReminderState == 2 && !FReminderShown) {
        FReminderShown = true;
        ShowMessageBox(ReminderMessage, QStringLiteral("Reminder"), MessageFlags::IconInformation);
    }
    const QString location = edtOLDLoc->text();
    pcInfo->setCurrentWidget(!location.isEmpty() && location != QLatin1String("QZMC") ? tsOLD : tsNewFSEntry);
}

void TfrmAnticoagulate::SetNormalWindow() {
    if (!(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (wasVisible)
        show();
}

bool TfrmAnticoagulate::eventFilter(QObject *watched, QEvent *event) {
    // Working in the window puts it back among the others.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == tsDem || watched == cbxINRGoal || watched == cbxIndic ||
         watched == cbxINRGoal->EditBox() || watched == cbxIndic->EditBox()))
        SetNormalWindow();
    // A grid scrolls only once it is laid out, the first time it shows.
    if (watched == stgAC && event->type() == QEvent::Show && FFlowTopRow >= 0)
        QTimer::singleShot(0, this, [this] {
            stgAC->scrollTo(stgAC->model()->index(std::exchange(FFlowTopRow, -1), 0),
                            QAbstractItemView::PositionAtTop);
        });
    if (watched == lbxUnlock && event->type() == QEvent::FocusIn)
        lbxUnlockEnter();
    return QMainWindow::eventFilter(watched, event);
}
