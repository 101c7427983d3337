/*
 * Date and time rules that keep no state: today is passed in, so equal input gives an equal
 * answer. Weekdays follow Qt's numbering, Monday 1 to Sunday 7, and the digit string NoDrawDays
 * builds is the one IsNoDrawDay searches.
 */
#include "DrawDates.h"

std::optional<TWeekendQuestion> WeekendQuestion(QDate drawDate) {
    switch (drawDate.dayOfWeek()) {
    case Qt::Saturday:
        return TWeekendQuestion{QStringLiteral("You've selected a Saturday. Are you sure?\r\n\r\n"
                                               "(If not, we'll increment the draw date to Monday)."),
                                QStringLiteral("Saturday Draw Date"), 2};
    case Qt::Sunday:
        return TWeekendQuestion{QStringLiteral("You've selected a Sunday. Are you sure?\r\n\r\n"
                                               "(If not, we'll increment the draw date to Monday)."),
                                QStringLiteral("Sunday Draw Date"), 1};
    default:
        return std::nullopt;
    }
}

QString NoDrawDays(bool monday, bool tuesday, bool wednesday, bool thursday, bool friday) {
    QString digits;
    const bool days[] = {monday, tuesday, wednesday, thursday, friday};
    for (int i = 0; i < 5; ++i)
        if (days[i])
            digits += QChar(u'1' + i);
    return digits;
}

bool IsNoDrawDay(int weekday, const QString &noDrawDays) {
    // The range test comes first, so a Saturday or Sunday is never a no-draw day, whatever the
    // string holds.
    return weekday >= 1 && weekday <= 5 && noDrawDays.contains(QChar(u'0' + weekday));
}

QDate DrawDateAfter(std::optional<QDate> lastInrDate, QDate today, int days) {
    // With a last INR on 1 March, today 20 March and 14 days, 15 March has passed, so the answer
    // is 3 April. A date equal to today is kept.
    const QDate fromLastInr = lastInrDate.value_or(today).addDays(days);
    return fromLastInr < today ? today.addDays(days) : fromLastInr;
}

bool IsAppointmentTimeAccepted(QTime time) {
    return time.isValid() && time.hour() >= 7 && time.hour() <= 17;
}

bool IsFarDrawDate(QDate drawDate, QDate today) {
    return drawDate > today.addYears(1);
}
