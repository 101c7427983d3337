/*
 * Files a visit's encounter as a new row and never overwrites the earlier one, which is only
 * stamped as replaced. The row in force for a patient and date-time is thus the one whose
 * replaced_at is null, and Lexicon's usage counts rely on that.
 */
#include "Encounters.h"

#include "Store.h"

qint64 Encounters::file(const EncounterRecord &e, qint64 byDuz, const QDateTime &at) {
    Database &db = store.db();
    const QString when = at.toString(Qt::ISODate);
    // Must run before the insert, or the new row would match too and be marked replaced at once.
    // The date-time is compared as text, so a refiled visit has to carry exactly the same string.
    db.query("UPDATE encounters SET replaced_at = ?1, replaced_by = ?2 "
             "WHERE patient_ien = ?3 AND encounter_datetime = ?4 AND replaced_at IS NULL")
        .bind(1, when)
        .bind(2, byDuz)
        .bind(3, e.patientIen)
        .bind(4, e.encounterDateTime)
        .exec();
    Query q = db.query(
        "INSERT INTO encounters (patient_ien, provider_duz, cosigner_duz, encounter_code, visit_type, "
        "diagnosis_code, sc, ao, ir, ec, mst, hnc, cv, shad, location, encounter_datetime, encounter_type, "
        "indication_text, primary_code, primary_text, secondary_code, secondary_text, filed_by, filed_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
        "?21, ?22, ?23, ?24) RETURNING id");
    q.bind(1, e.patientIen).bind(2, e.providerDuz);
    if (e.cosignerDuz)
        q.bind(3, *e.cosignerDuz);
    else
        q.bind(3, std::nullopt);
    q.bind(4, e.encounterCode).bind(5, e.visitType).bind(6, e.diagnosisCode);
    // Answers 0 to 7 go to parameters 7 to 14 in column order: index 4, MST, binds ?11. An
    // unanswered one is stored as null, apart from 0 for No.
    for (int i = 0; i < 8; ++i)
        if (e.serviceAnswers[i])
            q.bind(7 + i, *e.serviceAnswers[i]);
        else
            q.bind(7 + i, std::nullopt);
    q.bind(15, e.location).bind(16, e.encounterDateTime).bind(17, e.encounterType);
    q.bind(18, e.indicationText).bind(19, e.primaryCode).bind(20, e.primaryText);
    q.bind(21, e.secondaryCode).bind(22, e.secondaryText).bind(23, byDuz).bind(24, when);
    // Stepping the query runs the insert and reaches the row that RETURNING id gives back.
    q.next();
    return q.integer(0);
}
