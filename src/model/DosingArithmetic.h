// The weekly warfarin schedule's arithmetic: tablets and milligrams per day in single precision,
// the texts the day boxes and totals show, and the dose checks. The values are floats on purpose:
// what the boxes show ("1.20" for 3 mg of 2.5 mg tablets) follows from single-precision results.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

using TWeekDoses = std::array<float, 7>; // Sunday to Saturday

inline constexpr double MaxDailyDose = 30; // mg per day
// In the record's form; the strength box shows them in the workstation's.
inline const QStringList PillStrengthChoices{"1", "2", "2.5", "3", "4", "5", "6", "7.5", "10"};

// A single value written as its plain decimal text: widened to double, 15 significant digits,
// no trailing zeros (1.2f gives "1.20000004768372", 7.5f "7.5"), with the workstation's separator.
// The boxes' texts, this one's included, are in the workstation's format throughout this module.
QString FloatText(float value);

// A day box's text as a value; what is not (yet) a number, such as a lone separator, counts as 0.
float DayValue(const QString &text);

float MilligramsOf(float tablets, float pillStrength);
float TabletsOf(float milligrams, float pillStrength);

// What a day box does with its new text: an empty box becomes "0" with the text selected; two or
// more decimals are cut to two (with thousands separators), or to none when the first is 0.
struct TDayBoxText {
    QString text;
    bool selectAll = false;
};
TDayBoxText DayBoxChangeRule(const QString &text);

float WeekSum(const TWeekDoses &days);
// A total as the totals boxes show it: thousands separators and 0, 1 or 2 decimals by the two
// decimal digits d of the sum rounded to cents: d 0 gives none, a multiple of 10 one, any other
// two (7, 7.5, 7.25, 7.05).
QString TotalText(float sum);

// Fractions of tablets other than a half are not reliable: the box's fractional digits, read as a
// fraction, are neither 0 nor 0.5.
bool IsPartialTablet(const QString &tabletsText);
bool IsExcessiveDose(float milligrams);
// The question the "&OK" of a changed schedule asks before it accepts a week with days above the
// daily maximum, naming each such day and its dose; none when no day is above it. A warning given
// while typing is easily answered and forgotten; the schedule as a whole is confirmed once more.
std::optional<QString> ExcessiveScheduleQuestion(const TWeekDoses &milligrams);

// The last entry's daily milligrams ("a|b|...", Sunday first, as the record holds them) as the
// milligrams boxes show them: a part that sorts before "0" as text (empty, or a minus sign) becomes
// "0".
QStringList SeedMilligrams(const QString &lastDailyDoses);

// The strength box's entry for a strength, or -1 when none shows that text.
int PillStrengthIndex(float pillStrength);
