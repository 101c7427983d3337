// Whether the banner's last INR lies in the patient's goal range, and which of two INR dates is
// the later day.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

enum class TInrStanding {
    Unchanged, // leave the panel as it is
    InGoal,
    OutOfGoal,
    NoInr, // cleared: the panel says nothing about the goal
};

// A value starting with two blanks is left alone; one with ">" or "<" is out of goal whatever the
// goal; otherwise a number within the goal's bounds (bounds included) is in goal. An empty value
// claims neither, so a cleared INR never keeps the colour of the one it replaced.
TInrStanding LastInrStanding(const QString &value, const QString &goal);

// The numeric part of an INR text: what follows ">" and then "<" when the text has them.
QString InrNumberText(const QString &value);

// A date as the server's INR lines write it (a short date, optionally followed by a time).
std::optional<QDate> InrDate(const QString &text);

// Whether an outside lab's INR of the given date replaces the one the banner shows: when the
// banner has none, or the outside one is of a later day.
bool OutsideInrIsNewer(const QString &outsideDate, const QString &bannerDate);
