// Laboratory results of the site's own laboratory: INR, hematocrit and hemoglobin.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Store;

struct LabResult {
    QString test; // "INR", "HCT" or "HGB"
    QString value;
    QDateTime collected;
};

class LabResults {
public:
    explicit LabResults(Store &store) : store(store) {}

    // Newest first.
    QList<LabResult> results(qint64 patientIen, const QString &test);
    std::optional<LabResult> latest(qint64 patientIen, const QStringList &tests);
    void add(qint64 patientIen, const LabResult &result);

private:
    Store &store;
};
