/*
 * Stores a complication score against a flowsheet entry's number and reads it back by that number.
 */
#include "ComplicationReports.h"

#include "Store.h"

void ComplicationReports::add(qint64 entryNumber, int code, qint64 byDuz, const QDateTime &at) {
    store.db()
        .query("INSERT INTO complication_reports (entry_number, code, filed_by, filed_at) VALUES (?1, ?2, "
               "?3, ?4)")
        .bind(1, entryNumber)
        .bind(2, code)
        .bind(3, byDuz)
        .bind(4, at.toString(Qt::ISODate))
        .exec();
}

// A missing row gives no value rather than 0, so callers can tell an ordinary entry from a report.
std::optional<int> ComplicationReports::code(qint64 entryNumber) {
    Query q = store.db().query("SELECT code FROM complication_reports WHERE entry_number = ?1");
    q.bind(1, entryNumber);
    if (!q.next())
        return std::nullopt;
    return int(q.integer(0));
}
