/*
 * Keeps progress notes as a current row in notes with numbered rows in note_lines, and files the
 * state a change replaces under note_versions. A new note goes through create, and later edits,
 * signing and deletion by status go through change, which copies the old state before it
 * overwrites it. Reads go through note, which forPatient calls for each id it finds. The methods
 * open no transaction here, so the several statements of create or change are one unit only inside
 * a transaction the caller holds. Two small tables beside the notes hold the cosigner rules and
 * each user's usual cosigner.
 */
#include "Notes.h"

#include "Store.h"

namespace {

// Qt::ISODate keeps whole seconds, so 10:15:30.250 is stored as 10:15:30. An absent time stays
// absent and is bound as NULL.
std::optional<QString> timeText(const std::optional<QDateTime> &when) {
    return when ? std::optional(when->toString(Qt::ISODate)) : std::nullopt;
}

Query &bindDuz(Query &q, int index, const std::optional<qint64> &duz) {
    return duz ? q.bind(index, *duz) : q.bind(index, std::nullopt);
}

// Reads by position, so the column order must match the SELECT in note(). The lines are left empty
// for the caller to fill.
NoteRecord noteOf(const Query &q) {
    NoteRecord n;
    n.ien = q.integer(0);
    n.patientIen = q.integer(1);
    n.title = q.text(2);
    n.visit = q.text(3);
    n.authorDuz = q.integer(4);
    n.status = q.text(5);
    if (!q.isNull(6))
        n.cosignerDuz = q.integer(6);
    n.location = q.text(7);
    n.created = QDateTime::fromString(q.text(8), Qt::ISODate);
    if (!q.isNull(9))
        n.signedAt = QDateTime::fromString(q.text(9), Qt::ISODate);
    return n;
}

} // namespace

// Status, cosigner, location and signing time of the given record are not stored: the row starts
// with the table's defaults, 'unsigned' among them.
qint64 Notes::create(const NoteRecord &note) {
    Database &db = store.db();
    Query insert = db.query("INSERT INTO notes (patient_ien, title, visit, author_duz, created) "
                            "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING ien");
    insert.bind(1, note.patientIen)
        .bind(2, note.title)
        .bind(3, note.visit)
        .bind(4, note.authorDuz)
        .bind(5, note.created.toString(Qt::ISODate))
        .next();
    const qint64 ien = insert.integer(0);
    for (qsizetype i = 0; i < note.lines.size(); ++i)
        db.query("INSERT INTO note_lines (note_ien, line, text) VALUES (?1, ?2, ?3)")
            .bind(1, ien)
            .bind(2, i + 1)
            .bind(3, note.lines[i])
            .exec();
    return ien;
}

// Does not filter on status, so a note marked 'deleted' is still returned.
std::optional<NoteRecord> Notes::note(qint64 ien) {
    Query q =
        store.db().query("SELECT ien, patient_ien, title, visit, author_duz, status, cosigner_duz, location, "
                         "created, signed_at FROM notes WHERE ien = ?1");
    if (!q.bind(1, ien).next())
        return std::nullopt;
    NoteRecord n = noteOf(q);
    Query lines = store.db().query("SELECT text FROM note_lines WHERE note_ien = ?1 ORDER BY line");
    lines.bind(1, ien);
    while (lines.next())
        n.lines << lines.text(0);
    return n;
}

QList<NoteRecord> Notes::forPatient(qint64 patientIen) {
    // The ids are read to the end first, then note() runs its own two queries for each.
    Query q = store.db().query("SELECT ien FROM notes WHERE patient_ien = ?1 ORDER BY ien");
    q.bind(1, patientIen);
    QList<qint64> iens;
    while (q.next())
        iens << q.integer(0);
    QList<NoteRecord> notes;
    for (qint64 ien : iens)
        if (auto n = note(ien))
            notes << *n;
    return notes;
}

// A field absent from the change keeps its value, so this method cannot set a cosigner or signing
// time back to NULL.
void Notes::change(qint64 ien, const NoteChange &change, qint64 byDuz, const QDateTime &when) {
    Database &db = store.db();
    // Must run before the UPDATE below, since it copies the row as it stands; its seq ties the old
    // lines to this version.
    Query version = db.query(
        "INSERT INTO note_versions (note_ien, author_duz, status, cosigner_duz, location, signed_at, "
        "replaced_by, replaced_at) "
        "SELECT ien, author_duz, status, cosigner_duz, location, signed_at, CAST(?2 AS INTEGER), ?3 FROM "
        "notes "
        "WHERE ien = ?1 RETURNING seq");
    version.bind(1, ien).bind(2, byDuz).bind(3, when.toString(Qt::ISODate)).next();
    const qint64 versionSeq = version.integer(0);
    // Old lines are kept only when the text changes. If version 1 came from a new location and
    // version 2 from new text, only version 2 has lines, and they were version 1's text too. An
    // empty list clears the text; an absent one leaves it.
    if (change.lines) {
        db.query("INSERT INTO note_line_versions (version_seq, line, text) "
                 "SELECT CAST(?2 AS INTEGER), line, text FROM note_lines WHERE note_ien = ?1")
            .bind(1, ien)
            .bind(2, versionSeq)
            .exec();
        // The old rows go first, because line numbers restart at 1 and would collide with the
        // primary key.
        db.query("DELETE FROM note_lines WHERE note_ien = ?1").bind(1, ien).exec();
        for (qsizetype i = 0; i < change.lines->size(); ++i)
            db.query("INSERT INTO note_lines (note_ien, line, text) VALUES (?1, ?2, ?3)")
                .bind(1, ien)
                .bind(2, i + 1)
                .bind(3, change.lines->at(i))
                .exec();
    }
    // coalesce takes the bound value unless it is NULL, in which case the column keeps its own.
    Query update =
        db.query("UPDATE notes SET author_duz = coalesce(?2, author_duz), "
                 "cosigner_duz = coalesce(?3, cosigner_duz), location = coalesce(?4, location), "
                 "status = coalesce(?5, status), signed_at = coalesce(?6, signed_at) WHERE ien = ?1");
    update.bind(1, ien);
    bindDuz(update, 2, change.authorDuz);
    bindDuz(update, 3, change.cosignerDuz);
    update.bind(4, change.location).bind(5, change.status).bind(6, timeText(change.signedAt)).exec();
}

// Counts replaced states, not the current one: 0 for a note never changed, 2 after two changes.
int Notes::versionCount(qint64 ien) {
    Query q = store.db().query("SELECT count(*) FROM note_versions WHERE note_ien = ?1");
    q.bind(1, ien).next();
    return int(q.integer(0));
}

// The rule is the row's existence, matched on both titles together.
bool Notes::cosignerRequired(const QString &title, const QString &userTitle) {
    return store.db()
        .query("SELECT 1 FROM note_cosign_rules WHERE title = ?1 AND user_title = ?2")
        .bind(1, title)
        .bind(2, userTitle)
        .next();
}

// Repeating a rule already present does nothing.
void Notes::requireCosigner(const QString &title, const QString &userTitle) {
    store.db()
        .query("INSERT INTO note_cosign_rules (title, user_title) VALUES (?1, ?2) ON CONFLICT DO NOTHING")
        .bind(1, title)
        .bind(2, userTitle)
        .exec();
}

std::optional<qint64> Notes::defaultCosigner(qint64 duz) {
    Query q = store.db().query("SELECT cosigner_duz FROM default_cosigners WHERE duz = ?1");
    if (!q.bind(1, duz).next())
        return std::nullopt;
    return q.integer(0);
}

// One row per user: a second call replaces the earlier cosigner.
void Notes::setDefaultCosigner(qint64 duz, qint64 cosignerDuz) {
    store.db()
        .query("INSERT INTO default_cosigners (duz, cosigner_duz) VALUES (?1, ?2) "
               "ON CONFLICT (duz) DO UPDATE SET cosigner_duz = excluded.cosigner_duz")
        .bind(1, duz)
        .bind(2, cosignerDuz)
        .exec();
}
