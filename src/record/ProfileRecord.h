// The patient's standing data as "QXAM1 ACDATA" returns it: memo lists, the profile line with its
// pieces, the reminder and the bridging comments. The main window's pages show it.
#pragma once

#include <QString>
#include <QStringList>

struct TProfileRecord {
    QStringList SpecialInstructions; // line 0
    QStringList Risks;               // line 1
    QStringList People;              // line 2
    QString ProfileLine;             // line 3
    QStringList ReminderLines;       // line 4
    bool BridgingEligible = false;   // line 5, piece 1
    QStringList BridgeComments;      // line 5, pieces 2..

    QString piece(int n) const;
    // Piece 19: "1|name" when another user holds the record.
    bool InUse() const;
    QString InUseBy() const;
    QString TempSaveMarker() const { return piece(13); }
};

// Pieces 2, 3, ... of a line up to the first empty one.
QStringList ProfileListLine(const QString &line);

TProfileRecord ParseProfile(const QStringList &lines);
