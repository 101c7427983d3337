// The patient's dosing calendar: every day from the visit to the next INR draw with the tablets
// to take, so that a patient who takes several strengths or reads poorly need not work the weekly
// schedule out day by day. The letters print it; this module only decides what each day says.
#pragma once

#include "LetterInstructions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

inline const QString NoWarfarinMark = QStringLiteral("No warfarin");
inline const QString InrTestMark = QStringLiteral("INR test");

// A calendar without a next draw shows this many days after the visit; one with a draw further
// away stops after the longest, because a page of months is no longer read day by day.
inline constexpr int CalendarDefaultDays = 28;
inline constexpr int CalendarLongestDays = 84;

struct TDosingCalendarVisit {
    QDate visitDate;
    // Invalid, or not after the visit: no draw is known.
    QDate nextDraw;
    // The dosing box's tablets boxes, Sunday first, as they show them.
    QStringList dayTablets;
    float pillStrength = 0; // mg
    // Days without warfarin from the visit's own day on.
    int holdDays = 0;
    // The tablets the patient is told to take on the visit's day instead of the schedule's; empty
    // for the schedule's.
    QString visitDayTablets;
};

struct TCalendarDay {
    QDate date;
    QString tablets;    // as the letters write a count: "1½"
    QString milligrams; // as the dosing box shows them
    bool noWarfarin = false;
    bool inrTest = false;
};

struct TDosingCalendar {
    float pillStrength = 0;
    QList<TCalendarDay> days; // from the visit's day, one a day
};

// The visit's day follows the new schedule (the letter's "Then continue with the schedule below"
// starts there) unless it is held or has tablets of its own. A day of the schedule with no tablets
// is marked as a held one is, since to the patient both mean the same.
TDosingCalendar DosingCalendar(const TDosingCalendarVisit &visit);

// What the letter's medication-change option tells the patient about the first days, so that the
// calendar and the letter beside it never disagree: "Hold dose for" holds from the visit's day
// (for 0 or 1 days the letter names that day alone), "Take" sets the visit's day. An option whose
// number the letter refused changes nothing.
void ApplyLetterInstruction(TDosingCalendarVisit &visit, const TLetterInstructionChoice &choice);
