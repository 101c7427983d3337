// The server's today and now. A server may be given a fixed today (for training, and for tests of
// date rules); the time of day still runs, so what it files the same day keeps its real order.
#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

class ServerClock {
public:
    void pinToday(QDate day) { pinnedDay = day; }

    QDate today() const;
    QDateTime now() const;

private:
    std::optional<QDate> pinnedDay;
};
