// What the patient procedures share: reading a patient identifier, the patient's record lock
// and the check every filing makes of it, and how users and dates are named in answers.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

class RpcAnswer;
class RpcCall;
class Store;

namespace PatientCalls {

// A positive whole number, blanks around it allowed; none for anything else.
std::optional<qint64> patientIen(const QString &text);
// The record lock of a patient's chart in the server's lock table.
QString lockName(qint64 patientIen);
std::optional<qint64> lockedPatient(const QString &lockName);
// What a filing procedure answers instead of filing for a patient whose chart this session does
// not hold (another workstation may have taken it since, after it was unlocked on the Utilities
// page); none when the session holds it. Every filing for a patient asks before it writes. For a
// patient not yet enrolled the first filing takes the lock.
std::optional<RpcAnswer> chartLockRefusal(const RpcCall &call, qint64 patientIen);
// The refusal of a filing for a patient who does not exist, else chartLockRefusal's.
std::optional<RpcAnswer> filingRefusal(const RpcCall &call, qint64 patientIen);
// The user's name as the user file holds it ("FAMILY,GIVEN"); the number when there is none.
QString userName(Store &store, qint64 duz);
// Initials, given names first: "PROVIDER,DEMO" gives "DP".
QString shortName(const QString &name);
// The workstation's short date; empty for no date.
QString shortDate(const std::optional<QDate> &date);

} // namespace PatientCalls
