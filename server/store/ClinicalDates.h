// The date forms the clinical server speaks besides the workstation's short date: its own
// date-time text (seven digits: years since 1700, month and day; a fraction holds the time as
// HHMMSS) and the chart's day numbers (days since 30 December 1899, a fraction is the time).
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ClinicalDates {

// 3240315 for 15 March 2024; 3240315.143 for 14:30 (trailing zeros of the time dropped).
QString serverDate(QDate date);
QString serverDateTime(const QDateTime &moment);
// Reads the server's date-time text; a missing or zero time gives midnight.
std::optional<QDateTime> parseServerDateTime(const QString &text);

// 45366.604167 for 15 March 2024 at 14:30.
QString chartDayNumber(const QDateTime &moment);

} // namespace ClinicalDates
