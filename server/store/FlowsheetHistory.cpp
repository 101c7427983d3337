/*
 * Changes or deletes flowsheet entries while keeping a full copy of what they were. correct and
 * remove both call keepVersion first, which gathers the entry and its related rows into one JSON
 * object and inserts it as a version; versions reads these back for a patient. The copy and the
 * change are separate statements, so they hold together only inside the transaction that the
 * caller opens.
 */
#include "FlowsheetHistory.h"

#include "Store.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const char *const addLine =
    "INSERT INTO flowsheet_lines (entry_number, kind, seq, text) VALUES (?1, ?2, ?3, ?4)";

// A row read column by column, so that columns added later are kept too.
QJsonObject wholeRow(Query &row) {
    // Values are kept as text, so an integer 5 becomes "5", while NULL becomes JSON null and stays
    // apart from an empty string.
    QJsonObject object;
    for (int c = 0; c < row.columnCount(); ++c)
        object.insert(row.columnName(c), row.isNull(c) ? QJsonValue() : QJsonValue(row.text(c)));
    return object;
}

// The entry with everything filed with it: its row, its comment and complication lines, what the
// visit's filing added (clinic, complication code and date), the report of complications filed
// alone, and the patient's instructions.
QJsonObject wholeEntry(Database &db, qint64 entryNumber) {
    QJsonObject entry;
    Query row = db.query("SELECT * FROM flowsheet_entries WHERE entry_number = ?1");
    // An entry number with no row leaves the object without columns; the lines are still added at
    // the end.
    if (row.bind(1, entryNumber).next())
        entry = wholeRow(row);
    Query filing = db.query("SELECT * FROM entry_filings WHERE entry_number = ?1");
    if (filing.bind(1, entryNumber).next())
        entry.insert(QStringLiteral("filing"), wholeRow(filing));
    Query report =
        db.query("SELECT code, filed_by, filed_at FROM complication_reports WHERE entry_number = ?1");
    if (report.bind(1, entryNumber).next())
        entry.insert(QStringLiteral("complication_report"), wholeRow(report));
    QJsonObject lines;
    Query q = db.query("SELECT kind, text FROM flowsheet_lines WHERE entry_number = ?1 ORDER BY kind, seq");
    q.bind(1, entryNumber);
    while (q.next()) {
        // value() returns a copy, so the grown array has to be put back. Rows (comment, a),
        // (comment, b), (complication, c) end as {"comment": [a, b], "complication": [c]}; a kind
        // not seen yet starts from an empty array.
        QJsonArray kind = lines.value(q.text(0)).toArray();
        kind.append(q.text(1));
        lines.insert(q.text(0), kind);
    }
    QJsonArray instructions;
    Query i = db.query("SELECT text FROM entry_instructions WHERE entry_number = ?1 ORDER BY seq");
    i.bind(1, entryNumber);
    while (i.next())
        instructions.append(i.text(0));
    if (!instructions.isEmpty())
        lines.insert(QStringLiteral("instruction"), instructions);
    entry.insert(QStringLiteral("lines"), lines);
    return entry;
}

} // namespace

std::optional<qint64> FlowsheetHistory::entryPatient(qint64 entryNumber) {
    Query q = store.db().query("SELECT patient_ien FROM flowsheet_entries WHERE entry_number = ?1");
    if (!q.bind(1, entryNumber).next())
        return std::nullopt;
    return q.integer(0);
}

bool FlowsheetHistory::inProgress(qint64 entryNumber) {
    Query q = store.db().query("SELECT in_progress FROM flowsheet_entries WHERE entry_number = ?1");
    // The column is read only if a row was found, so a missing entry counts as not in progress.
    return q.bind(1, entryNumber).next() && q.integer(0) != 0;
}

void FlowsheetHistory::keepVersion(qint64 entryNumber, const char *change, qint64 byDuz,
                                   const QDateTime &at) {
    Database &db = store.db();
    // The snapshot and the patient lookup in the insert both read the live rows, so this must run
    // before the entry is changed or deleted. The patient number is stored with the version, which
    // lets versions() find it after the entry is gone.
    const QJsonObject entry = wholeEntry(db, entryNumber);
    db.query("INSERT INTO flowsheet_entry_versions (entry_number, patient_ien, change, replaced_at, "
             "replaced_by, entry) VALUES (?1, (SELECT patient_ien FROM flowsheet_entries WHERE "
             "entry_number = ?1), ?2, ?3, ?4, ?5)")
        .bind(1, entryNumber)
        .bind(2, change)
        .bind(3, at.toString(Qt::ISODate))
        .bind(4, byDuz)
        .bind(5, QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)))
        .exec();
}

void FlowsheetHistory::correct(qint64 entryNumber, const EntryCorrection &c, qint64 byDuz,
                               const QDateTime &at) {
    keepVersion(entryNumber, "edited", byDuz, at);
    Database &db = store.db();
    db.query("UPDATE flowsheet_entries SET inr_date = ?2, inr = ?3, patient_notice = ?4, weekly_dose = ?5 "
             "WHERE entry_number = ?1")
        .bind(1, entryNumber)
        .bind(2, c.inrDate.toString(Qt::ISODate))
        .bind(3, c.inr)
        .bind(4, c.patientNotice)
        .bind(5, c.weeklyDose)
        .exec();
    // Comments are replaced as a set: the old lines go, and the new ones are numbered from 1 in
    // list order. An empty list leaves the entry without comments.
    db.query("DELETE FROM flowsheet_lines WHERE entry_number = ?1 AND kind = 'comment'")
        .bind(1, entryNumber)
        .exec();
    for (qsizetype i = 0; i < c.comments.size(); ++i)
        db.query(addLine)
            .bind(1, entryNumber)
            .bind(2, "comment")
            .bind(3, i + 1)
            .bind(4, c.comments[i])
            .exec();
    // Complication lines stay unless the correction asks for their removal.
    if (c.removeComplications)
        db.query("DELETE FROM flowsheet_lines WHERE entry_number = ?1 AND kind = 'complication'")
            .bind(1, entryNumber)
            .exec();
}

void FlowsheetHistory::remove(qint64 entryNumber, qint64 byDuz, const QDateTime &at) {
    keepVersion(entryNumber, "deleted", byDuz, at);
    // Its lines go with it; the version just kept holds them.
    store.db().query("DELETE FROM flowsheet_entries WHERE entry_number = ?1").bind(1, entryNumber).exec();
}

QList<EntryVersion> FlowsheetHistory::versions(qint64 patientIen) {
    QList<EntryVersion> out;
    Query q = store.db().query("SELECT entry_number, change, replaced_at, replaced_by, entry FROM "
                               "flowsheet_entry_versions WHERE patient_ien = ?1 ORDER BY entry_number, id");
    q.bind(1, patientIen);
    // Entry text that does not parse as a JSON object comes back as an empty object, not as an
    // error.
    while (q.next())
        out.append({q.integer(0), q.text(1), QDateTime::fromString(q.text(2), Qt::ISODate), q.integer(3),
                    QJsonDocument::fromJson(q.text(4).toUtf8()).object()});
    return out;
}
