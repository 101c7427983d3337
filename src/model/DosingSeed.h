// Where the dosing of a new visit starts: the last visit's weekly schedule, or one tablet a day of
// the clinic's default strength for a patient new to the clinic.
#pragma once

#include "FlowsheetRecord.h"

#include <QString>
#include <QStringList>

// Texts for the dosing boxes, Sunday to Saturday; an empty text leaves its box as it is, except
// the milligrams, which are always shown as the visit had them.
struct TDosingSeed {
    QString pillStrength;
    QStringList tablets;
    QStringList milligrams;
    QString totalTablets;
    QString totalMilligrams;
};

TDosingSeed DosingSeedFromLastVisit(const TFlowEntry &last);
TDosingSeed DosingSeedForNewPatient(double defaultStrength);

// A dose as the boxes show it: no trailing zeros.
QString DoseText(double value);
