/*
 * Keeps the user accounts in the store's database and checks codes against them. Codes do not go
 * into the SQL as typed: store.hasher() turns an access code into a lookup value found by
 * equality, and verify and signature codes into hashes that its verify() checks. findByAccessCode
 * gives the duz that most other methods take. No method opens a transaction; one around
 * changeVerifyCode or add, whose several statements belong together, is the caller's to open.
 */
#include "Users.h"

#include "Store.h"

namespace {

// No date stays nullopt and is stored as NULL, which user() reads back as no expiry.
std::optional<QString> dateText(const std::optional<QDate> &date) {
    return date ? std::optional(date->toString(Qt::ISODate)) : std::nullopt;
}

} // namespace

std::optional<qint64> Users::findByAccessCode(const QString &accessCode) {
    Query q = store.db().query("SELECT duz FROM users WHERE access_lookup = ?1");
    q.bind(1, store.hasher().lookup(accessCode));
    if (q.next())
        return q.integer(0);
    // An unknown code costs a hash check's time here, so a quick answer does not reveal that
    // nobody has it.
    store.hasher().spendVerifyTime(accessCode);
    return std::nullopt;
}

std::optional<UserRecord> Users::user(qint64 duz) {
    Query q = store.db().query("SELECT name, standard_name, title, service_section, language, dtime, kpid, "
                               "verify_expires, last_signon FROM users WHERE duz = ?1");
    if (!q.bind(1, duz).next())
        return std::nullopt;
    UserRecord r;
    r.duz = duz;
    r.name = q.text(0);
    r.standardName = q.text(1);
    r.title = q.text(2);
    r.serviceSection = q.text(3);
    r.language = q.text(4);
    r.dtimeSeconds = int(q.integer(5));
    r.kpid = q.text(6);
    // A NULL column leaves the optional empty; parsing it regardless would give a set optional
    // holding an invalid date.
    if (!q.isNull(7))
        r.verifyExpires = QDate::fromString(q.text(7), Qt::ISODate);
    if (!q.isNull(8))
        r.lastSignOn = QDateTime::fromString(q.text(8), Qt::ISODate);
    return r;
}

bool Users::verifyCodeMatches(qint64 duz, const QString &verifyCode) {
    Query q = store.db().query("SELECT verify_hash FROM users WHERE duz = ?1");
    return q.bind(1, duz).next() && store.hasher().verify(q.text(0), verifyCode);
}

bool Users::signatureCodeMatches(qint64 duz, const QString &signatureCode) {
    // The NULL filter makes a user without a signature code look like an unknown duz: no row, so
    // both spend the time of a check and get false.
    Query q = store.db().query("SELECT esig_hash FROM users WHERE duz = ?1 AND esig_hash IS NOT NULL");
    if (q.bind(1, duz).next())
        return store.hasher().verify(q.text(0), signatureCode);
    store.hasher().spendVerifyTime(signatureCode);
    return false;
}

QList<UserRecord> Users::byNameFrom(const QString &from, int count) {
    Query q = store.db().query("SELECT duz FROM users WHERE name >= ?1 ORDER BY name, duz LIMIT ?2");
    q.bind(1, from).bind(2, count);
    // The numbers are gathered first and each record is then read through user(), so 40 names
    // found take 41 queries. A user gone in between is left out.
    QList<qint64> found;
    while (q.next())
        found << q.integer(0);
    QList<UserRecord> list;
    for (qint64 duz : found)
        if (auto r = user(duz))
            list << *r;
    return list;
}

bool Users::isAccessCode(qint64 duz, const QString &code) {
    Query q = store.db().query("SELECT access_lookup FROM users WHERE duz = ?1");
    return q.bind(1, duz).next() && store.hasher().sameLookup(q.blob(0), store.hasher().lookup(code));
}

// Stored hashes are checked one by one, newest first, up to the first match, so a code not among
// them costs at most `count` checks.
bool Users::isRecentVerifyCode(qint64 duz, const QString &code, int count) {
    Query q = store.db().query("SELECT hash FROM verify_history WHERE duz = ?1 ORDER BY seq DESC LIMIT ?2");
    q.bind(1, duz).bind(2, count);
    while (q.next())
        if (store.hasher().verify(q.text(0), code))
            return true;
    return false;
}

// One hash serves both the user's row and the history, so the current code counts as recent too.
// The insert comes before the trim, which keeps the highest seq values: with verifyHistory 3 and
// rows 4, 5 and 6, a new row 7 pushes out row 4. A setting of 0 still keeps the current code.
void Users::changeVerifyCode(qint64 duz, const QString &verifyCode, std::optional<QDate> expires) {
    const QString hash = store.hasher().hash(verifyCode);
    store.db()
        .query("UPDATE users SET verify_hash = ?2, verify_expires = ?3 WHERE duz = ?1")
        .bind(1, duz)
        .bind(2, hash)
        .bind(3, dateText(expires))
        .exec();
    store.db()
        .query("INSERT INTO verify_history (duz, hash) VALUES (?1, ?2)")
        .bind(1, duz)
        .bind(2, hash)
        .exec();
    // The history only needs as many codes as the rule looks back on.
    store.db()
        .query("DELETE FROM verify_history WHERE duz = ?1 AND seq NOT IN "
               "(SELECT seq FROM verify_history WHERE duz = ?1 ORDER BY seq DESC LIMIT ?2)")
        .bind(1, duz)
        .bind(2, qMax(store.site().verifyHistory, 1))
        .exec();
}

bool Users::holdsOption(qint64 duz, const QString &option) {
    return store.db()
        .query("SELECT 1 FROM user_options WHERE duz = ?1 AND option_name = ?2")
        .bind(1, duz)
        .bind(2, option)
        .next();
}

bool Users::holdsKey(qint64 duz, const QString &key) {
    return store.db()
        .query("SELECT 1 FROM user_keys WHERE duz = ?1 AND key_name = ?2")
        .bind(1, duz)
        .bind(2, key)
        .next();
}

QList<Division> Users::divisions(qint64 duz) {
    // Sorted by name, so the default division may stand anywhere in the list and is found by
    // isDefault.
    Query q =
        store.db().query("SELECT d.ien, d.name, d.station_number, ud.is_default FROM user_divisions ud "
                         "JOIN divisions d ON d.ien = ud.division_ien WHERE ud.duz = ?1 ORDER BY d.name");
    q.bind(1, duz);
    QList<Division> list;
    while (q.next())
        list.append({q.integer(0), q.text(1), q.text(2), q.integer(3) != 0});
    return list;
}

// Qt::ISODate writes whole seconds, so milliseconds are dropped. An unknown duz updates no row.
void Users::recordSignOn(qint64 duz, const QDateTime &when) {
    store.db()
        .query("UPDATE users SET last_signon = ?2 WHERE duz = ?1")
        .bind(1, duz)
        .bind(2, when.toString(Qt::ISODate))
        .exec();
}

qint64 Users::addDivision(const QString &name, const QString &stationNumber) {
    Query q = store.db().query("INSERT INTO divisions (name, station_number) VALUES (?1, ?2) RETURNING ien");
    q.bind(1, name).bind(2, stationNumber).next();
    return q.integer(0);
}

qint64 Users::add(const NewUser &user) {
    const UserRecord &r = user.record;
    const QString verifyHash = store.hasher().hash(user.verifyCode);
    // An empty code is stored as NULL rather than as a hash, which an empty entry would then
    // match.
    const std::optional<QString> signatureHash =
        user.signatureCode.isEmpty() ? std::nullopt : std::optional(store.hasher().hash(user.signatureCode));
    Database &db = store.db();
    Query insert =
        db.query("INSERT INTO users (duz, name, standard_name, title, service_section, language, dtime, "
                 "kpid, access_lookup, verify_hash, verify_expires, esig_hash) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) RETURNING duz");
    // A duz of 0 or less binds NULL, and the number is taken from RETURNING below.
    if (r.duz > 0)
        insert.bind(1, r.duz);
    else
        insert.bind(1, std::nullopt);
    insert.bind(2, r.name)
        .bind(3, r.standardName)
        .bind(4, r.title)
        .bind(5, r.serviceSection)
        .bind(6, r.language)
        .bind(7, r.dtimeSeconds)
        .bind(8, r.kpid)
        .bind(9, store.hasher().lookup(user.accessCode))
        .bind(10, verifyHash)
        .bind(11, dateText(r.verifyExpires))
        .bind(12, signatureHash);
    // Asked before the insert: after a failed statement PostgreSQL answers nothing more in the
    // transaction.
    if (db.query("SELECT 1 FROM users WHERE access_lookup = ?1")
            .bind(1, store.hasher().lookup(user.accessCode))
            .next())
        throw StoreError("that access code is already in use");
    // Up to here the insert was only prepared and bound; this runs it and fetches the duz the rows
    // below refer to.
    insert.next();
    const qint64 duz = insert.integer(0);
    // The first code enters the history too, or isRecentVerifyCode would not know it after the
    // first change.
    db.query("INSERT INTO verify_history (duz, hash) VALUES (?1, ?2)")
        .bind(1, duz)
        .bind(2, verifyHash)
        .exec();
    for (const QString &key : user.keys)
        db.query("INSERT INTO user_keys (duz, key_name) VALUES (?1, ?2)").bind(1, duz).bind(2, key).exec();
    for (const QString &option : user.options)
        db.query("INSERT INTO user_options (duz, option_name) VALUES (?1, ?2)")
            .bind(1, duz)
            .bind(2, option)
            .exec();
    // The first station number gets is_default 1, the others 0. An unknown one throws after the
    // user's row is written, so undoing that row is up to the caller's transaction.
    for (int i = 0; i < user.stationNumbers.size(); ++i) {
        Query division = db.query("SELECT ien FROM divisions WHERE station_number = ?1");
        if (!division.bind(1, user.stationNumbers[i]).next())
            throw StoreError(
                QStringLiteral("there is no division %1").arg(user.stationNumbers[i]).toStdString());
        db.query("INSERT INTO user_divisions (duz, division_ien, is_default) VALUES (?1, ?2, ?3)")
            .bind(1, duz)
            .bind(2, division.integer(0))
            .bind(3, i == 0 ? 1 : 0)
            .exec();
    }
    return duz;
}
