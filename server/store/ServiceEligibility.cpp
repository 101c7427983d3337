/*
 * Stores a patient's disability lines and service questions, one row each, and reads them back.
 * Disabilities keep the order in which they were added; questions come back as a hash, without any
 * order. A patient with no rows gets an empty result, not an error.
 */
#include "ServiceEligibility.h"

#include "Store.h"

QStringList ServiceEligibility::disabilities(qint64 patientIen) {
    QStringList out;
    Query q = store.db().query("SELECT text FROM service_disabilities WHERE patient_ien = ?1 ORDER BY seq");
    q.bind(1, patientIen);
    while (q.next())
        out << q.text(0);
    return out;
}

QHash<QString, bool> ServiceEligibility::questions(qint64 patientIen) {
    QHash<QString, bool> out;
    Query q = store.db().query("SELECT question, default_yes FROM service_questions WHERE patient_ien = ?1");
    q.bind(1, patientIen);
    while (q.next())
        out.insert(q.text(0), q.integer(1) != 0);
    return out;
}

void ServiceEligibility::addDisability(qint64 patientIen, const QString &text) {
    // The subquery counts the patient's present lines, so the first gets seq 1 and one added after
    // five gets 6. disabilities sorts by this number.
    store.db()
        .query("INSERT INTO service_disabilities (patient_ien, seq, text) VALUES (?1, "
               "(SELECT count(*) + 1 FROM service_disabilities WHERE patient_ien = ?1), ?2)")
        .bind(1, patientIen)
        .bind(2, text)
        .exec();
}

void ServiceEligibility::addQuestion(qint64 patientIen, const QString &key, bool defaultYes) {
    store.db()
        .query("INSERT INTO service_questions (patient_ien, question, default_yes) VALUES (?1, ?2, ?3)")
        .bind(1, patientIen)
        .bind(2, key)
        .bind(3, defaultYes ? 1 : 0)
        .exec();
}
