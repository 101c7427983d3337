// The main window's life after start-up: activation, the inactivity hooks and closing, which
// gives the patient's record lock back and then files or deletes a note still pending.
#include "fAnticoagulator.h"

#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "MessageBox.h"
#include "RecordCalls.h"
#include "uInit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTabWidget>

#include <cstdlib>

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
    DemographicsPage->ClearChart();
    if (Session.IsNewPatient == 0 && FLockHeld) {
        FLockHeld = false;
        ReleaseRecordLock(Session.PatientIEN);
    }
    FileOrDeleteNoteOnClosing();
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
    const bool remind = ReminderState == ReminderDue && !FReminderShown;
    if (remind) {
        FReminderShown = true;
        ShowMessageBox(ReminderMessage, QStringLiteral("Reminder"), MessageFlags::IconInformation);
    }
    InformationPage->ShowStartingInnerPage();
    RefreshEntrySummary();
    // The box took the focus with it; without this the user has to press Tab before any key works.
    if (remind)
        FocusCurrentPage();
}

void TfrmAnticoagulate::FocusCurrentPage() {
    QWidget *page = pcMain->currentWidget();
    for (QWidget *w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TfrmAnticoagulate::SetNormalWindow() {
    if (!(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (wasVisible)
        show();
}
