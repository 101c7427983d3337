// The calls that file a completed or temporarily saved visit, each read as a filing answer: the
// flowsheet entry, the encounter and the new patient's enrolment.
#pragma once

#include "VisitFilingLines.h"

#include <QString>
#include <QStringList>

#include <optional>

// "QXAM1 COMPTEST": the server's reason when it refused the entry; a broker error is thrown.
std::optional<QString> FileVisitEntry(const TVisitFiling &visit);
// "QXAMX GVXSET" with its eight parameters: the reason when refused.
std::optional<QString> FileEncounter(const QStringList &parameters);
// "QXAM1 PTENTER": the reason when the patient could not be enrolled.
std::optional<QString> EnrolPatient(const QString &patientIen);
