// The visit in progress as one value: the patient's session, the clinic's parameters, the profile
// and flowsheet as the server gave them, the entry being made, the INR the visit is in force
// with, and how far the visit has got. The window owns it; the visit steps work on it and the
// pages only show what it holds.
#pragma once

#include "ClinicParameters.h"
#include "DoseAdvice.h"
#include "DoseProtocol.h"
#include "FlowsheetRecord.h"
#include "LabResults.h"
#include "PatientSession.h"
#include "PeopleText.h"
#include "ProfileRecord.h"
#include "ServiceConnection.h"
#include "VisitEntry.h"
#include "VisitProgress.h"

#include <QDate>
#include <QString>
#include <QStringList>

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

    // Where the encounter and the note are placed; empty until the visit type settles it.
    QString EncounterLocation;
    // The service-connection answers live for the whole run; VisitTypeCode is the visit type's
    // code as the last completion attempt found it.
    TGVXData GVXData;
    QString VisitTypeCode;

    // The progress note created on the server in this session, empty while there is none; at
    // most one is created.
    QString NoteIEN;
    QString NoteTitle;
    // The note as last proposed: an untouched proposal follows the screen.
    QString GeneratedNoteText;

    TReminderState ReminderState = ReminderNone;
    QString ReminderMessage;

    // The profile's values "&Apply" takes from the "Pt Preferences" page.
    QString MessagePermission = QStringLiteral("0");
    int ComplexityLevel = 0;
    QString SignedAgreement = QStringLiteral("N");
    TPeopleText People;
    QString NoDrawDays;
    QStringList BridgeComments;

    // The dosing protocol of the clinic DoseProtocolClinic, read once for the chart; and the
    // advice last shown beside the dosing box, which the note reports on.
    std::optional<TDoseProtocol> DoseProtocol;
    QString DoseProtocolClinic;
    TDoseAdvice DoseAdvice;
};
