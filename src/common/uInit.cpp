#include "uInit.h"

#include "Clock.h"
#include "QZUtils.h"
#include "fTimeout.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Read into a plain pointer once per call: as far as the compiler knows, every read of a QPointer
// may find it null.
QPointer<TACTimeoutTimer> timeoutTimer;
// Written only in expired(), so it holds the outcome of the last expiry even after the timer is
// restarted or stopped.
bool TimedOut = false;

class KeyboardHook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A key counts when it is released, as the keyboard's transition bit says.
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            RestartInactivityTimer();
        // The base class returns false, so the event still reaches its window.
        return QObject::eventFilter(watched, event);
    }
};

class MouseHook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Buttons, double-clicks and the wheel count; plain movement does not.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            RestartInactivityTimer();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TACTimeoutTimer::TACTimeoutTimer(QObject *owner) : QTimer(owner) {
    // A coarse timer may fire up to 5% early; the user is promised the whole interval.
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &TACTimeoutTimer::expired);
}

TACTimeoutTimer::~TACTimeoutTimer() {
    removeHooks();
}

void TACTimeoutTimer::installHooks() {
    // Installing twice would overwrite the handles of the filters already in place.
    if (FHooked || !qApp)
        return;
    uTimeoutKeyHandle = new KeyboardHook(this);
    uTimeoutMouseHandle = new MouseHook(this);
    qApp->installEventFilter(uTimeoutKeyHandle);
    qApp->installEventFilter(uTimeoutMouseHandle);
    FHooked = true;
}

void TACTimeoutTimer::removeHooks() {
    if (!FHooked)
        return;
    for (QObject *hook : {uTimeoutKeyHandle, uTimeoutMouseHandle}) {
        // When the timer dies as a child of the application object, qApp is already null.
        if (qApp)
            qApp->removeEventFilter(hook);
        delete hook;
    }
    // Clearing the state lets the destructor call this again after StopInactivityTimer.
    uTimeoutKeyHandle = uTimeoutMouseHandle = nullptr;
    FHooked = false;
}

void TACTimeoutTimer::expired() {
    stop();
    // A condition that returns true skips the countdown; false, or no condition at all, leaves the
    // answer to the countdown window.
    if (FUserCondition) {
        TimedOut = FUserCondition();
        if (!TimedOut)
            TimedOut = ShowTimeoutCountdown();
    } else {
        TimedOut = ShowTimeoutCountdown();
    }
    if (!TimedOut) {
        start(Clock::timerInterval(uTimeoutInterval));
        return;
    }
    if (FUserAction)
        FUserAction();
}

void StartInactivityTimer(TACTimeoutTimerAction action, TACTimeoutTimerCondition condition) {
    // While a timer exists, a second call changes nothing and its action and condition are
    // dropped.
    if (timeoutTimer)
        return;
    auto *timer = new TACTimeoutTimer(qApp);
    timeoutTimer = timer;
    timer->FUserAction = std::move(action);
    timer->FUserCondition = std::move(condition);
    timer->uTimeoutInterval = 120000;
    timer->installHooks();
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, timer, &StopInactivityTimer);
    timer->start(Clock::timerInterval(timer->uTimeoutInterval));
}

void SetInactivityInterval(quint32 milliseconds) {
    TACTimeoutTimer *timer = timeoutTimer;
    if (!timer)
        return;
    timer->uTimeoutInterval = milliseconds;
    // Starting a running QTimer restarts it, so the new interval counts in full from this call.
    timer->start(Clock::timerInterval(milliseconds));
}

void RestartInactivityTimer() {
    TACTimeoutTimer *timer = timeoutTimer;
    if (!timer)
        return;
    timer->stop();
    timer->start(Clock::timerInterval(timer->uTimeoutInterval));
}

bool InactivityTimedOut() {
    return TimedOut;
}

void StopInactivityTimer() {
    // Read once: the guarded pointer is read afresh at every use, and GCC for Windows then warns
    // that a later use may find it null.
    TACTimeoutTimer *timer = timeoutTimer;
    if (!timer)
        return;
    timer->stop();
    timer->removeHooks();
    timer->deleteLater();
    timeoutTimer = nullptr;
}

bool ShowTimeoutCountdown() {
    TfrmTimeout countdown(QApplication::activeWindow());
    ScaleAnchoredFormToMainFont(&countdown);
    countdown.exec();
    return !countdown.FContinue;
}

TACTimeoutTimer *InactivityTimer() {
    return timeoutTimer;
}
