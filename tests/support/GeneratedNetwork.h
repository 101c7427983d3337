// What the tests and the benchmark of a generated clinic network share: the calls the tool makes
// to open a patient's chart, a visit it would file for one of the network's patients, and the
// clinic workload calls, each made through whichever client the caller has.
#pragma once

#include "VisitFilingLines.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

struct sqlite3;
struct pg_conn;

namespace GeneratedNetwork {

// Makes one call with literal parameters; its answer lines.
using CallFunction = std::function<QStringList(const QString &procedure, const QStringList &literals)>;

// The chart's opening calls for its figures and pages: the patient, the profile, the last blood
// count, the laboratory INRs, the flowsheet, the outside INRs the tool picks from it, percent in goal
// and the show rate. The answers by procedure.
QStringList chartOpeningProcedures();
QHash<QString, QStringList> openChart(const CallFunction &call, qint64 patientIen, const QDateTime &now);

// The clinic workload of the "Utilities" page: in goal over 30 days, the draws of the coming days
// and the patients not seen for 60 days. The answers by procedure.
QStringList workloadProcedures();
QHash<QString, QStringList> clinicWorkload(const CallFunction &call, qint64 clinicIen);

// The generated rows read straight from the database (a SQLite file, or a PostgreSQL connection
// string), beside the server: what the calls must give back. The SQL is what both engines read.
class NetworkRows {
public:
    explicit NetworkRows(const QString &location);
    ~NetworkRows();
    NetworkRows(const NetworkRows &) = delete;
    NetworkRows &operator=(const NetworkRows &) = delete;

    // Each row's columns joined by tabs; empty, with the reason in error(), when the SQL fails.
    QStringList query(const QString &sql);
    QString value(const QString &sql) { return query(sql).value(0); }
    QString error() const { return FError; }

private:
    sqlite3 *db = nullptr;
    pg_conn *postgres = nullptr;
    QString FError;
};

// What the clinic workload counts for a clinic: the draws booked over the coming 45 days, the
// patients not seen for 60 days, and of those last seen within 30 days, how many were in goal.
struct WorkloadCounts {
    int booked = 0;
    int notSeen = 0;
    int visited = 0;
    int inGoal = 0;
};
// Counted from the rows, the workload's rules written out apart from the server's.
WorkloadCounts expectedWorkload(NetworkRows &rows, qint64 clinicIen, QDate today);
// What the answers of clinicWorkload() say does not agree with the counts; empty when all does.
QString workloadMismatch(const QHash<QString, QStringList> &answers, const WorkloadCounts &expected);

// A visit today by the clinician: an INR of 2.4 in the clinic, 5 mg tablets, 35 mg a week, the next
// draw in four weeks.
TVisitFiling visitToday(qint64 patientIen, const QString &clinicKey, qint64 clinicianDuz, QDate today);

} // namespace GeneratedNetwork
