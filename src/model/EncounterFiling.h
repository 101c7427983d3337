// The visit's encounter (workload) data as "QXAMX GVXSET" files it: the visit type chosen in the
// "GVX Data" box, the encounter location and type it implies, and the call's eight parameters.
#pragma once

#include "ClinicParameters.h"

#include <QString>
#include <QStringList>

// The radio buttons of the "GVX Data" box.
enum class TVisitType {
    None,
    PhoneSimple,      // "&simple"
    PhoneComplex,     // "co&mplex"
    InitialOffice,    // "i&nitial office"
    SubsequentOffice, // "subse&quent office"
    OrientationClass, // "&orientation class"
    LetterSent,       // "&letter sent"
};

struct TEncounterChoice {
    QString code;          // `VisitTypeCode`, or `EncounterLocation`
    QString EncounterType; // empty leaves the session's as it is
};

// `VisitTypeCode` and, for a phone visit, the encounter type. Empty when no visit type is chosen;
// "0" when "Do not file data for this visit" is checked, whatever the choice.
TEncounterChoice VisitTypeCodeOf(TVisitType type, bool doNotFile, const TClinicParameters &parameters);

// The encounter location when none is set yet: the clinic's phone location for the phone visits and
// the letter, its office location otherwise, its no-data location when nothing is filed.
TEncounterChoice EncounterLocationOf(TVisitType type, bool doNotFile, const TClinicParameters &parameters);

struct TEncounterFiling {
    QString PatientIEN;
    QString ProviderIEN;
    QString CosignerIEN; // the cosigner or ordering provider when one was chosen
    QString VisitTypeCode;
    QString IndicationCode; // edtICD9
    QString SCString;       // the session's service-connection answers, `GetSCString`
    QString EncounterLocation;
    QString EncounterDateTime;
    QString EncounterType;
    QString EncounterIndication; // the indication box text
};

// The eight literal parameters, in order.
QStringList EncounterFilingParameters(const TEncounterFiling &encounter, const TClinicParameters &parameters);
