// Encounters (workload data) filed when a visit is completed: who saw the patient, the visit type
// and diagnosis, where and when, and the service-connection answers. An encounter filed again for
// the same visit keeps the earlier one, marked replaced with who and when.
#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

class Store;

struct EncounterRecord {
    qint64 patientIen = 0;
    qint64 providerDuz = 0;
    std::optional<qint64> cosignerDuz;
    QString encounterCode; // the clinic's code for its encounters
    QString visitType;
    QString diagnosisCode;
    // SC, AO, IR, EC, MST, HNC, CV, SHAD: none unanswered, 0 No, 1 Yes.
    std::array<std::optional<int>, 8> serviceAnswers;
    QString location;
    QString encounterDateTime; // the server's date-time text
    QString encounterType;     // "A" office, "T" telephone
    QString indicationText;
    QString primaryCode, primaryText, secondaryCode, secondaryText;
};

class Encounters {
public:
    explicit Encounters(Store &store) : store(store) {}

    // The encounter's number. One on file for the same patient and date-time is marked replaced.
    qint64 file(const EncounterRecord &encounter, qint64 byDuz, const QDateTime &at);

private:
    Store &store;
};
