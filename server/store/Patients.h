// Patients as the record application registers them: identity, address and phones, and the
// patient each user currently has selected there.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

class Store;

struct PostalAddress {
    QString street1, street2, street3, city, state, zip;
};

struct PatientRecord {
    qint64 ien = 0;
    QString name; // "FAMILY,GIVEN"
    QString sex;  // "M", "F" or empty
    QDate birthDate;
    QString ssn; // nine digits
    PostalAddress address;
    bool badAddress = false;
    QString homePhone, workPhone;
    PostalAddress temporaryAddress;
    std::optional<QDate> temporaryFrom, temporaryTo;

    // The temporary address is the one to use on that day.
    bool temporaryAddressOn(QDate day) const {
        return temporaryFrom && temporaryTo && *temporaryFrom <= day && day <= *temporaryTo;
    }
};

class Patients {
public:
    explicit Patients(Store &store) : store(store) {}

    std::optional<PatientRecord> patient(qint64 ien);
    void add(const PatientRecord &patient);

    // The patient the user is working on in the record application; none when nothing is selected.
    std::optional<qint64> selected(qint64 duz);
    // Throws StoreError when the user or the patient does not exist.
    void select(qint64 duz, qint64 patientIen);
    // The user given by number or by name ("FAMILY,GIVEN", any case), as an administrator types it.
    std::optional<qint64> findUser(const QString &numberOrName);

private:
    Store &store;
};
