// The calls that prepare the "Service Connection" dialog: the patient's service-connected
// disabilities and which of the visit's questions apply.
#pragma once

#include "ServiceConnection.h"

#include <QString>
#include <QStringList>

// "QXWGVX SCDIS": the disabilities as the server words them, one per line.
QStringList FetchServiceConnectedDisabilities(const QString &patientIen);
// "QXWGVX SCSEL": the questions that apply to this patient, visit time and location.
TSCConditions FetchServiceConditions(const QString &patientIen, const QString &encounterDateTime,
                                     const QString &encounterLocation);
