#include "ClinicRoster.h"

#include "Store.h"

QList<RosterPatient> ClinicRoster::lastVisitedSince(qint64 clinicIen, QDate since) {
    // Active as notSeenSince counts it. The newest completed entry, by INR date then as filed, is
    // the last of the patient's part of the completed visits' index; the name and SSN are read
    // once, for the patients that visit counts.
    Query q = store.db().query(R"sql(
SELECT f.patient_ien, p.name, p.ssn, f.inr_goal, v.inr_date, v.inr, v.inr_goal
FROM profiles f
JOIN flowsheet_entries v ON v.entry_number = (
    SELECT e.entry_number FROM flowsheet_entries e
    WHERE e.patient_ien = f.patient_ien AND e.in_progress = 0
    ORDER BY e.inr_date DESC, e.entry_number DESC LIMIT 1)
JOIN patients p ON p.ien = f.patient_ien
WHERE f.clinic_ien = ?1 AND f.complexity <> 2 AND upper(trim(f.stop_date)) <> 'INACTIVE' AND v.inr_date >= ?2
ORDER BY p.name, f.patient_ien
)sql");
    q.bind(1, clinicIen).bind(2, std::optional(since));
    QList<RosterPatient> patients;
    while (q.next()) {
        RosterPatient p;
        p.ien = q.integer(0);
        p.name = q.text(1);
        p.ssn = q.text(2);
        p.goal = q.text(3);
        if (const auto visited = q.date(4))
            p.lastVisit = RosterVisit{*visited, q.text(5), q.text(6)};
        patients.append(p);
    }
    return patients;
}

QList<RosterPatient> ClinicRoster::bookedBetween(qint64 clinicIen, QDate from, QDate to) {
    // Active as notSeenSince counts it.
    Query q = store.db().query(
        "SELECT f.patient_ien, f.next_draw_date FROM profiles f WHERE f.clinic_ien = ?1 AND f.next_draw_date "
        "BETWEEN ?2 AND ?3 AND f.complexity <> 2 AND upper(trim(f.stop_date)) <> 'INACTIVE'");
    q.bind(1, clinicIen).bind(2, std::optional(from)).bind(3, std::optional(to));
    QList<RosterPatient> patients;
    while (q.next()) {
        RosterPatient p;
        p.ien = q.integer(0);
        p.nextDraw = q.date(1);
        patients.append(p);
    }
    return patients;
}

QList<RosterPatient> ClinicRoster::notSeenSince(qint64 clinicIen, QDate since) {
    // Active: not discharged (complexity 2, or a stop date of "Inactive"). The newest entry is found at the
    // end of the patient's part of the flowsheet's index. The name and SSN are looked up patient by patient:
    // joined, a planner that expects many of the clinic's patients may read the whole patients table.
    Query q = store.db().query(R"sql(
SELECT a.patient_ien,
       (SELECT p.name FROM patients p WHERE p.ien = a.patient_ien) AS name,
       (SELECT p.ssn FROM patients p WHERE p.ien = a.patient_ien),
       a.last
FROM (SELECT f.patient_ien, (SELECT max(e.inr_date) FROM flowsheet_entries e WHERE e.patient_ien = f.patient_ien) AS last
      FROM profiles f
      WHERE f.clinic_ien = ?1 AND f.complexity <> 2 AND upper(trim(f.stop_date)) <> 'INACTIVE') a
WHERE a.last IS NULL OR a.last < ?2
ORDER BY name, a.patient_ien
)sql");
    q.bind(1, clinicIen).bind(2, std::optional(since));
    QList<RosterPatient> patients;
    while (q.next()) {
        RosterPatient p;
        p.ien = q.integer(0);
        p.name = q.text(1);
        p.ssn = q.text(2);
        p.lastActivity = q.date(3);
        patients.append(p);
    }
    return patients;
}
