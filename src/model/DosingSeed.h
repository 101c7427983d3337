// Where the dosing of a new visit starts: the last visit's daily milligrams, or, when it had none
// and for a patient new to the clinic, a suggested schedule of one tablet a day.
#pragma once

#include "FlowsheetRecord.h"

#include <QStringList>

struct TDosingSeed {
    float pillStrength = 0; // PillStrength
    // SavedPillStrength: the last visit's strength when it had no doses; 0 while no strength has
    // been chosen (a new patient).
    float savedPillStrength = 0;
    // The last visit's milligrams, Sunday to Saturday, from which the tablets are worked out; empty
    // for the suggested schedule, whose milligrams follow from its tablets.
    QStringList milligrams;

    bool suggested() const { return milligrams.isEmpty(); }
};

TDosingSeed DosingSeedFromLastVisit(const TFlowEntry &last, float defaultStrength);
TDosingSeed DosingSeedForNewPatient(float defaultStrength);

// The tablets of each day of the suggested schedule.
inline const QString SuggestedDayTablets = QStringLiteral("1");
