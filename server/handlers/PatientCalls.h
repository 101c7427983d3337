// What the patient procedures share: reading a patient identifier, the name of a patient's
// record lock, and how users are named in answers.
#pragma once

#include <QString>

#include <optional>

class Store;

namespace PatientCalls {

// A positive whole number, blanks around it allowed; none for anything else.
std::optional<qint64> patientIen(const QString &text);
// The record lock of a patient's chart in the server's lock table.
QString lockName(qint64 patientIen);
std::optional<qint64> lockedPatient(const QString &lockName);
// The user's name as the user file holds it ("FAMILY,GIVEN"); the number when there is none.
QString userName(Store &store, qint64 duz);
// Initials, given names first: "PROVIDER,DEMO" gives "DP".
QString shortName(const QString &name);

} // namespace PatientCalls
