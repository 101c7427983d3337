/*
 * Reads and writes patient rows, and keeps the one patient each user has selected. patient and add
 * mirror each other over the same columns, so a column added to one belongs in the other as well.
 * select looks up both the user and the patient before it stores the choice, which selected later
 * reads back. An absent row comes back as nullopt from the lookups, while select throws.
 */
#include "Patients.h"

#include "Store.h"

// Result columns are counted from 0 in the order of the SELECT list, while add binds from 1 with
// ien first. Column n here is therefore parameter n + 2 there: bad_address is column 10 and
// parameter 12. Inserting a column in the middle shifts all later numbers in both.
std::optional<PatientRecord> Patients::patient(qint64 ien) {
    Query q = store.db().query(
        "SELECT name, sex, birth_date, ssn, street1, street2, street3, city, state, zip, bad_address, "
        "home_phone, work_phone, temp_street1, temp_street2, temp_street3, temp_city, temp_state, temp_zip, "
        "temp_from, temp_to FROM patients WHERE ien = ?1");
    if (!q.bind(1, ien).next())
        return std::nullopt;
    PatientRecord p;
    p.ien = ien;
    p.name = q.text(0);
    p.sex = q.text(1);
    // Text that is not an ISO date gives an invalid QDate, not an error.
    p.birthDate = QDate::fromString(q.text(2), Qt::ISODate);
    p.ssn = q.text(3);
    p.address = {q.text(4), q.text(5), q.text(6), q.text(7), q.text(8), q.text(9)};
    p.badAddress = q.integer(10) != 0;
    p.homePhone = q.text(11);
    p.workPhone = q.text(12);
    p.temporaryAddress = {q.text(13), q.text(14), q.text(15), q.text(16), q.text(17), q.text(18)};
    // temporaryAddressOn needs both ends of the range, so a record lacking either date never uses
    // its temporary address.
    p.temporaryFrom = q.date(19);
    p.temporaryTo = q.date(20);
    return p;
}

void Patients::add(const PatientRecord &p) {
    store.db()
        .query(
            "INSERT INTO patients (ien, name, sex, birth_date, ssn, street1, street2, street3, city, state, "
            "zip, bad_address, home_phone, work_phone, temp_street1, temp_street2, temp_street3, temp_city, "
            "temp_state, temp_zip, temp_from, temp_to) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, "
            "?20, ?21, ?22)")
        .bind(1, p.ien)
        .bind(2, p.name)
        .bind(3, p.sex)
        .bind(4, p.birthDate.toString(Qt::ISODate))
        .bind(5, p.ssn)
        .bind(6, p.address.street1)
        .bind(7, p.address.street2)
        .bind(8, p.address.street3)
        .bind(9, p.address.city)
        .bind(10, p.address.state)
        .bind(11, p.address.zip)
        .bind(12, p.badAddress ? 1 : 0)
        .bind(13, p.homePhone)
        .bind(14, p.workPhone)
        .bind(15, p.temporaryAddress.street1)
        .bind(16, p.temporaryAddress.street2)
        .bind(17, p.temporaryAddress.street3)
        .bind(18, p.temporaryAddress.city)
        .bind(19, p.temporaryAddress.state)
        .bind(20, p.temporaryAddress.zip)
        .bind(21, p.temporaryFrom)
        .bind(22, p.temporaryTo)
        .exec();
}

std::optional<qint64> Patients::selected(qint64 duz) {
    Query q = store.db().query("SELECT patient_ien FROM user_selections WHERE duz = ?1");
    if (!q.bind(1, duz).next())
        return std::nullopt;
    return q.integer(0);
}

void Patients::select(qint64 duz, qint64 patientIen) {
    // Both checks come before the write, so a refused selection leaves the user's earlier one in
    // place.
    if (!store.db().query("SELECT 1 FROM users WHERE duz = ?1").bind(1, duz).next())
        throw StoreError(QStringLiteral("there is no user %1").arg(duz).toStdString());
    if (!patient(patientIen))
        throw StoreError(QStringLiteral("there is no patient %1").arg(patientIen).toStdString());
    // The conflict on duz keeps one row per user: selecting patient 7 and then patient 9 leaves
    // only 9.
    store.db()
        .query("INSERT INTO user_selections (duz, patient_ien) VALUES (?1, ?2) "
               "ON CONFLICT (duz) DO UPDATE SET patient_ien = excluded.patient_ien")
        .bind(1, duz)
        .bind(2, patientIen)
        .exec();
}

std::optional<qint64> Patients::findUser(const QString &numberOrName) {
    bool isNumber = false;
    // The whole trimmed text must be a number to count as one: " 12 " is looked up as user 12,
    // while "12A" is looked up as a name.
    const qint64 duz = numberOrName.trimmed().toLongLong(&isNumber);
    // SQLite's built-in upper folds only ASCII letters, so accented letters must be typed in the
    // stored case.
    Query q = isNumber ? store.db().query("SELECT duz FROM users WHERE duz = ?1")
                       : store.db().query("SELECT duz FROM users WHERE upper(name) = upper(?1)");
    if (isNumber)
        q.bind(1, duz);
    else
        q.bind(1, numberOrName.trimmed());
    if (!q.next())
        return std::nullopt;
    return q.integer(0);
}
