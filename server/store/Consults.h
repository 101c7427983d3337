// Consult requests to a clinic's consult service and how each was resolved: by a signed note,
// with the provider who resolved it. A resolved consult keeps its request as it was made.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Store;

struct ConsultRecord {
    qint64 ien = 0;
    qint64 patientIen = 0;
    QString service;
    QDate requestedOn;
    QString requestedBy; // the referring clinician as the request names him
    QString reason;
    std::optional<QDateTime> completedAt;
    std::optional<qint64> completedBy, noteIen, providerDuz;
};

class Consults {
public:
    explicit Consults(Store &store) : store(store) {}

    qint64 add(const ConsultRecord &consult);
    std::optional<ConsultRecord> consult(qint64 ien);
    // Not yet completed, to the service named (case ignored), oldest first.
    QList<ConsultRecord> pending(qint64 patientIen, const QString &service);
    void complete(qint64 ien, qint64 noteIen, qint64 providerDuz, qint64 byDuz, const QDateTime &at);

private:
    Store &store;
};
