/*
 * Reads and writes the clinics, their named parameters and the list of indications, going to the
 * database at each call and keeping no copy. A clinic begins with add, which makes its key, and
 * becomes set up when setParameters stores a heading that is not empty. Lookups that find no row
 * return nullopt or an empty container. The methods that write need the caller's open transaction.
 */
#include "Clinics.h"

#include "Store.h"

namespace {

// isSetUp and anySetUp both test this one name, so the two cannot disagree on what being set up
// means.
const char *const headingParameter = "letter_heading";

// Reads the columns by position, so a SELECT handed to it must list ien, name and clinic_key in
// that order.
Clinic clinicFrom(const Query &q) {
    return {q.integer(0), q.text(1), q.text(2)};
}

} // namespace

QList<Clinic> Clinics::clinics() {
    QList<Clinic> out;
    Query q = store.db().query("SELECT ien, name, clinic_key FROM clinics ORDER BY name");
    while (q.next())
        out.append(clinicFrom(q));
    return out;
}

std::optional<Clinic> Clinics::byKey(const QString &key) {
    Query q = store.db().query("SELECT ien, name, clinic_key FROM clinics WHERE clinic_key = ?1");
    if (!q.bind(1, key).next())
        return std::nullopt;
    return clinicFrom(q);
}

std::optional<Clinic> Clinics::byIen(qint64 ien) {
    Query q = store.db().query("SELECT ien, name, clinic_key FROM clinics WHERE ien = ?1");
    if (!q.bind(1, ien).next())
        return std::nullopt;
    return clinicFrom(q);
}

// A heading stored as empty text counts the same as none, so clearing the value makes the clinic
// not set up again.
bool Clinics::isSetUp(qint64 clinicIen) {
    return store.db()
        .query("SELECT 1 FROM clinic_parameters WHERE clinic_ien = ?1 AND name = ?2 AND value <> ''")
        .bind(1, clinicIen)
        .bind(2, headingParameter)
        .next();
}

bool Clinics::anySetUp() {
    return store.db()
        .query("SELECT 1 FROM clinic_parameters WHERE name = ?1 AND value <> ''")
        .bind(1, headingParameter)
        .next();
}

QHash<QString, QString> Clinics::parameters(qint64 clinicIen) {
    QHash<QString, QString> out;
    Query q = store.db().query("SELECT name, value FROM clinic_parameters WHERE clinic_ien = ?1");
    q.bind(1, clinicIen);
    while (q.next())
        out.insert(q.text(0), q.text(1));
    return out;
}

// The key contains the number the database gives the row, so the row goes in with an empty key
// first and is updated once RETURNING has told the number: ien 7 at station 500 gets "7;500". The
// caller's transaction keeps the half-made row from other connections.
qint64 Clinics::add(const QString &name, const QString &stationNumber) {
    Query insert = store.db().query("INSERT INTO clinics (name, clinic_key) VALUES (?1, '') RETURNING ien");
    insert.bind(1, name).next();
    const qint64 ien = insert.integer(0);
    store.db()
        .query("UPDATE clinics SET clinic_key = ?2 WHERE ien = ?1")
        .bind(1, ien)
        .bind(2, QStringLiteral("%1;%2").arg(ien).arg(stationNumber))
        .exec();
    return ien;
}

// Overwrites the names given and leaves the clinic's other parameters as they are; a name missing
// from values is not deleted.
void Clinics::setParameters(qint64 clinicIen, const QHash<QString, QString> &values) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        store.db()
            .query("INSERT INTO clinic_parameters (clinic_ien, name, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (clinic_ien, name) DO UPDATE SET value = excluded.value")
            .bind(1, clinicIen)
            .bind(2, it.key())
            .bind(3, it.value())
            .exec();
}

// Ordered by seq, which addIndication does not set but leaves to the database.
QList<Indication> Clinics::indications() {
    QList<Indication> out;
    Query q = store.db().query("SELECT text, icd9, icd10 FROM indications ORDER BY seq");
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2)});
    return out;
}

void Clinics::addIndication(const Indication &indication) {
    store.db()
        .query("INSERT INTO indications (text, icd9, icd10) VALUES (?1, ?2, ?3)")
        .bind(1, indication.text)
        .bind(2, indication.icd9)
        .bind(3, indication.icd10)
        .exec();
}
