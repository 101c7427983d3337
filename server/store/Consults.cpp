/*
 * Keeps consult requests in the consults table and records how each one was resolved. add inserts
 * an open request, pending lists the open ones for a patient, and complete fills in the closing
 * columns, which takes the row out of that list. The writes open no transaction themselves, so the
 * caller must have one open or Query::next throws.
 */
#include "Consults.h"

#include "Store.h"

namespace {

// The order matters: consultFrom reads by position, from ien at 0 to provider_duz at 9, so a new
// column belongs at the end.
#define CONSULT_COLUMNS                                                                                      \
    "ien, patient_ien, service, requested_at, requested_by, reason, completed_at, completed_by, note_ien, "  \
    "provider_duz"

// SQLite reads a NULL integer as 0, so the null test keeps an unset value apart from a real 0.
std::optional<qint64> optionalInteger(const Query &q, int column) {
    return q.isNull(column) ? std::nullopt : std::optional<qint64>(q.integer(column));
}

ConsultRecord consultFrom(const Query &q) {
    ConsultRecord c;
    c.ien = q.integer(0);
    c.patientIen = q.integer(1);
    c.service = q.text(2);
    c.requestedOn = q.date(3).value_or(QDate());
    c.requestedBy = q.text(4);
    c.reason = q.text(5);
    if (!q.isNull(6))
        c.completedAt = QDateTime::fromString(q.text(6), Qt::ISODate);
    c.completedBy = optionalInteger(q, 7);
    c.noteIen = optionalInteger(q, 8);
    c.providerDuz = optionalInteger(q, 9);
    return c;
}

} // namespace

qint64 Consults::add(const ConsultRecord &c) {
    Query q =
        store.db().query("INSERT INTO consults (patient_ien, service, requested_at, requested_by, reason) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING ien");
    q.bind(1, c.patientIen).bind(2, c.service).bind(3, std::optional<QDate>(c.requestedOn));
    q.bind(4, c.requestedBy).bind(5, c.reason);
    // RETURNING makes the insert yield one row, so a single step both writes and delivers the new
    // ien.
    q.next();
    return q.integer(0);
}

std::optional<ConsultRecord> Consults::consult(qint64 ien) {
    Query q = store.db().query("SELECT " CONSULT_COLUMNS " FROM consults WHERE ien = ?1");
    q.bind(1, ien);
    if (!q.next())
        return std::nullopt;
    return consultFrom(q);
}

QList<ConsultRecord> Consults::pending(qint64 patientIen, const QString &service) {
    // Only the argument is trimmed and both sides are upper-cased, so " Cardiology " finds a
    // stored "CARDIOLOGY".
    Query q = store.db().query("SELECT " CONSULT_COLUMNS " FROM consults WHERE patient_ien = ?1 AND "
                               "upper(service) = upper(?2) AND completed_at IS NULL ORDER BY ien");
    q.bind(1, patientIen).bind(2, service.trimmed());
    QList<ConsultRecord> out;
    while (q.next())
        out << consultFrom(q);
    return out;
}

void Consults::complete(qint64 ien, qint64 noteIen, qint64 providerDuz, qint64 byDuz, const QDateTime &at) {
    store.db()
        .query("UPDATE consults SET completed_at = ?2, completed_by = ?3, note_ien = ?4, provider_duz = ?5 "
               "WHERE ien = ?1")
        .bind(1, ien)
        .bind(2, at.toString(Qt::ISODate))
        .bind(3, byDuz)
        .bind(4, noteIen)
        .bind(5, providerDuz)
        .exec();
}
