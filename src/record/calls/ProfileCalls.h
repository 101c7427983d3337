// The calls that file the profile and follow a change of clinic or a discharge, each read by its
// answer's reader.
#pragma once

#include "ProfileFiling.h"

#include <QString>

#include <optional>

// "QXAM1 ADDTOP": the server's reason when it refused to file; a broker error is thrown.
std::optional<QString> FileProfile(const TProfileFiling &profile);
// "QXAM1 TERASE": the message for the user when the clinic has no team list to take the patient off.
std::optional<QString> EraseFromTeamList(const QString &patientIen, const QString &clinicName);
// "QXAM APPTMTCH": the encounter's date and time for a visit in that clinic.
QString FetchAppointmentMatch(const QString &patientIen, const QString &clinicKey);
