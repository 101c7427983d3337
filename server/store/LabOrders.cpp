/*
 * Stores orderable lab items and the orders that refer to them. An order is saved with only the
 * item's number, and forPatient joins the name in when reading, so it shows the name the item has
 * at that moment. The inserts need a transaction opened by the caller.
 */
#include "LabOrders.h"

#include "Store.h"

void LabOrders::addOrderableItem(qint64 ien, const QString &name) {
    store.db()
        .query("INSERT INTO orderable_items (ien, name) VALUES (?1, ?2)")
        .bind(1, ien)
        .bind(2, name)
        .exec();
}

std::optional<QString> LabOrders::orderableItem(qint64 ien) {
    Query q = store.db().query("SELECT name FROM orderable_items WHERE ien = ?1");
    q.bind(1, ien);
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

qint64 LabOrders::add(const LabOrder &o) {
    Query q = store.db().query(
        "INSERT INTO lab_orders (patient_ien, provider_duz, location, item_ien, collect_date, collect_time, "
        "ordered_by, ordered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id");
    q.bind(1, o.patientIen).bind(2, o.providerDuz).bind(3, o.location).bind(4, o.itemIen);
    q.bind(5, std::optional<QDate>(o.collectDate));
    // Kept to the minute, so 08:05:30 is stored as 08:05; no time is stored as NULL.
    q.bind(6, o.collectTime ? std::optional<QString>(o.collectTime->toString("HH:mm")) : std::nullopt);
    q.bind(7, o.orderedBy).bind(8, o.orderedAt.toString(Qt::ISODate));
    // RETURNING delivers the new id as a row, so this must be next() and not exec(), which would
    // step past it.
    q.next();
    return q.integer(0);
}

QList<LabOrder> LabOrders::forPatient(qint64 patientIen) {
    // The inner join leaves out an order whose item has no row.
    Query q = store.db().query(
        "SELECT o.id, o.provider_duz, o.location, o.item_ien, i.name, o.collect_date, o.collect_time, "
        "o.ordered_by, o.ordered_at FROM lab_orders o JOIN orderable_items i ON i.ien = o.item_ien "
        "WHERE o.patient_ien = ?1 ORDER BY o.id");
    q.bind(1, patientIen);
    QList<LabOrder> out;
    while (q.next()) {
        LabOrder o;
        o.id = q.integer(0);
        // Not among the selected columns, because the query already limits the rows to this
        // patient.
        o.patientIen = patientIen;
        o.providerDuz = q.integer(1);
        o.location = q.text(2);
        o.itemIen = q.integer(3);
        o.itemName = q.text(4);
        o.collectDate = q.date(5).value_or(QDate());
        if (!q.isNull(6))
            o.collectTime = QTime::fromString(q.text(6), "HH:mm");
        o.orderedBy = q.integer(7);
        o.orderedAt = QDateTime::fromString(q.text(8), Qt::ISODate);
        out << o;
    }
    return out;
}
