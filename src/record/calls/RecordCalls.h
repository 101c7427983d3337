// The calls on the patient's anticoagulation record: its profile, its flowsheet and its lock,
// each read by its answer's parser.
#pragma once

#include "FlowsheetRecord.h"
#include "PatientSession.h"
#include "ProfileRecord.h"

TProfileRecord FetchProfile(const QString &patientIen, const QString &encounterDateTime);
TFlowsheetRecord FetchFlowsheet(const QString &patientIen);
// "QXAM1 LOCK": taken in one step on the server, so of two sessions only one holds it.
TLockAnswer TakeRecordLock(const QString &patientIen, const QString &providerIen);
void ReleaseRecordLock(const QString &patientIen);
// "QXAM1 GETPT": the records locked now, as list items.
QStringList FetchLockedRecords();
