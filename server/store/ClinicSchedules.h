// The clinics' day-to-day lists: each clinic's team list of patients to call back, and the
// patients' appointments in the clinics.
#pragma once

#include <QDateTime>

#include <optional>

class Store;

class ClinicSchedules {
public:
    explicit ClinicSchedules(Store &store) : store(store) {}

    bool hasTeamList(qint64 clinicIen);
    void setUpTeamList(qint64 clinicIen);
    void addToTeamList(qint64 clinicIen, qint64 patientIen, const QDateTime &at);
    // Takes the patient off the list; the row stays, with who took him off and when.
    void removeFromTeamList(qint64 clinicIen, qint64 patientIen, qint64 byDuz, const QDateTime &at);
    bool onTeamList(qint64 clinicIen, qint64 patientIen);

    void addAppointment(qint64 patientIen, qint64 clinicIen, const QDateTime &at);
    // The patient's first appointment in the clinic on that day.
    std::optional<QDateTime> appointmentOn(qint64 patientIen, qint64 clinicIen, QDate day);

private:
    Store &store;
};
