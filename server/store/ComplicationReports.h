// Complications reported on their own, outside a visit: each is a flowsheet entry of its own,
// and this keeps its complication score and who filed it when.
#pragma once

#include <QDateTime>

#include <optional>

class Store;

class ComplicationReports {
public:
    explicit ComplicationReports(Store &store) : store(store) {}

    void add(qint64 entryNumber, int code, qint64 byDuz, const QDateTime &at);
    // The score of a report; none for an entry that is not one.
    std::optional<int> code(qint64 entryNumber);

private:
    Store &store;
};
