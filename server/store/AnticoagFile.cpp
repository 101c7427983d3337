/*
 * Reads and writes the anticoagulation records in the store's database: one profile row for each
 * patient, and the flowsheet entries, with the free text of both kept as numbered lines in tables
 * of their own. A profile is overwritten in place, and replaceProfile first saves the earlier
 * version handed to it. A flowsheet entry is not changed here once added: a correction is a new
 * entry plus a row in entry_replacements, and the methods that read entries leave out those named
 * there. fileEntry builds on addEntry, whose returned number ties the lines, the filing and the
 * instructions to the entry.
 */
#include "AnticoagFile.h"

#include "Store.h"

namespace {

// Keeps a NULL column apart from a stored 0.
std::optional<qint64> integerColumn(const Query &q, int column) {
    return q.isNull(column) ? std::nullopt : std::optional(q.integer(column));
}

// Returns the query, so that it can be chained like bind() itself.
template <typename T> Query &bindOptional(Query &q, int index, const std::optional<T> &value) {
    return value ? q.bind(index, *value) : q.bind(index, std::nullopt);
}

// Ties the kind stored with a line to the Profile member that holds such lines, so that reading
// and writing share one table.
struct ProfileList {
    const char *kind;
    QStringList Profile::*lines;
};

// The kinds are stored in the rows: renaming one here would leave the lines already filed under
// the old word unread. A new list added here is both read and written without further code. The
// kind need not match the member's name, as "bridging" shows.
const ProfileList profileLists[] = {
    {"instructions", &Profile::instructions},
    {"risks", &Profile::risks},
    {"people", &Profile::people},
    {"reminder", &Profile::reminder},
    {"bridging", &Profile::bridgingComments},
};

// Serves profiles and flowsheet entries alike. The statement must take the owner as ?1 and the
// kind as ?2, select the text first, and do its own ordering by seq, as nothing is sorted here.
QStringList lines(Database &db, const char *sql, qint64 owner, const char *kind) {
    QStringList out;
    Query q = db.query(sql);
    q.bind(1, owner).bind(2, kind);
    while (q.next())
        out.append(q.text(0));
    return out;
}

// Numbers the lines from 1 in list order, which is what the reads sort by. It only inserts, so an
// owner's old lines must be removed beforehand, as addProfile does. An empty list writes nothing.
void addLines(Database &db, const char *sql, qint64 owner, const char *kind, const QStringList &texts) {
    for (qsizetype i = 0; i < texts.size(); ++i)
        db.query(sql).bind(1, owner).bind(2, kind).bind(3, i + 1).bind(4, texts[i]).exec();
}

} // namespace

// The profile row's existence alone decides, whatever it holds.
bool AnticoagFile::enrolled(qint64 patientIen) {
    return store.db().query("SELECT 1 FROM profiles WHERE patient_ien = ?1").bind(1, patientIen).next();
}

std::optional<Profile> AnticoagFile::profile(qint64 patientIen) {
    Query q = store.db().query(
        "SELECT clinic_ien, inr_goal, indication_text, indication_code, next_draw_date, next_draw_time, "
        "start_date, stop_date, duration, signed_agreement, orientation_date, complexity, "
        "message_permission, "
        "am_meds, temp_save_marker, fee_basis, fee_basis_expires, provider_duz, standing_order_expires, "
        "reminder_date, next_day_callback, no_draw_days, lmwh_bridging FROM profiles WHERE patient_ien = ?1");
    // None means the patient has no profile row, which is different from a profile with empty
    // fields.
    if (!q.bind(1, patientIen).next())
        return std::nullopt;
    // Columns are read by position, 0 to 22 in the order selected above, so a column put in the
    // middle shifts all the numbers after it.
    Profile p;
    p.patientIen = patientIen;
    p.clinicIen = integerColumn(q, 0);
    p.inrGoal = q.text(1);
    p.indicationText = q.text(2);
    p.indicationCode = q.text(3);
    p.nextDrawDate = q.date(4);
    // Stays none when no time was filed. The format must remain the one addProfile writes.
    if (!q.isNull(5))
        p.nextDrawTime = QTime::fromString(q.text(5), Qt::ISODate);
    // The start and stop dates are plain text in the profile, so they come back as stored and are
    // not parsed, unlike the next draw date.
    p.startDate = q.text(6);
    p.stopDate = q.text(7);
    p.duration = q.text(8);
    p.signedAgreement = q.text(9);
    p.orientationDate = q.text(10);
    p.complexity = int(q.integer(11));
    p.messagePermission = q.text(12);
    p.amMeds = q.text(13);
    p.tempSaveMarker = q.text(14);
    p.feeBasis = int(q.integer(15));
    p.feeBasisExpires = q.date(16);
    p.providerDuz = integerColumn(q, 17);
    p.standingOrderExpires = q.date(18);
    p.reminderDate = q.date(19);
    p.nextDayCallback = q.integer(20) != 0;
    p.noDrawDays = q.text(21);
    p.lmwhBridging = q.integer(22) != 0;
    // One query for each kind. The expression p.*list.lines means p.*(list.lines): the member of p
    // that this table row points to.
    for (const ProfileList &list : profileLists)
        p.*list.lines = lines(
            store.db(), "SELECT text FROM profile_lines WHERE patient_ien = ?1 AND kind = ?2 ORDER BY seq",
            patientIen, list.kind);
    return p;
}

// Adds the profile or, when the patient already has one, overwrites every other column of the row
// and all its lines. A field left at its default therefore replaces the stored value, so a caller
// changing one field must start from the full profile.
void AnticoagFile::addProfile(const Profile &p) {
    Database &db = store.db();
    // A profile filed again replaces the row in place: flowsheet entries refer to it.
    Query q = db.query(
        "INSERT INTO profiles (patient_ien, clinic_ien, inr_goal, indication_text, indication_code, "
        "next_draw_date, next_draw_time, start_date, stop_date, duration, signed_agreement, "
        "orientation_date, "
        "complexity, message_permission, am_meds, temp_save_marker, fee_basis, fee_basis_expires, "
        "provider_duz, "
        "standing_order_expires, reminder_date, next_day_callback, no_draw_days, lmwh_bridging) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
        "?21, ?22, ?23, ?24) "
        "ON CONFLICT (patient_ien) DO UPDATE SET (clinic_ien, inr_goal, indication_text, indication_code, "
        "next_draw_date, next_draw_time, start_date, stop_date, duration, signed_agreement, "
        "orientation_date, "
        "complexity, message_permission, am_meds, temp_save_marker, fee_basis, fee_basis_expires, "
        "provider_duz, "
        "standing_order_expires, reminder_date, next_day_callback, no_draw_days, lmwh_bridging) = "
        "(?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
        "?23, ?24)");
    // Parameter 1 is the key; 2 to 24 are used by both the insert and the update, so each is bound
    // once. A new column has to be added to both column lists, both value lists and the binds
    // here, and to the select in profile().
    q.bind(1, p.patientIen);
    bindOptional(q, 2, p.clinicIen);
    q.bind(3, p.inrGoal).bind(4, p.indicationText).bind(5, p.indicationCode);
    q.bind(6, p.nextDrawDate);
    // Stored as ISO text, so 9:30 becomes "09:30:00", which profile() parses back.
    q.bind(7, p.nextDrawTime ? std::optional(p.nextDrawTime->toString(Qt::ISODate)) : std::nullopt);
    q.bind(8, p.startDate).bind(9, p.stopDate).bind(10, p.duration).bind(11, p.signedAgreement);
    q.bind(12, p.orientationDate).bind(13, p.complexity).bind(14, p.messagePermission).bind(15, p.amMeds);
    q.bind(16, p.tempSaveMarker).bind(17, p.feeBasis).bind(18, p.feeBasisExpires);
    bindOptional(q, 19, p.providerDuz);
    q.bind(20, p.standingOrderExpires).bind(21, p.reminderDate);
    q.bind(22, p.nextDayCallback ? 1 : 0).bind(23, p.noDrawDays).bind(24, p.lmwhBridging ? 1 : 0);
    q.exec();
    db.query("DELETE FROM profile_lines WHERE patient_ien = ?1").bind(1, p.patientIen).exec();
    for (const ProfileList &list : profileLists)
        addLines(db, "INSERT INTO profile_lines (patient_ien, kind, seq, text) VALUES (?1, ?2, ?3, ?4)",
                 p.patientIen, list.kind, p.*list.lines);
}

// Does not read the stored row: earlierVersion must be made by the caller from the profile as it
// was before the change. It is kept as given, with who replaced it and when.
void AnticoagFile::replaceProfile(const Profile &profile, const QString &earlierVersion, qint64 byDuz,
                                  const QDateTime &at) {
    store.db()
        .query("INSERT INTO profile_versions (patient_ien, replaced_at, replaced_by, profile) "
               "VALUES (?1, ?2, ?3, ?4)")
        .bind(1, profile.patientIen)
        .bind(2, at.toString(Qt::ISODate))
        .bind(3, byDuz)
        .bind(4, earlierVersion)
        .exec();
    addProfile(profile);
}

// The texts handed to replaceProfile, in the order of their ids. The current profile is not among
// them.
QStringList AnticoagFile::profileVersions(qint64 patientIen) {
    QStringList out;
    Query q = store.db().query("SELECT profile FROM profile_versions WHERE patient_ien = ?1 ORDER BY id");
    q.bind(1, patientIen);
    while (q.next())
        out.append(q.text(0));
    return out;
}

// The flowsheet without replaced entries. Sorting by in_progress first puts completed entries (0)
// ahead of those in progress (1), whatever their dates: one in progress for January 5 comes after
// a completed one for January 20. Within each group the INR date decides, then the entry number
// for entries of the same day.
QList<FlowsheetEntry> AnticoagFile::flowsheet(qint64 patientIen) {
    QList<FlowsheetEntry> out;
    Query q = store.db().query(
        "SELECT entry_number, inr_date, inr, lab_location, lab_phone, lab_fax, pill_strength, weekly_dose, "
        "daily_doses, patient_notice, encounter_datetime, entered_by, indication, inr_goal, show_code, "
        "hct_value, hct_date, hct_location, complex, in_progress FROM flowsheet_entries "
        "WHERE patient_ien = ?1 AND NOT EXISTS (SELECT 1 FROM entry_replacements r WHERE r.entry_number = "
        "flowsheet_entries.entry_number) ORDER BY in_progress, inr_date, entry_number");
    q.bind(1, patientIen);
    while (q.next()) {
        FlowsheetEntry e;
        e.entryNumber = q.integer(0);
        e.patientIen = patientIen;
        e.inrDate = QDate::fromString(q.text(1), Qt::ISODate);
        e.inr = q.text(2);
        e.labLocation = q.text(3);
        e.labPhone = q.text(4);
        e.labFax = q.text(5);
        e.pillStrength = q.text(6);
        e.weeklyDose = q.text(7);
        e.dailyDoses = q.text(8);
        e.patientNotice = q.text(9);
        e.encounterDateTime = q.text(10);
        e.enteredBy = integerColumn(q, 11);
        e.indication = q.text(12);
        e.inrGoal = q.text(13);
        e.showCode = int(q.integer(14));
        e.hctValue = q.text(15);
        e.hctDate = q.date(16);
        e.hctLocation = q.text(17);
        e.complex = q.integer(18) != 0;
        e.inProgress = q.integer(19) != 0;
        out.append(e);
    }
    // The lines are fetched once the entries have all been read, with two queries an entry, so 100
    // entries cost 200 more. completedSince avoids this where the lines are not needed.
    for (FlowsheetEntry &e : out) {
        const char *sql =
            "SELECT text FROM flowsheet_lines WHERE entry_number = ?1 AND kind = ?2 ORDER BY seq";
        e.comments = lines(store.db(), sql, e.entryNumber, "comment");
        e.complications = lines(store.db(), sql, e.entryNumber, "complication");
    }
    return out;
}

// A lighter read than flowsheet(): one query, and only the number, patient, INR date, INR, goal,
// show code and complexity are filled. The other fields keep their defaults, so such an entry must
// not be shown or filed as if it were whole.
QList<FlowsheetEntry> AnticoagFile::completedSince(qint64 patientIen, QDate since) {
    QList<FlowsheetEntry> out;
    Query q = store.db().query(
        "SELECT entry_number, inr_date, inr, inr_goal, show_code, complex FROM flowsheet_entries e "
        "WHERE patient_ien = ?1 AND inr_date >= ?2 AND in_progress = 0 AND NOT EXISTS "
        "(SELECT 1 FROM entry_replacements r WHERE r.entry_number = e.entry_number) "
        "ORDER BY inr_date, entry_number");
    // Bound as ISO text, the form addEntry writes. With the year first and zeros filled in, such
    // text sorts as the dates do; an entry on `since` itself is included.
    q.bind(1, patientIen).bind(2, since.toString(Qt::ISODate));
    while (q.next()) {
        FlowsheetEntry e;
        e.entryNumber = q.integer(0);
        e.patientIen = patientIen;
        e.inrDate = QDate::fromString(q.text(1), Qt::ISODate);
        e.inr = q.text(2);
        e.inrGoal = q.text(3);
        e.showCode = int(q.integer(4));
        e.complex = q.integer(5) != 0;
        out.append(e);
    }
    return out;
}

// When several entries carry the newest HCT date, the one with the earliest INR date wins, then
// the lowest number. Only the number, the patient and the three HCT fields are filled.
std::optional<FlowsheetEntry> AnticoagFile::newestBloodCount(qint64 patientIen) {
    // The conditions are those of the blood counts' index, which holds only such entries.
    Query q = store.db().query(
        "SELECT entry_number, hct_value, hct_date, hct_location FROM flowsheet_entries e "
        "WHERE patient_ien = ?1 AND hct_value <> '' AND hct_date IS NOT NULL AND in_progress = 0 "
        "AND NOT EXISTS (SELECT 1 FROM entry_replacements r WHERE r.entry_number = e.entry_number) "
        "ORDER BY hct_date DESC, inr_date, entry_number LIMIT 1");
    if (!q.bind(1, patientIen).next())
        return std::nullopt;
    FlowsheetEntry e;
    e.entryNumber = q.integer(0);
    e.patientIen = patientIen;
    e.hctValue = q.text(1);
    e.hctDate = q.date(2);
    e.hctLocation = q.text(3);
    return e;
}

// The database assigns the number, which is returned; the entryNumber in the entry passed in is
// ignored. The comments and complications are written along with the row.
qint64 AnticoagFile::addEntry(const FlowsheetEntry &e) {
    Database &db = store.db();
    Query q = db.query(
        "INSERT INTO flowsheet_entries (patient_ien, inr_date, inr, lab_location, lab_phone, lab_fax, "
        "pill_strength, weekly_dose, daily_doses, patient_notice, encounter_datetime, entered_by, "
        "indication, "
        "inr_goal, show_code, hct_value, hct_date, hct_location, complex, in_progress) VALUES (?1, ?2, ?3, "
        "?4, "
        "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20) RETURNING entry_number");
    q.bind(1, e.patientIen).bind(2, e.inrDate.toString(Qt::ISODate)).bind(3, e.inr);
    q.bind(4, e.labLocation).bind(5, e.labPhone).bind(6, e.labFax);
    q.bind(7, e.pillStrength).bind(8, e.weeklyDose).bind(9, e.dailyDoses).bind(10, e.patientNotice);
    q.bind(11, e.encounterDateTime);
    bindOptional(q, 12, e.enteredBy);
    q.bind(13, e.indication).bind(14, e.inrGoal).bind(15, e.showCode).bind(16, e.hctValue);
    q.bind(17, e.hctDate).bind(18, e.hctLocation).bind(19, e.complex ? 1 : 0);
    q.bind(20, e.inProgress ? 1 : 0);
    // The insert ends in RETURNING, so it is stepped with next() to fetch the row holding the new
    // number, instead of exec().
    q.next();
    const qint64 number = q.integer(0);
    const char *sql = "INSERT INTO flowsheet_lines (entry_number, kind, seq, text) VALUES (?1, ?2, ?3, ?4)";
    // The lines carry the entry's number, so they can only follow the insert. The two kinds are
    // each numbered from 1.
    addLines(db, sql, number, "comment", e.comments);
    addLines(db, sql, number, "complication", e.complications);
    return number;
}

// The highest number wins when a patient has several entries in progress. Replaced ones do not
// count.
std::optional<qint64> AnticoagFile::entryInProgress(qint64 patientIen) {
    Query q = store.db().query(
        "SELECT max(entry_number) FROM flowsheet_entries WHERE patient_ien = ?1 AND in_progress = 1 "
        "AND NOT EXISTS (SELECT 1 FROM entry_replacements r WHERE r.entry_number = "
        "flowsheet_entries.entry_number)");
    q.bind(1, patientIen);
    // max() without grouping gives one row even when no entry matches, and that row holds NULL. So
    // the NULL test, not next(), is what tells that there is none.
    return q.next() ? integerColumn(q, 0) : std::nullopt;
}

// Adds the entry with its clinic, complication and instructions, and returns its number. It does
// not retire an earlier entry: that takes a call of replaceEntry, which needs the number returned
// here.
qint64 AnticoagFile::fileEntry(const FlowsheetEntry &entry, const EntryFiling &filing, const QDateTime &at) {
    const qint64 number = addEntry(entry);
    Database &db = store.db();
    Query q = db.query("INSERT INTO entry_filings (entry_number, clinic_ien, complication_code, "
                       "complication_date, filed_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    q.bind(1, number);
    bindOptional(q, 2, filing.clinicIen);
    q.bind(3, filing.complicationCode).bind(4, filing.complicationDate).bind(5, at.toString(Qt::ISODate));
    q.exec();
    // Numbered from 1 like the other lines, but this table has no kind column, so addLines does
    // not fit.
    for (qsizetype i = 0; i < filing.instructions.size(); ++i)
        db.query("INSERT INTO entry_instructions (entry_number, seq, text) VALUES (?1, ?2, ?3)")
            .bind(1, number)
            .bind(2, i + 1)
            .bind(3, filing.instructions[i])
            .exec();
    return number;
}

// Touches neither entry: the new row alone hides the earlier one from flowsheet, completedSince,
// newestBloodCount and entryInProgress. The later entry must be filed first, as its number is
// needed. In a chain where 10 is replaced by 12 and 12 by 15, only 15 still shows.
void AnticoagFile::replaceEntry(qint64 earlier, qint64 later, qint64 byDuz, const QDateTime &at) {
    store.db()
        .query("INSERT INTO entry_replacements (entry_number, replaced_by_entry, replaced_at, replaced_by) "
               "VALUES (?1, ?2, ?3, ?4)")
        .bind(1, earlier)
        .bind(2, later)
        .bind(3, at.toString(Qt::ISODate))
        .bind(4, byDuz)
        .exec();
}

// A replacement row names no patient, so the join finds him through the entry that was replaced.
// The oldest replacement comes first.
QList<EntryReplacement> AnticoagFile::entryReplacements(qint64 patientIen) {
    QList<EntryReplacement> out;
    Query q = store.db().query(
        "SELECT r.entry_number, r.replaced_by_entry, r.replaced_at, r.replaced_by FROM entry_replacements r "
        "JOIN flowsheet_entries e USING (entry_number) WHERE e.patient_ien = ?1 ORDER BY r.replaced_at, "
        "r.entry_number");
    q.bind(1, patientIen);
    while (q.next())
        out.append({q.integer(0), q.integer(1), QDateTime::fromString(q.text(2), Qt::ISODate), q.integer(3)});
    return out;
}
