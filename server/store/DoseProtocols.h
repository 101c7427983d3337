// The clinics' own maintenance dosing protocols: a name, the day it was last reviewed and its INR
// bands, lowest first. A clinic without one has the tool use its built-in protocol.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Store;

// An upper edge of a band: the goal's low ('L') or high ('H') end plus hundredths of INR.
struct DoseBandEdge {
    QChar end;
    int offset = 0;
    bool inclusive = false; // the edge value is in the band
    bool operator==(const DoseBandEdge &) const = default;
};

struct DoseProtocolBand {
    std::optional<DoseBandEdge> upTo; // none for the top band
    int changePercent = 0;
    int omitDoses = 0;
    std::optional<int> recheckDays; // none: the clinic's usual interval
    QString advice;
    bool operator==(const DoseProtocolBand &) const = default;
};

struct DoseProtocolRecord {
    QString name;
    QDate reviewed;
    QList<DoseProtocolBand> bands;
    bool operator==(const DoseProtocolRecord &) const = default;
};

class DoseProtocols {
public:
    explicit DoseProtocols(Store &store) : store(store) {}

    std::optional<DoseProtocolRecord> forClinic(qint64 clinicIen);
    // Takes the place of the clinic's protocol, if it had one.
    void set(qint64 clinicIen, const DoseProtocolRecord &protocol, const QDateTime &setAt);

private:
    Store &store;
};
