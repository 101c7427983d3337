// What the clinic's protocol suggests for a visit's INR: the band, the new weekly dose rounded to
// half tablets of the patient's strength and spread over the week, and the next INR check. The
// advice is only offered; nothing here changes what the visit files.
#pragma once

#include "DoseProtocol.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct TDoseAdviceInput {
    QString inr;  // the visit's INR in the record's form; empty when it has none
    QString goal; // the profile's "low-high"
    // The dose in force: the milligrams the dosing box shows before any change, Sunday first, and
    // the strength in force, both in the record's form (the dosing box's DosingTexts).
    QStringList dayMilligrams;
    QString pillStrength;
    bool newPatient = false;
    QDate visitDate;
    // The digits 1-5 of the draw-day restriction in force; empty when there is none.
    QString noDrawDays;
};

enum class TNoAdvice {
    NewPatient,
    NoInr,
    InrNotANumber,
    NoGoal,
    NoPillStrength,
    NoDoseInForce,
    NoBand,
    AboveDailyMaximum,
    // The server could not give the clinic's protocol: advice from another one would mislead.
    ProtocolUnreadable,
};

struct TDoseSuggestion {
    std::array<int, 7> halfTablets{}; // Sunday first
    // As the day boxes would show them, in the workstation's form: the tablets, and the milligrams
    // worked out from them by the dosing box's own rule.
    QStringList dayTablets;
    QStringList dayMilligrams;
    QString weeklyMilligrams; // as the milligram total shows it
};

struct TDoseAdvice {
    std::optional<TNoAdvice> refusal;
    QString inr;
    QString goal;
    QString protocolName;
    std::optional<QDate> protocolReviewed;
    bool builtInProtocol = false;
    // The band and what follows from it; known from the band on, even when the suggested week is
    // refused for a day above the daily maximum.
    std::optional<TProtocolBand> band;
    // None when the band keeps the dose (the schedule in force stays as it is) or no advice is
    // offered; for a week refused for its days above the daily maximum, that week.
    std::optional<TDoseSuggestion> suggestion;
    QStringList daysAboveMaximum; // "Sun", "Mon", ...
    std::optional<QDate> recheckDate;
    QString pillStrength; // the workstation's form

    bool offered() const { return !refusal.has_value(); }
};

TDoseAdvice AdviseDose(const TDoseProtocol &protocol, const TDoseAdviceInput &input);

// The weekly target W x (1 + change/100) in half tablets of the strength: the nearest whole
// number, a tie going to the smaller change; then at least one half tablet away from W in the
// direction of the change (or none at all for a decrease). Milligrams and strength in hundredths;
// the change is not 0.
int SuggestedHalfTablets(int weeklyHundredths, int changePercent, int strengthHundredths);

// h half tablets over the week as evenly as possible: h div 7 each day, and the r = h mod 7 extra
// halves on the days i (Sunday 0) for which floor((i + 1) r / 7) > floor(i r / 7).
std::array<int, 7> SpreadOverWeek(int halfTablets);

// The visit date plus the recheck days, moved as the next-draw box's checks would have it: a
// weekend day on to Monday, and a day of the draw-day restriction on to the next day allowed.
QDate AdvisedDrawDate(QDate visitDate, int recheckDays, const QString &noDrawDays);

// The lines of the advice box, in the workstation's form.
QString AdviceInrText(const TDoseAdvice &advice);        // "INR 1.7, goal 2.0-3.0"
QString AdviceSuggestionText(const TDoseAdvice &advice); // "32.5 mg a week: Sun ½, ..., tablets of 5 mg"
QString AdviceRecheckText(const TDoseAdvice &advice);
QString AdviceProtocolText(const TDoseAdvice &advice);
// Why no advice is offered (or no schedule); empty when it is.
QString NoAdviceText(const TDoseAdvice &advice);
