#include "Clock.h"

#include <QElapsedTimer>
#include <optional>

namespace {
std::optional<QDateTime> pinned;
} // namespace

QDateTime Clock::now() { return pinned ? *pinned : QDateTime::currentDateTime(); }

QDate Clock::today() { return now().date(); }

qint64 Clock::steadyMilliseconds() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void Clock::setNow(const QDateTime &moment) { pinned = moment; }

void Clock::advanceNow(qint64 milliseconds) {
    if (pinned)
        pinned = pinned->addMSecs(milliseconds);
}

void Clock::resetNow() { pinned.reset(); }
