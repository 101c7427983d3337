// The main window's life after start-up: activation, the inactivity hooks and closing, which
// gives the patient's record lock back, files or deletes a note still pending, and ends the
// session with every other window of the tool.
#include "fAnticoagulator.h"

#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "MessageBox.h"
#include "QXNet.h"
#include "RecordCalls.h"
#include "Trpcb.h"
#include "VisitEntrySteps.h"
#include "VisitNote.h"
#include "uInit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>

#include <QTabWidget>
#include <cstdlib>
#include <utility>

bool TfrmAnticoagulate::TimeoutCondition() const {
    return FCreateProgress < 70;
}

void TfrmAnticoagulate::TimeOutAction() {
    // A second time-out while the first one is still closing the window: nothing more can be
    // done in order, so the program ends here.
    if (VisitSession.Progress.Done(TVisitStep::Closing))
        std::_Exit(EXIT_FAILURE);
    try {
        if (FCreateProgress < 99) {
            // Still starting (the sign-on window may be waiting): leave every event loop so that
            // the start-up ends, and end the program with it.
            VisitSession.Progress.Mark(TVisitStep::Closing);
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
    if (VisitSession.Progress.Done(TVisitStep::Closed))
        return;
    VisitSession.Progress.Mark(TVisitStep::Closing);
    VisitSession.Progress.Mark(TVisitStep::Closed);
    // A closed window has nothing left to time out.
    StopInactivityTimer();
    DemographicsPage->ClearChart();
    // Without the server neither the lock nor the note can be handled; the lock ended with the
    // session and the user was told of the note.
    if (!ConnectionLost()) {
        if (VisitSession.Session.IsNewPatient == 0 && VisitSession.Progress.Done(TVisitStep::LockHeld)) {
            VisitSession.Progress.ReleaseLock();
            ReleaseRecordLock(VisitSession.Session.PatientIEN);
        }
        Notes->FileOrDeleteNoteOnClosing();
    }
    EndSession();
}

void TfrmAnticoagulate::EndSession() {
    // The tool is one window: whatever it opened beside (help, the call log) goes with it, or the
    // program would stay running with nothing of the patient left to show.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    // The server hears at once that this workstation is done, rather than when the process ends.
    SharedBroker()->SetConnected(false);
}

void TfrmAnticoagulate::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || FCreateProgress != 99)
        return;
    if (std::exchange(FFormActivated, true))
        SetNormalWindow();
    else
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
    const bool remind =
        VisitSession.ReminderState == ReminderDue && !VisitSession.Progress.Done(TVisitStep::ReminderShown);
    if (remind) {
        VisitSession.Progress.Mark(TVisitStep::ReminderShown);
        ShowMessageBox(VisitSession.ReminderMessage, QStringLiteral("Reminder"),
                       MessageFlags::IconInformation);
    }
    InformationPage->ShowStartingInnerPage();
    Entry->RefreshEntrySummary();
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
