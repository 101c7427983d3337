// The visit in progress as one value: the patient's session, the clinic's parameters, the profile
// and flowsheet as the server gave them, the entry being made, the INR the visit is in force
// with, and how far the visit has got. The window owns it; the visit steps work on it and the
// pages only show what it holds.
#pragma once

#include "ClinicParameters.h"
#include "FlowsheetRecord.h"
#include "LabResults.h"
#include "PatientSession.h"
#include "ProfileRecord.h"
#include "VisitEntry.h"
#include "VisitProgress.h"

#include <QDate>
#include <QString>

#include <optional>

// The last INR, an outside one accepted in its place, or none once cleared; the date as the
// server's INR lines and the screen write it.
struct TInrInForce {
    QString value; // in the record's form of numbers
    QString date;
    std::optional<QDate> Day() const;
};

class TVisitSession {
public:
    TPatientSession Session;
    TClinicParameters Params;
    TProfileRecord Profile;
    TFlowsheetRecord Flowsheet;
    TVisitEntry Visit;
    TInrInForce Inr;
    TLastHct LastHct;
    TVisitProgress Progress;
};
