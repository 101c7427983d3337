/*
 * Converts moments to and from the server's text and writes them as chart day numbers.
 * serverDateTime builds on serverDate and drops the trailing zeros of the time;
 * parseServerDateTime pads them back, so the two have to change together.
 */
#include "ClinicalDates.h"

#include <QRegularExpression>

namespace {

const QDate chartEpoch(1899, 12, 30);

} // namespace

QString ClinicalDates::serverDate(QDate date) {
    return QString::number((date.year() - 1700) * 10000 + date.month() * 100 + date.day());
}

QString ClinicalDates::serverDateTime(const QDateTime &moment) {
    const QTime t = moment.time();
    QString time = QStringLiteral("%1%2%3")
                       .arg(t.hour(), 2, 10, QChar(u'0'))
                       .arg(t.minute(), 2, 10, QChar(u'0'))
                       .arg(t.second(), 2, 10, QChar(u'0'));
    // Midnight is 000000 and loses every digit, so the date then goes out without a point.
    while (time.endsWith(u'0'))
        time.chop(1);
    const QString date = serverDate(moment.date());
    return time.isEmpty() ? date : date + u'.' + time;
}

std::optional<QDateTime> ClinicalDates::parseServerDateTime(const QString &text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{3})(\\d{2})(\\d{2})(?:\\.(\\d{1,6}))?$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(1700 + match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Padding on the right restores dropped zeros: .1 becomes 100000, which is 10:00:00, and a
    // missing fraction becomes midnight.
    const QString digits = match.captured(4).leftJustified(6, u'0');
    const QTime time(digits.left(2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4, 2).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString ClinicalDates::chartDayNumber(const QDateTime &moment) {
    const QTime t = moment.time();
    const double fraction = (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
    const double day = double(chartEpoch.daysTo(moment.date())) + fraction;
    QString text = QString::number(day, 'f', 6);
    // The decimal point stops this loop, so 45370.000000 ends as 45370 and keeps the zero of its
    // whole part.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}
