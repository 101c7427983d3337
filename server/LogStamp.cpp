/*
 * Builds a log line's UTC time stamp by splitting the milliseconds into a day and a rest: the
 * day's text is cached per thread, the rest is written digit by digit into a fixed pattern.
 */
#include "LogStamp.h"

#include <QDate>

#include <limits>

namespace {

constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;

void putDigits(QChar *at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = QChar(u'0' + value % 10);
}

} // namespace

QString logStamp(qint64 msSinceEpoch) {
    // The date's text changes once a day, so each thread keeps the last one it made.
    thread_local qint64 lastDay = std::numeric_limits<qint64>::min();
    thread_local QString dayText;
    // Rounds down, where plain division would round toward zero: -1 gives day -1, 1969-12-31, and
    // a rest of 86399999 ms, 23:59:59.999.
    const qint64 day = msSinceEpoch >= 0 ? msSinceEpoch / msPerDay : (msSinceEpoch - msPerDay + 1) / msPerDay;
    if (day != lastDay) {
        dayText = QDate(1970, 1, 1).addDays(day).toString(Qt::ISODate) + u'T';
        lastDay = day;
    }
    int ms = int(msSinceEpoch - day * msPerDay);
    QString out = dayText + QStringLiteral("00:00:00.000Z");
    // The zeros after the date are overwritten in place; the separators stay.
    QChar *time = out.data() + dayText.size();
    putDigits(time, ms / 3600000, 2);
    ms %= 3600000;
    putDigits(time + 3, ms / 60000, 2);
    ms %= 60000;
    putDigits(time + 6, ms / 1000, 2);
    putDigits(time + 9, ms % 1000, 3);
    return out;
}
