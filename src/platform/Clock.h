// The one source of "today" and "now". Nearly every rule of the main window compares with
// today, so tests pin the time here instead of waiting for the calendar.
#pragma once

#include <QDate>
#include <QDateTime>

namespace Clock {

QDateTime now();
QDate today();
// now() in UTC. Taking it reads no time zone, where local time reads the zone's file each time;
// for a moment kept often and shown now and then, in local time when shown.
QDateTime nowUtc();

// Milliseconds from a steady clock; unaffected by a pinned or changed wall clock.
qint64 steadyMilliseconds();

// Pins now() and today() to the given moment until resetNow(); advanceNow() moves the pinned
// moment on. For tests.
void setNow(const QDateTime &moment);
void advanceNow(qint64 milliseconds);
void resetNow();

// The interval to give a QTimer that stands for time the user waits through (the inactivity
// interval, the countdown). Tests speed these timers up instead of waiting minutes; the factor is
// 1 outside tests. Never below 1 ms.
int timerInterval(qint64 milliseconds);
void setTimerSpeed(int factor);

} // namespace Clock
