// The one source of "today" and "now". Nearly every rule of the main window compares with
// today, so tests pin the time here instead of waiting for the calendar.
#pragma once

#include <QDate>
#include <QDateTime>

namespace Clock {

QDateTime now();
QDate today();

// Milliseconds from a steady clock; unaffected by a pinned or changed wall clock.
qint64 steadyMilliseconds();

// Pins now() and today() to the given moment until resetNow(); advanceNow() moves the pinned
// moment on. For tests.
void setNow(const QDateTime &moment);
void advanceNow(qint64 milliseconds);
void resetNow();

} // namespace Clock
