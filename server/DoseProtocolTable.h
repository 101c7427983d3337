// A clinic's dosing protocol as a plain text table, as `anticoag-server protocol` prints it and
// reads it back: "Protocol: NAME", "Reviewed: YYYY-MM-DD", then one row per band, lowest first,
//   band | change | omit | recheck | advice
// with the band written against the goal's low (L) and high (H) ends, as "INR < L-0.5",
// "L-0.5 <= INR < L" or "INR > H+1.5". Lines starting with "#" and empty lines are left out.
#pragma once

#include "store/DoseProtocols.h"

#include <QString>

#include <optional>

namespace DoseProtocolTable {

struct Parsed {
    std::optional<DoseProtocolRecord> protocol;
    // "line N: what is wrong", or what the file lacks; empty when the protocol was read.
    QString error;
};

// Read and checked whole: the bands cover every INR once for every goal from 1.0 to 5.0, changes
// are from -50% to +50%, rechecks 1 to 84 days (or "-" for the clinic's usual interval).
Parsed parse(const QString &text);
QString print(const DoseProtocolRecord &protocol);

} // namespace DoseProtocolTable
