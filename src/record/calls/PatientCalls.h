// The calls about the patient and the signed-on provider, each read by its answer's parser.
#pragma once

#include "ContactInformation.h"
#include "PatientSession.h"

// "QXAM PATIENT": fills the session; false when the server names no patient.
bool FetchPatient(TPatientSession &session);
// "QXAM1 PTCHECK": 1 not in the anticoagulation file, 99 parameters missing, else known.
int FetchPatientCheck(const QString &patientIen);
// "QXAM PROVIDER"
void FetchProvider(TPatientSession &session);
TPatientAddress FetchAddress(const QString &patientIen);
TPatientPhones FetchPhones(const QString &patientIen);
