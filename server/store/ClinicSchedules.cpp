/*
 * Keeps team lists and appointments as table rows, with one SQL statement to a method. A
 * membership is open while its removed_at is null: adding inserts a row, removing stamps the open
 * one, and onTeamList looks for open ones alone. Times are stored as ISO text, so a day can be
 * matched by the first ten characters. The methods that write need a transaction the caller has
 * opened.
 */
#include "ClinicSchedules.h"

#include "Store.h"

bool ClinicSchedules::hasTeamList(qint64 clinicIen) {
    return store.db().query("SELECT 1 FROM team_lists WHERE clinic_ien = ?1").bind(1, clinicIen).next();
}

// Where the clinic's row is already there the conflict makes the insert do nothing, so a repeated
// call leaves the list as it is.
void ClinicSchedules::setUpTeamList(qint64 clinicIen) {
    store.db()
        .query("INSERT INTO team_lists (clinic_ien) VALUES (?1) ON CONFLICT DO NOTHING")
        .bind(1, clinicIen)
        .exec();
}

// A plain insert that does not look for a membership already open; a caller that wants only one at
// a time asks onTeamList first.
void ClinicSchedules::addToTeamList(qint64 clinicIen, qint64 patientIen, const QDateTime &at) {
    store.db()
        .query("INSERT INTO team_list_members (clinic_ien, patient_ien, added_at) VALUES (?1, ?2, ?3)")
        .bind(1, clinicIen)
        .bind(2, patientIen)
        .bind(3, at.toString(Qt::ISODate))
        .exec();
}

// The test on removed_at keeps the time and user of earlier removals from being overwritten. With
// no open membership nothing is updated and no error is raised.
void ClinicSchedules::removeFromTeamList(qint64 clinicIen, qint64 patientIen, qint64 byDuz,
                                         const QDateTime &at) {
    store.db()
        .query("UPDATE team_list_members SET removed_at = ?3, removed_by = ?4 "
               "WHERE clinic_ien = ?1 AND patient_ien = ?2 AND removed_at IS NULL")
        .bind(1, clinicIen)
        .bind(2, patientIen)
        .bind(3, at.toString(Qt::ISODate))
        .bind(4, byDuz)
        .exec();
}

bool ClinicSchedules::onTeamList(qint64 clinicIen, qint64 patientIen) {
    return store.db()
        .query("SELECT 1 FROM team_list_members WHERE clinic_ien = ?1 AND patient_ien = ?2 AND "
               "removed_at IS NULL")
        .bind(1, clinicIen)
        .bind(2, patientIen)
        .next();
}

void ClinicSchedules::addAppointment(qint64 patientIen, qint64 clinicIen, const QDateTime &at) {
    store.db()
        .query("INSERT INTO appointments (patient_ien, clinic_ien, at) VALUES (?1, ?2, ?3)")
        .bind(1, patientIen)
        .bind(2, clinicIen)
        .bind(3, at.toString(Qt::ISODate))
        .exec();
}

// For 15 March 2024 the day is bound as 2024-03-15, which matches both 2024-03-15T14:30:00 and
// 2024-03-15T09:00:00; ordered as text, the 09:00 one comes first and is returned.
std::optional<QDateTime> ClinicSchedules::appointmentOn(qint64 patientIen, qint64 clinicIen, QDate day) {
    Query q = store.db().query("SELECT at FROM appointments WHERE patient_ien = ?1 AND clinic_ien = ?2 "
                               "AND substr(at, 1, 10) = ?3 ORDER BY at LIMIT 1");
    q.bind(1, patientIen).bind(2, clinicIen).bind(3, day.toString(Qt::ISODate));
    if (!q.next())
        return std::nullopt;
    return QDateTime::fromString(q.text(0), Qt::ISODate);
}
