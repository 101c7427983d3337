/*
 * Plays a client's calls against a generated clinic network and works out separately what the
 * workload calls should return. openChart and clinicWorkload go through the caller's CallFunction
 * and collect answers by procedure name. NetworkRows reads the same data directly with SQL,
 * expectedWorkload turns those rows into counts, and workloadMismatch compares the counts with the
 * answers. The day windows in the SQL have to stay in step with the "30" and "60" that
 * clinicWorkload sends.
 */
#include "GeneratedNetwork.h"

#include "FlowsheetRecord.h"

#include "WorkstationFormats.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>

namespace GeneratedNetwork {

// These names are the keys openChart fills, in the order it makes the calls; a call added there
// needs its name here.
QStringList chartOpeningProcedures() {
    return {"QXAM PATIENT", "QXAM1 ACDATA", "QXAM HCT",     "QXAM INR",
            "QXAM1 FLOWTT", "QXAM1 OUTINR", "QXAM1 PCGOAL", "QXAM2 SHOWRATE"};
}

QHash<QString, QStringList> openChart(const CallFunction &call, qint64 patientIen, const QDateTime &now) {
    const QString ien = QString::number(patientIen);
    QHash<QString, QStringList> answers;
    for (const char *procedure : {"QXAM PATIENT", "QXAM1 ACDATA", "QXAM HCT", "QXAM INR", "QXAM1 FLOWTT"})
        answers.insert(QString::fromLatin1(procedure), call(QString::fromLatin1(procedure), {ien}));
    // This call has to follow the loop: its parameter is picked from the flowsheet answer stored
    // there, with now passed along to decide what is recent.
    answers.insert(
        "QXAM1 OUTINR",
        call("QXAM1 OUTINR", {RecentOutsideEntries(ParseFlowsheet(answers["QXAM1 FLOWTT"]), now)}));
    answers.insert("QXAM1 PCGOAL", call("QXAM1 PCGOAL", {ien, "1"}));
    answers.insert("QXAM2 SHOWRATE", call("QXAM2 SHOWRATE", {ien}));
    return answers;
}

QStringList workloadProcedures() {
    return {"QXAM2 ALLGOAL", "QXAM2 PTAPPT", "QXAM2 NOACT"};
}

QHash<QString, QStringList> clinicWorkload(const CallFunction &call, qint64 clinicIen) {
    const QString clinic = QString::number(clinicIen);
    return {{"QXAM2 ALLGOAL", call("QXAM2 ALLGOAL", {"30", clinic})},
            {"QXAM2 PTAPPT", call("QXAM2 PTAPPT", {clinic})},
            {"QXAM2 NOACT", call("QXAM2 NOACT", {"60", clinic})}};
}

// Sets one of the two handles and leaves the other null; query chooses its engine by whether
// postgres is set. A failed connection still leaves a libpq object behind, so later queries stay
// on that path and report through error().
NetworkRows::NetworkRows(const QString &location) {
    // The server's own rule: a URI, or words libpq reads as its own.
    if (location.startsWith(QLatin1String("postgres")) || location.contains(u'=')) {
        postgres = PQconnectdb(location.toUtf8().constData());
        if (PQstatus(postgres) != CONNECTION_OK)
            FError = QString::fromUtf8(PQerrorMessage(postgres));
        return;
    }
    // Read-only mode also means a missing file is an error instead of a new empty database. SQLite
    // usually hands back a handle even when opening fails, which holds the message and still has
    // to be closed; it is null only when memory ran out.
    if (sqlite3_open_v2(location.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        FError = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

NetworkRows::~NetworkRows() {
    // Both calls accept null, so the handle that was never opened needs no check.
    sqlite3_close(db);
    PQfinish(postgres);
}

// A NULL column becomes an empty field with either engine, so the tabs keep their positions. A
// later success does not clear FError, which holds the last recorded failure.
QStringList NetworkRows::query(const QString &sql) {
    QStringList out;
    if (postgres) {
        PGresult *result = PQexec(postgres, sql.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_TUPLES_OK)
            FError = QString::fromUtf8(PQresultErrorMessage(result));
        // The status is part of the loop condition so that a failed result yields no rows yet
        // still reaches PQclear, which it needs as well.
        for (int row = 0; PQresultStatus(result) == PGRES_TUPLES_OK && row < PQntuples(result); ++row) {
            QStringList columns;
            for (int c = 0; c < PQnfields(result); ++c)
                columns << QString::fromUtf8(PQgetvalue(result, row, c));
            out << columns.join(u'\t');
        }
        PQclear(result);
        return out;
    }
    sqlite3_stmt *q = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &q, nullptr) != SQLITE_OK) {
        FError = QString::fromUtf8(sqlite3_errmsg(db));
        return out;
    }
    while (sqlite3_step(q) == SQLITE_ROW) {
        QStringList columns;
        for (int c = 0; c < sqlite3_column_count(q); ++c)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, c)));
        out << columns.join(u'\t');
    }
    sqlite3_finalize(q);
    return out;
}

// Every count uses the same filter, so a patient off the roster or discharged drops out of all of
// them. The windows include their edge days: an entry exactly 60 days old is still seen, and a
// last visit exactly 30 days old still counts as visited.
WorkloadCounts expectedWorkload(NetworkRows &rows, qint64 clinicIen, QDate today) {
    // The clinic's patients the workload counts: on its roster and not discharged.
    const QString active = QStringLiteral("f.clinic_ien = %1 AND f.complexity <> 2").arg(clinicIen);
    // The days as ISO text, which both engines compare as the store keeps them.
    const auto day = [today](int offset) {
        return u'\'' + today.addDays(offset).toString(Qt::ISODate) + u'\'';
    };
    WorkloadCounts counts;
    // BETWEEN includes both ends, so offsets 0 to 44 make 45 days: for 2024-03-01 that is
    // 2024-03-01 to 2024-04-14.
    counts.booked = rows.value(QStringLiteral("SELECT count(*) FROM profiles f WHERE %1 AND f.next_draw_date "
                                              "BETWEEN %2 AND %3")
                                   .arg(active, day(0), day(44)))
                        .toInt();
    // A patient with no entry at all counts as not seen.
    counts.notSeen =
        rows.value(
                QStringLiteral("SELECT count(*) FROM profiles f WHERE %1 AND coalesce((SELECT max(inr_date) "
                               "FROM flowsheet_entries e WHERE e.patient_ien = f.patient_ien), '') < %2")
                    .arg(active, day(-60)))
            .toInt();
    // Takes one entry per patient, the latest by date, with the higher entry number deciding
    // between entries of the same day. The date limit applies after that choice, so an older entry
    // never stands in for the last one.
    const QStringList lastVisits = rows.query(
        QStringLiteral(
            "SELECT e.inr, e.inr_goal FROM profiles f JOIN flowsheet_entries e ON e.entry_number = "
            "(SELECT entry_number FROM flowsheet_entries WHERE patient_ien = f.patient_ien ORDER BY "
            "inr_date DESC, entry_number DESC LIMIT 1) WHERE %1 AND e.inr_date >= %2")
            .arg(active, day(-30)));
    counts.visited = int(lastVisits.size());
    for (const QString &visit : lastVisits) {
        // A row "2.4", tab, "2.0-3.0" gives low 2.0 and high 3.0, and both bounds count as in
        // goal. An empty INR is not in goal, but the patient remains in visited and so lowers the
        // percentage.
        const QString inr = visit.section(u'\t', 0, 0), goal = visit.section(u'\t', 1);
        const double low = goal.section(u'-', 0, 0).toDouble(), high = goal.section(u'-', 1).toDouble();
        counts.inGoal += !inr.isEmpty() && inr.toDouble() >= low && inr.toDouble() <= high;
    }
    return counts;
}

QString workloadMismatch(const QHash<QString, QStringList> &answers, const WorkloadCounts &expected) {
    QStringList problems;
    // One line a day that has draws, the day's count last.
    int booked = 0;
    // The number after the last space is the day's count, so whatever precedes it in the line does
    // not matter.
    for (const QString &line : answers.value("QXAM2 PTAPPT"))
        booked += line.section(u' ', -1).toInt();
    if (booked != expected.booked)
        problems << QStringLiteral("%1 draws booked, not %2").arg(booked).arg(expected.booked);
    if (const qsizetype notSeen = answers.value("QXAM2 NOACT").size(); notSeen != expected.notSeen)
        problems << QStringLiteral("%1 not seen lately, not %2").arg(notSeen).arg(expected.notSeen);
    // The percent in goal, then a line for each patient who was not.
    const QStringList inGoal = answers.value("QXAM2 ALLGOAL");
    // With 2 of 3 in goal, 66.67 rounds to 67, and the answer must be "67" followed by one line.
    // With no visits there is nothing to divide by, and the in-goal answer is not compared at all.
    const int percent = expected.visited ? int(std::lround(100.0 * expected.inGoal / expected.visited)) : -1;
    if (expected.visited && (inGoal.value(0) != QString::number(percent) ||
                             inGoal.size() - 1 != expected.visited - expected.inGoal))
        problems << QStringLiteral("in goal \"%1\" with %2 out, not %3 with %4 out")
                        .arg(inGoal.value(0))
                        .arg(inGoal.size() - 1)
                        .arg(percent)
                        .arg(expected.visited - expected.inGoal);
    return problems.join("; ");
}

TVisitFiling visitToday(qint64 patientIen, const QString &clinicKey, qint64 clinicianDuz, QDate today) {
    TVisitFiling visit;
    visit.PatientIEN = QString::number(patientIen);
    visit.EntryDate = WorkstationFormats::shortDate(today);
    // The date part is the year less 1700, then month and day padded to two digits: 2024-03-05
    // becomes 3240305.1015.
    visit.EncounterDateTime = QStringLiteral("%1%2%3.1015")
                                  .arg(today.year() - 1700)
                                  .arg(today.month(), 2, 10, QChar(u'0'))
                                  .arg(today.day(), 2, 10, QChar(u'0'));
    visit.ProviderIEN = QString::number(clinicianDuz);
    visit.ProviderShortName = QStringLiteral("CC");
    visit.ClinicKey = clinicKey;
    visit.BannerInrValue = QStringLiteral("2.4");
    visit.BannerInrDate = visit.EntryDate;
    visit.OutsideLabDate = today;
    visit.PillStrength = QStringLiteral("5");
    // Seven daily doses of 5 add up to the 35 in MilligramTotal and in the comment text; change
    // them together.
    visit.DayMilligrams = QStringList{"5", "5", "5", "5", "5", "5", "5"};
    visit.MilligramTotal = QStringLiteral("35");
    visit.PatientNotice = QStringLiteral("Clinic");
    visit.Comments = QStringList{"INR in goal; continue 35 mg weekly."};
    visit.IndicationText = QStringLiteral("Atrial fibrillation");
    visit.InrGoal = QStringLiteral("2.0-3.0");
    // The date and its text come from the same value, so the two cannot disagree.
    visit.NextDraw = today.addDays(28);
    visit.NextDrawText = WorkstationFormats::shortDate(visit.NextDraw);
    return visit;
}

} // namespace GeneratedNetwork
