// Progress notes: documents under a patient, a title and a visit, created unsigned, given a
// cosigner and a location, signed or marked deleted. Nothing is erased: each change keeps the
// note's earlier state with who changed it and when.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Store;

struct NoteRecord {
    qint64 ien = 0;
    qint64 patientIen = 0;
    QString title;
    QString visit;
    qint64 authorDuz = 0;
    QString status; // "unsigned", "signed" or "deleted"
    std::optional<qint64> cosignerDuz;
    QString location;
    QDateTime created;
    std::optional<QDateTime> signedAt;
    QStringList lines;
};

// What an update changes; fields left empty stay as they are.
struct NoteChange {
    std::optional<qint64> authorDuz;
    std::optional<qint64> cosignerDuz;
    std::optional<QString> location;
    std::optional<QString> status;
    std::optional<QDateTime> signedAt;
    std::optional<QStringList> lines;
};

class Notes {
public:
    explicit Notes(Store &store) : store(store) {}

    qint64 create(const NoteRecord &note);
    std::optional<NoteRecord> note(qint64 ien);
    QList<NoteRecord> forPatient(qint64 patientIen);
    // Keeps the note's state before the change (its lines too when they change), with the
    // session's user and the time.
    void change(qint64 ien, const NoteChange &change, qint64 byDuz, const QDateTime &when);
    // How many earlier states the note has.
    int versionCount(qint64 ien);

    bool cosignerRequired(const QString &title, const QString &userTitle);
    void requireCosigner(const QString &title, const QString &userTitle);
    std::optional<qint64> defaultCosigner(qint64 duz);
    void setDefaultCosigner(qint64 duz, qint64 cosignerDuz);

private:
    Store &store;
};
