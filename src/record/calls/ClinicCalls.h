// The calls about the clinics and their parameters, each read by its answer's parser.
#pragma once

#include "ClinicParameters.h"
#include "Indications.h"
#include "PatientSession.h"

#include <QStringList>

TClinicList FetchClinics();
// "QXAMSET GET": false, leaving the parameters as they were, when the clinic has none set.
bool FetchClinicParameters(TClinicParameters &parameters, const QString &clinicKey,
                           const QString &encounterDateTime);
// "QXAMSET INDICS"
TIndicationList FetchIndications(const QString &encounterDateTime, const TClinicParameters &parameters);
