/*
 * Answers date and time through now(), so a pinned day governs both.
 */
#include "ServerClock.h"

#include "Clock.h"

QDate ServerClock::today() const {
    return now().date();
}

QDateTime ServerClock::now() const {
    const QDateTime real = Clock::now();
    return pinnedDay ? QDateTime(*pinnedDay, real.time()) : real;
}
