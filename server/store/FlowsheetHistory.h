// Corrections of past flowsheet entries: an entry changed or deleted in place, each earlier
// version kept whole (every column and line) with who changed it and when.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Store;

// What a correction sets; the rest of the entry stays as it was.
struct EntryCorrection {
    QDate inrDate;
    QString inr;
    QString patientNotice;
    QString weeklyDose;
    QStringList comments;
    bool removeComplications = false;
};

struct EntryVersion {
    qint64 entryNumber = 0;
    QString change; // "edited" or "deleted"
    QDateTime replacedAt;
    qint64 replacedBy = 0;
    // The row by column name, and its lines by kind ("comment", "complication").
    QJsonObject entry;
};

class FlowsheetHistory {
public:
    explicit FlowsheetHistory(Store &store) : store(store) {}

    // The patient whose flowsheet holds the entry; none when there is no such entry.
    std::optional<qint64> entryPatient(qint64 entryNumber);
    // A visit saved to be completed later.
    bool inProgress(qint64 entryNumber);
    // Both keep the entry as it was before they change it.
    void correct(qint64 entryNumber, const EntryCorrection &correction, qint64 byDuz, const QDateTime &at);
    void remove(qint64 entryNumber, qint64 byDuz, const QDateTime &at);

    // The patient's earlier versions, by entry and then oldest first.
    QList<EntryVersion> versions(qint64 patientIen);

private:
    void keepVersion(qint64 entryNumber, const char *change, qint64 byDuz, const QDateTime &at);

    Store &store;
};
