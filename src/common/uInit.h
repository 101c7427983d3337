// The process-wide inactivity timer: an unattended, signed-on workstation must not stay open.
// Every key release and mouse click anywhere in the application restarts it; at expiry the user
// gets a countdown (or, during start-up, the program closes at once).
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// true: time out at once, without the countdown.
using TACTimeoutTimerCondition = std::function<bool()>;
// What to do when the time-out happens.
using TACTimeoutTimerAction = std::function<void()>;

class TACTimeoutTimer : public QTimer {
    Q_OBJECT
public:
    explicit TACTimeoutTimer(QObject *owner);
    ~TACTimeoutTimer() override;

    bool FHooked = false;
    TACTimeoutTimerCondition FUserCondition;
    TACTimeoutTimerAction FUserAction;
    quint32 uTimeoutInterval = 120000;
    // The keyboard and mouse hooks are application-wide event filters: they see the input of
    // every window of this thread, modal ones included.
    QObject *uTimeoutKeyHandle = nullptr;
    QObject *uTimeoutMouseHandle = nullptr;

    void installHooks();
    void removeHooks();

private:
    void expired();
};

void StartInactivityTimer(TACTimeoutTimerAction action, TACTimeoutTimerCondition condition);
void SetInactivityInterval(quint32 milliseconds);
void RestartInactivityTimer();
bool InactivityTimedOut();
void StopInactivityTimer();
bool ShowTimeoutCountdown();

// The running timer, or nullptr. For the main window and tests that look at its state.
TACTimeoutTimer *InactivityTimer();
