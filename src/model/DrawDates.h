// The rules of the next INR draw date and the appointment time: weekend questions and their moves,
// the patient's no-draw days, the fixed intervals from the last INR, the clinic's hours.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Asked when the chosen draw date falls on a weekend; "No" moves the date on to Monday.
struct TWeekendQuestion {
    QString text;
    QString caption;
    int daysToMonday = 0;
};
std::optional<TWeekendQuestion> WeekendQuestion(QDate drawDate);
// A draw more than a year after today is more likely a slip of the keys than a plan.
bool IsFarDrawDate(QDate drawDate, QDate today);

// The digits "1".."5" (Monday..Friday) of the day boxes that are checked.
QString NoDrawDays(bool monday, bool tuesday, bool wednesday, bool thursday, bool friday);
// Whether a weekday (Monday 1 .. Sunday 7) is one on which no INR may be drawn.
bool IsNoDrawDay(int weekday, const QString &noDrawDays);
inline const QString NoDrawDayText =
    QStringLiteral("This is a \"no draw\" day, please use calender to adjust it.");

// "+ 14 days" and "+ 28 days": from the last INR (today when there is none), and never a date
// that has already passed.
QDate DrawDateAfter(std::optional<QDate> lastInrDate, QDate today, int days);

// Appointments are booked from 7:00 to 17:59.
bool IsAppointmentTimeAccepted(QTime time);
