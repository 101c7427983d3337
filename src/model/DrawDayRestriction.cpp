/*
 * Turns day digits into short weekday names, in Monday to Friday order whatever the order or
 * repetition of the digits.
 */
#include "DrawDayRestriction.h"

#include <QStringList>

QString NoDrawDaysText(const QString &digits) {
    static const QStringList names{"Mon", "Tues", "Wed", "Thurs", "Fri"};
    QStringList days;
    for (int day = 1; day <= 5; ++day)
        if (digits.contains(QString::number(day)))
            days << names[day - 1];
    return days.join(u' ');
}
