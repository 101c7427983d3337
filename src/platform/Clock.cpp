/*
 * Answers the program's questions about time: one pinned moment, when set, serves the local, UTC
 * and date readings alike, while the steady count and the timer factor stand apart from it.
 */
#include "Clock.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <optional>

namespace {
std::optional<QDateTime> pinned;
int timerSpeed = 1;
} // namespace

QDateTime Clock::now() {
    return pinned ? *pinned : QDateTime::currentDateTime();
}

QDateTime Clock::nowUtc() {
    return pinned ? pinned->toUTC() : QDateTime::currentDateTimeUtc();
}

QDate Clock::today() {
    return now().date();
}

// Counts from the first call, so only the difference between two readings means anything.
qint64 Clock::steadyMilliseconds() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void Clock::setNow(const QDateTime &moment) {
    pinned = moment;
}

void Clock::advanceNow(qint64 milliseconds) {
    if (pinned)
        pinned = pinned->addMSecs(milliseconds);
}

void Clock::resetNow() {
    pinned.reset();
}

int Clock::timerInterval(qint64 milliseconds) {
    // With a factor of 100, 60000 ms become 600, while 50 ms divide to 0 and are raised to 1.
    return int(std::clamp<qint64>(milliseconds / timerSpeed, 1, std::numeric_limits<int>::max()));
}

void Clock::setTimerSpeed(int factor) {
    timerSpeed = qMax(1, factor);
}
