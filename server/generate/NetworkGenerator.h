// A synthetic clinic network for benchmarks and tests: clinics with their staff, and patients with
// invented names, a profile, years of flowsheet entries (an INR every two to six weeks around the
// goal, the weekly dose changed when it is out), laboratory INRs, next draws and notes, in the same
// rows the server's own filings write, so that the real calls read them back. The same seed and
// day give the same patients, entries and notes.
#pragma once

#include "BulkWriter.h"

#include <QDate>
#include <QList>
#include <QString>

class Store;

struct NetworkPlan {
    int patients = 0;
    int clinics = 1;
    int years = 1;
    quint64 seed = 1;
    QDate today;
};

// A clinician of one clinic, who can sign on with these codes (printed: generated networks hold no
// real patient).
struct NetworkStaff {
    qint64 duz = 0;
    QString name;
    QString accessCode;
    QString verifyCode;
    qint64 clinicIen = 0;
};

struct NetworkSummary {
    QList<NetworkStaff> staff;
    QList<qint64> clinicIens;
    qint64 patients = 0;
    qint64 entries = 0;
    qint64 labResults = 0;
    qint64 notes = 0;
};

namespace NetworkGenerator {

// The most patients a network can have: each gets a number of its own in the invented SSN range.
constexpr int MostPatients = 999999;

// The clinics, their parameters and indications, and one clinician per clinic, written through the
// store inside the caller's transaction.
NetworkSummary addClinicsAndStaff(Store &store, const NetworkPlan &plan);
// The patients with their records, the clinics and staff given by addClinicsAndStaff.
void addPatients(BulkWriter &writer, const NetworkPlan &plan, NetworkSummary &summary);

// A new database at path (a SQLite file that must not exist, or an empty PostgreSQL database) as
// init makes it, filled with the network. A failure throws StoreError, having removed the file; a
// PostgreSQL database keeps the schema and clinics, none of the patients.
NetworkSummary generate(const QString &path, const NetworkPlan &plan);

} // namespace NetworkGenerator
