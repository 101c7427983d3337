// The patient's flowsheet as "QXAM1 FLOWTT" returns it: for each visit a header line, its
// comment lines and its complication lines.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TFlowEntry {
    QString header;
    QStringList comments; // "none" alone when the entry has none
    QStringList complications;

    QString piece(int n) const;
    QString inrDate() const; // piece 1, second |-part
    QString inr() const;     // piece 3
    bool hasLab() const { return !piece(4).isEmpty(); }
    QString labLocation() const; // piece 4, first |-part
    QString labPhone() const;
    QString labFax() const;
    QString pillStrength() const { return piece(5); }
    QString weeklyDose() const { return piece(6); } // milligrams
    // Milligrams of each day, Sunday to Saturday.
    QStringList dailyDoses() const;
    QString patientNotice() const { return piece(8); }
    QString enteredBy() const { return piece(10); }
    QString showCode() const { return piece(13); }
    QString hct() const { return piece(14); }
    QString hctValue() const;
    // The flowsheet grid's cells: INR date, INR, patient notice, weekly dose, a mark for
    // complications.
    QStringList gridCells() const;
};

struct TFlowsheetRecord {
    QList<TFlowEntry> entries;
    int LatestEntryNumber = 0;
    int LatestEntryIndex = -1; // -1 without entries
    // Rows of the grid: the result has as many as it has lines.
    int lineCount = 0;

    const TFlowEntry *latest() const;
    const TFlowEntry *last() const;
};

TFlowsheetRecord ParseFlowsheet(const QStringList &lines);

// The clinic's own laboratory, as opposed to an outside lab.
bool IsClinicLab(QStringView location);
// A location an entry in progress names as an outside lab: any but the clinic's own code.
bool NamesOutsideLab(const QString &location);

// The outside-lab INRs of less than six months before now, as "^" + "^INR^date" per entry: what
// "QXAM1 OUTINR" is sent.
QString RecentOutsideEntries(const TFlowsheetRecord &record, const QDateTime &now);
