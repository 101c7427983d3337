/*
 * Lays the weekly schedule out day by day from the visit to the last day shown. For each date a
 * hold goes before the visit day's own tablets, and those before the weekday's entry.
 * ApplyLetterInstruction only changes the visit, so it must run before DosingCalendar for the
 * calendar to show its effect.
 */
#include "DosingCalendar.h"

#include "DosingArithmetic.h"
#include "LetterFields.h"
#include "WorkstationFormats.h"

#include <algorithm>

namespace {

bool HasNextDraw(const TDosingCalendarVisit &visit) {
    return visit.nextDraw.isValid() && visit.nextDraw > visit.visitDate;
}

// The last day is itself shown, so 28 days give 29 entries. A draw beyond the longest span falls
// outside the calendar, and no day is then marked as the INR test.
QDate LastDayOf(const TDosingCalendarVisit &visit) {
    if (!HasNextDraw(visit))
        return visit.visitDate.addDays(CalendarDefaultDays);
    return std::min(visit.nextDraw, visit.visitDate.addDays(CalendarLongestDays));
}

// The milligrams as the dosing box would show them for these tablets, so that the calendar and
// the letter's weekly table print the same figure.
QString MilligramsText(float tablets, float pillStrength) {
    return DayBoxChangeRule(FloatText(MilligramsOf(tablets, pillStrength))).text;
}

} // namespace

TDosingCalendar DosingCalendar(const TDosingCalendarVisit &visit) {
    TDosingCalendar calendar{visit.pillStrength, {}};
    if (!visit.visitDate.isValid())
        return calendar;
    const QDate last = LastDayOf(visit);
    for (QDate date = visit.visitDate; date <= last; date = date.addDays(1)) {
        TCalendarDay day;
        day.date = date;
        // The visit's day is 0 days away, so a hold of 2 covers it and the day after.
        const bool held = visit.visitDate.daysTo(date) < visit.holdDays;
        // Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to 0, where the schedule
        // starts. A missing entry reads as empty and so becomes a day without warfarin.
        QString tablets = visit.dayTablets.value(date.dayOfWeek() % 7).trimmed();
        if (date == visit.visitDate && !visit.visitDayTablets.trimmed().isEmpty())
            tablets = visit.visitDayTablets.trimmed();
        const float count = held ? 0 : DayValue(tablets);
        if (held || count <= 0) {
            day.tablets = QStringLiteral("0");
            day.milligrams = QStringLiteral("0");
            day.noWarfarin = true;
        } else {
            day.tablets = LetterTabletText(tablets);
            day.milligrams = MilligramsText(count, visit.pillStrength);
        }
        day.inrTest = HasNextDraw(visit) && date == visit.nextDraw;
        calendar.days << day;
    }
    return calendar;
}

void ApplyLetterInstruction(TDosingCalendarVisit &visit, const TLetterInstructionChoice &choice) {
    switch (choice.instruction) {
    case TLetterInstruction::HoldDose:
        // A number of days that does not read leaves any hold already set on the visit as it was.
        if (const auto days = HoldDaysOf(choice.holdDays))
            visit.holdDays = std::max(1, *days);
        break;
    case TLetterInstruction::TakeTablets:
        if (const auto count = WorkstationFormats::parseTypedNumber(choice.tablets.trimmed());
            count && *count > 0)
            visit.visitDayTablets = choice.tablets.trimmed();
        break;
    case TLetterInstruction::None:
    case TLetterInstruction::JustSeeWeekly:
        break;
    }
}
