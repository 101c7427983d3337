/*
 * Keeps record locks and sign-on failures in PostgreSQL tables through a single connection, shared
 * by the callers under one mutex. The constructor registers the process and takes its advisory
 * lock; later operations first call keepLive(), because the SQL judges a lock row by whether its
 * process still holds that lock. When release() forces a record free, a row in lost_record_locks
 * stays until the former holder asks through takenOver(), locks the record again or releases
 * everything. The throttle reads failures in waitMs() and adds them in recordFailure(), both timed
 * by the database's clock.
 */
#include "SharedServerState.h"

#include <QDateTime>

// A process is live while it holds its advisory lock (this key, its id). The processes
// holding one are read once per statement, not once per row.
#define PROCESS_LOCK_KEY "16962"
// The argument is a string literal pasted into the SQL as the column to test, so a NOT before the
// macro negates the whole IN test. A two-key advisory lock shows in pg_locks with the first key in
// classid, the second in objid and objsubid 2. The view covers every database of the PostgreSQL
// server, hence the test on the current one.
#define LIVE(process)                                                                                        \
    process                                                                                                  \
        " IN (SELECT CAST(l.objid AS BIGINT) FROM pg_locks AS l WHERE l.locktype = 'advisory' "              \
        "AND l.granted AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "   \
        "AND l.classid = CAST(" PROCESS_LOCK_KEY " AS OID) AND l.objsubid = 2)"

namespace {

const char *const nowMs = "SELECT CAST(extract(epoch FROM clock_timestamp()) * 1000 AS BIGINT)";

// The prefix keeps access codes and addresses apart in the one key column; the hash is turned to
// hex because the key is bound as text.
QString accessCodeKey(const QByteArray &lookup) {
    return QStringLiteral("code ") + QString::fromLatin1(lookup.toHex());
}

QString addressKey(const QString &address) {
    return QStringLiteral("address ") + address;
}

} // namespace

SharedServerState::SharedServerState(const QString &location) : db(location, false) {
    const QMutexLocker locked(&mutex);
    {
        Transaction transaction(db, Transaction::BusyWait::Limited, Transaction::Writers::RowByRow);
        Query q = db.query("INSERT INTO server_processes (started_at) VALUES (?1) RETURNING id");
        q.bind(1, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)).next();
        serverId = q.integer(0);
        transaction.commit();
    }
    // The id must exist before the advisory lock can name it, and the lock must be held before the
    // clearing below, which would otherwise count this process's own row as dead.
    holdProcessLock();
    Transaction transaction(db, Transaction::BusyWait::Limited, Transaction::Writers::RowByRow);
    db.query("DELETE FROM record_locks WHERE NOT " LIVE("record_locks.server_id")).exec();
    db.query("DELETE FROM lost_record_locks WHERE NOT " LIVE("lost_record_locks.server_id")).exec();
    db.query("DELETE FROM server_processes WHERE NOT " LIVE("id")).exec();
    transaction.commit();
}

// The lock belongs to the connection, not to a transaction, so commits leave it in place. The call
// waits while another connection holds the same pair of keys.
void SharedServerState::holdProcessLock() {
    db.query("SELECT pg_advisory_lock(" PROCESS_LOCK_KEY ", CAST(?1 AS INTEGER))").bind(1, serverId).exec();
}

// Runs with the mutex held and before a transaction opens, so the statements that follow see this
// process's rows as live.
void SharedServerState::keepLive() {
    // The lock went with the connection; the rows of this process's sessions are live again
    // with it, unless another process found them dead meanwhile and took the records.
    if (db.reconnect())
        holdProcessLock();
}

LockTable::Holder SharedServerState::holderFrom(const Query &q, int column) const {
    return {int(q.integer(column + 1)), q.integer(column + 2), q.integer(column) == serverId};
}

// Returns whoever holds the record after the attempt, so the caller learns of success by comparing
// the holder with its own session. A row left by a dead process goes first, or the insert would
// run into it. Locking a record the session already holds inserts nothing and returns that same
// session.
LockTable::Holder SharedServerState::lock(const QString &name, int sessionId, qint64 duz) {
    const QMutexLocker locked(&mutex);
    keepLive();
    Transaction transaction(db, Transaction::BusyWait::Limited, Transaction::Writers::RowByRow);
    db.query("DELETE FROM record_locks WHERE name = ?1 AND NOT " LIVE("record_locks.server_id"))
        .bind(1, name)
        .exec();
    // Of two processes inserting at once, the second waits for the first and inserts nothing.
    db.query(
          "INSERT INTO record_locks (name, server_id, session_id, duz, taken_at) VALUES (?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT (name) DO NOTHING")
        .bind(1, name)
        .bind(2, serverId)
        .bind(3, sessionId)
        .bind(4, duz)
        .bind(5, QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
        .exec();
    Query q = db.query("SELECT server_id, session_id, duz FROM record_locks WHERE name = ?1");
    if (!q.bind(1, name).next())
        throw StoreError("a record lock taken was not there afterwards");
    const LockTable::Holder holder = holderFrom(q, 0);
    // Holding the record again cancels the note that it was once taken away, so takenOver() will
    // not report an old loss.
    if (holder.isSession(sessionId))
        db.query("DELETE FROM lost_record_locks WHERE name = ?1 AND server_id = ?2 AND session_id = ?3")
            .bind(1, name)
            .bind(2, serverId)
            .bind(3, sessionId)
            .exec();
    transaction.commit();
    return holder;
}

bool SharedServerState::unlock(const QString &name, int sessionId) {
    return deleteSessionRow(
        "DELETE FROM record_locks WHERE name = ?1 AND server_id = ?2 AND session_id = ?3 RETURNING 1", name,
        sessionId);
}

// RETURNING yields a row only when one was deleted, so next() both runs the statement and tells
// whether there was something to delete. The statement must take name, server and session as ?1 to
// ?3.
bool SharedServerState::deleteSessionRow(const char *sql, const QString &name, int sessionId) {
    const QMutexLocker locked(&mutex);
    keepLive();
    Transaction transaction(db, Transaction::BusyWait::Limited, Transaction::Writers::RowByRow);
    Query q = db.query(sql);
    const bool was = q.bind(1, name).bind(2, serverId).bind(3, sessionId).next();
    transaction.commit();
    return was;
}

std::optional<LockTable::Holder> SharedServerState::release(const QString &name) {
    const QMutexLocker locked(&mutex);
    keepLive();
    Transaction transaction(db, Transaction::BusyWait::Limited, Transaction::Writers::RowByRow);
    db.query("DELETE FROM record_locks WHERE name = ?1 AND NOT " LIVE("record_locks.server_id"))
        .bind(1, name)
        .exec();
    Query q = db.query("DELETE FROM record_locks WHERE name = ?1 RETURNING server_id, session_id, duz");
    if (!q.bind(1, name).next())
        return std::nullopt;
    const LockTable::Holder was = holderFrom(q, 0);
    // The note carries the ids of the former holder, which may belong to another process, and not
    // this one's serverId.
    db.query("INSERT INTO lost_record_locks (name, server_id, session_id) VALUES (?1, ?2, ?3) "
             "ON CONFLICT DO NOTHING")
        .bind(1, name)
        .bind(2, q.integer(0))
        .bind(3, q.integer(1))
        .exec();
    transaction.commit();
    return was;
}

// Asking uses up the note: a second call for the same loss returns false.
bool SharedServerState::takenOver(const QString &name, int sessionId) {
    return deleteSessionRow(
        "DELETE FROM lost_record_locks WHERE name = ?1 AND server_id = ?2 AND session_id = ?3 RETURNING 1",
        name, sessionId);
}

void SharedServerState::releaseAll(int sessionId) {
    const QMutexLocker locked(&mutex);
    keepLive();
    Transaction transaction(db, Transaction::BusyWait::Limited, Transaction::Writers::RowByRow);
    for (const char *sql : {"DELETE FROM record_locks WHERE server_id = ?1 AND session_id = ?2",
                            "DELETE FROM lost_record_locks WHERE server_id = ?1 AND session_id = ?2"})
        db.query(sql).bind(1, serverId).bind(2, sessionId).exec();
    transaction.commit();
}

// A dead process's row counts as no lock here but stays in the table; lock() clears it.
std::optional<LockTable::Holder> SharedServerState::holding(const QString &name) {
    const QMutexLocker locked(&mutex);
    keepLive();
    Query q = db.query(
        "SELECT server_id, session_id, duz FROM record_locks AS r WHERE name = ?1 AND " LIVE("r.server_id"));
    if (!q.bind(1, name).next())
        return std::nullopt;
    return holderFrom(q, 0);
}

QList<std::pair<QString, LockTable::Holder>> SharedServerState::held() {
    const QMutexLocker locked(&mutex);
    keepLive();
    QList<std::pair<QString, LockTable::Holder>> out;
    Query q =
        db.query("SELECT name, server_id, session_id, duz FROM record_locks AS r WHERE " LIVE("r.server_id"));
    while (q.next())
        out.append({q.text(0), holderFrom(q, 1)});
    return out;
}

// The rows come newest first and at most limit of them, so the last one read is the failure whose
// leaving brings the count under the limit. With a limit of 3, a window of 900000, failures at
// 100000, 200000, 300000 and 400000 and now at 500000, that is 200000 and the wait is 600000. A
// limit of zero or less means no wait for this key.
qint64 SharedServerState::waitFor(const QString &key, int limit, const SignOnThrottle::Rules &rules,
                                  qint64 now) {
    if (limit <= 0)
        return 0;
    Query q = db.query("SELECT at_ms FROM sign_on_failures WHERE key = ?1 AND at_ms > ?2 ORDER BY at_ms DESC "
                       "LIMIT ?3");
    q.bind(1, key).bind(2, now - rules.windowMs).bind(3, limit);
    qint64 oldest = 0;
    int count = 0;
    while (q.next()) {
        oldest = q.integer(0);
        ++count;
    }
    // The attempt may be judged once the oldest failure that keeps the count at the limit has left.
    return count < limit ? 0 : qMax<qint64>(0, oldest + rules.windowMs - now);
}

qint64 SharedServerState::waitMs(const SignOnThrottle::Keys &keys, const SignOnThrottle::Rules &rules) {
    const QMutexLocker locked(&mutex);
    keepLive();
    Query clock = db.query(nowMs);
    clock.next();
    const qint64 now = clock.integer(0);
    qint64 wait = 0;
    if (!keys.accessCode.isEmpty())
        wait = qMax(wait, waitFor(accessCodeKey(keys.accessCode), rules.perAccessCode, rules, now));
    if (!keys.address.isEmpty())
        wait = qMax(wait, waitFor(addressKey(keys.address), rules.perAddress, rules, now));
    return wait;
}

// Keeps at most limit rows for the key, as waitFor() reads no more; qMax keeps one even where the
// limit is zero or less. The id decides between failures in the same millisecond.
void SharedServerState::addFailure(const QString &key, int limit) {
    db.query("INSERT INTO sign_on_failures (key, at_ms) "
             "VALUES (?1, CAST(extract(epoch FROM clock_timestamp()) * 1000 AS BIGINT))")
        .bind(1, key)
        .exec();
    // Only the newest failures can decide a wait; throttled attempts are never judged, so this
    // stays small.
    db.query("DELETE FROM sign_on_failures WHERE key = ?1 AND id NOT IN "
             "(SELECT id FROM sign_on_failures WHERE key = ?1 ORDER BY at_ms DESC, id DESC LIMIT ?2)")
        .bind(1, key)
        .bind(2, qMax(limit, 1))
        .exec();
}

void SharedServerState::recordFailure(const SignOnThrottle::Keys &keys, const SignOnThrottle::Rules &rules) {
    const QMutexLocker locked(&mutex);
    keepLive();
    Transaction transaction(db, Transaction::BusyWait::Limited, Transaction::Writers::RowByRow);
    // Keys whose failures have all left the window go, so made-up access codes cannot grow the
    // table without end.
    db.query("DELETE FROM sign_on_failures WHERE at_ms <= "
             "CAST(extract(epoch FROM clock_timestamp()) * 1000 AS BIGINT) - ?1")
        .bind(1, rules.windowMs)
        .exec();
    if (!keys.accessCode.isEmpty())
        addFailure(accessCodeKey(keys.accessCode), rules.perAccessCode);
    if (!keys.address.isEmpty())
        addFailure(addressKey(keys.address), rules.perAddress);
    transaction.commit();
}
