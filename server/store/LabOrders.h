// The laboratory's orderable items and the lab orders placed for patients: who ordered what, for
// which day (and time), at which location, and who entered the order when.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class Store;

struct LabOrder {
    qint64 id = 0;
    qint64 patientIen = 0;
    qint64 providerDuz = 0;
    QString location;
    qint64 itemIen = 0;
    QString itemName; // filled when read
    QDate collectDate;
    std::optional<QTime> collectTime;
    qint64 orderedBy = 0;
    QDateTime orderedAt;
};

class LabOrders {
public:
    explicit LabOrders(Store &store) : store(store) {}

    void addOrderableItem(qint64 ien, const QString &name);
    // The item's name; none when the laboratory offers no such item.
    std::optional<QString> orderableItem(qint64 ien);
    qint64 add(const LabOrder &order);
    // Oldest first.
    QList<LabOrder> forPatient(qint64 patientIen);

private:
    Store &store;
};
