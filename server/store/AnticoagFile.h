// The anticoagulation file: each enrolled patient's profile (standing data and its memo lists)
// and flowsheet (one entry per visit with its comments and complications).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class Store;

struct Profile {
    qint64 patientIen = 0;
    std::optional<qint64> clinicIen;
    QString inrGoal; // "2.0-3.0"
    QString indicationText, indicationCode;
    std::optional<QDate> nextDrawDate;
    std::optional<QTime> nextDrawTime;
    // As the user typed them: a date, or "pending", "Indefinite", "Inactive" and the like.
    QString startDate, stopDate, duration, orientationDate;
    QString signedAgreement = QStringLiteral("N");
    int complexity = 0; // 0 standard, 1 complex, 2 inactive
    QString messagePermission = QStringLiteral("1");
    QString amMeds = QStringLiteral("0");
    QString tempSaveMarker; // "TEMPSAVE" while a saved entry is in progress
    int feeBasis = 0;
    std::optional<QDate> feeBasisExpires;
    std::optional<qint64> providerDuz;
    std::optional<QDate> standingOrderExpires;
    std::optional<QDate> reminderDate;
    bool nextDayCallback = false;
    QString noDrawDays; // digits 1-5, Monday to Friday
    bool lmwhBridging = false;

    QStringList instructions, risks, people, reminder, bridgingComments;
};

struct FlowsheetEntry {
    qint64 entryNumber = 0; // given by the store
    qint64 patientIen = 0;
    QDate inrDate;
    QString inr; // as reported: "2.4", ">8.0"
    QString labLocation, labPhone, labFax;
    QString pillStrength; // mg
    QString weeklyDose;   // mg, as shown
    QString dailyDoses;   // mg Sunday to Saturday joined by "|"
    QString patientNotice;
    QString encounterDateTime;
    std::optional<qint64> enteredBy;
    QString indication, inrGoal;
    int showCode = 0;
    QString hctValue;
    std::optional<QDate> hctDate;
    QString hctLocation;
    bool complex = false;    // the patient counted as complex at this visit
    bool inProgress = false; // temporarily saved, not completed
    QStringList comments;    // the last is the status line written at filing
    QStringList complications;
};

// What filing a visit keeps with its entry besides the flowsheet's own values.
struct EntryFiling {
    std::optional<qint64> clinicIen;
    int complicationCode = 0; // 0 none; else 1 a major bleed, 10 a minor one, 100 a clot, summed
    std::optional<QDate> complicationDate;
    QStringList instructions; // the patient's instructions, as the visit letter gave them
};

// An entry in progress that a later filing took the place of.
struct EntryReplacement {
    qint64 earlier = 0, later = 0;
    QDateTime at;
    qint64 byDuz = 0;
};

class AnticoagFile {
public:
    explicit AnticoagFile(Store &store) : store(store) {}

    std::optional<Profile> profile(qint64 patientIen);
    bool enrolled(qint64 patientIen);
    // Entries in the order the flowsheet shows them: by INR date, then as they were filed, and an
    // entry in progress last whatever its date, since the tool restores it from the last entry. An
    // entry in progress that a later filing replaced is kept but no longer shown.
    QList<FlowsheetEntry> flowsheet(qint64 patientIen);
    // The completed entries the flowsheet shows dated from `since` on, oldest first, with only what
    // the figures over a period read: the number, INR date, INR, goal, show code and complexity.
    // Found by patient and date, so older history costs nothing.
    QList<FlowsheetEntry> completedSince(qint64 patientIen, QDate since);
    // The completed entry the flowsheet shows with the newest blood count (its value, date and
    // location, and the entry's number); of two on one day the earlier in the flowsheet. None
    // when no entry has one.
    std::optional<FlowsheetEntry> newestBloodCount(qint64 patientIen);
    // The newest entry in progress the flowsheet shows; none when there is none.
    std::optional<qint64> entryInProgress(qint64 patientIen);

    // Adds the profile, or replaces the one on file.
    void addProfile(const Profile &profile);
    // Files a profile over the one on file, whose text as it was answered is kept with who
    // replaced it and when.
    void replaceProfile(const Profile &profile, const QString &earlierVersion, qint64 byDuz,
                        const QDateTime &at);
    // The earlier versions, oldest first.
    QStringList profileVersions(qint64 patientIen);
    qint64 addEntry(const FlowsheetEntry &entry);
    // A visit's entry with what the filing keeps beside it; its number.
    qint64 fileEntry(const FlowsheetEntry &entry, const EntryFiling &filing, const QDateTime &at);
    // Takes an entry off the flowsheet in favour of a later one; the earlier entry stays whole,
    // with who replaced it and when.
    void replaceEntry(qint64 earlier, qint64 later, qint64 byDuz, const QDateTime &at);
    // The patient's replaced entries, oldest replacement first.
    QList<EntryReplacement> entryReplacements(qint64 patientIen);

private:
    Store &store;
};
