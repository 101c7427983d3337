/*
 * Stores laboratory results by patient and test, with the collection time as ISO text, and reads
 * them back newest first.
 */
#include "LabResultStore.h"

#include "Store.h"

namespace {

// Reads columns by position, so each query that uses it must select test, value and collected in
// that order.
LabResult resultFrom(const Query &q) {
    return {q.text(0), q.text(1), QDateTime::fromString(q.text(2), Qt::ISODate)};
}

} // namespace

QList<LabResult> LabResults::results(qint64 patientIen, const QString &test) {
    QList<LabResult> out;
    // ISO text of one form sorts as time does. It holds whole seconds, so results of the same
    // second tie and the higher id comes first.
    Query q = store.db().query("SELECT test, value, collected FROM lab_results WHERE patient_ien = ?1 AND "
                               "test = ?2 ORDER BY collected DESC, id DESC");
    q.bind(1, patientIen).bind(2, test);
    while (q.next())
        out.append(resultFrom(q));
    return out;
}

std::optional<LabResult> LabResults::latest(qint64 patientIen, const QStringList &tests) {
    std::optional<LabResult> best;
    for (const QString &test : tests) {
        Query q =
            store.db().query("SELECT test, value, collected FROM lab_results WHERE patient_ien = ?1 AND "
                             "test = ?2 ORDER BY collected DESC, id DESC LIMIT 1");
        if (q.bind(1, patientIen).bind(2, test).next()) {
            const LabResult r = resultFrom(q);
            // Takes the newest across all the tests. Only a strictly later time wins, so if HCT
            // and HGB were collected together, the one listed first in tests is returned.
            if (!best || r.collected > best->collected)
                best = r;
        }
    }
    return best;
}

void LabResults::add(qint64 patientIen, const LabResult &result) {
    store.db()
        .query("INSERT INTO lab_results (patient_ien, test, value, collected) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, patientIen)
        .bind(2, result.test)
        .bind(3, result.value)
        .bind(4, result.collected.toString(Qt::ISODate))
        .exec();
}
