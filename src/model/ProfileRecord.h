// The patient's standing data as "QXAM1 ACDATA" returns it: memo lists, the profile line with its
// pieces, the reminder and the bridging comments. The main window's pages show it.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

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

    QString Goal() const { return piece(2); }
    bool HasIndication() const { return !piece(3).isEmpty(); }
    QString IndicationName() const; // piece 3: name=code
    QString IndicationCode() const;
    // Piece 4: the next INR draw as "date@time"; empty when none is booked.
    QString NextDrawText() const { return piece(4); }
    std::optional<QDate> NextDrawDate() const;
    QTime NextDrawTime() const; // invalid without one
    QString StartDate() const { return piece(5); }
    QString StopDate() const { return piece(6); }
    QString Duration() const { return piece(7); }
    QString SignedAgreement() const { return piece(8); } // "Y", "N" or empty
    QString OrientationDate() const { return piece(9); }
    QString Complexity() const { return piece(10); } // "0" standard, "1" complex, "2" inactive
    // Discharged from the clinic: filed inactive, or with "Inactive" for its stop date.
    bool Discharged() const {
        return StopDate() == QLatin1String("Inactive") || Complexity() == QLatin1String("2");
    }
    bool MessageOnMachine() const { return piece(11) == QLatin1String("2"); }
    bool TakesMedsInMorning() const { return piece(12) == QLatin1String("1"); }
    bool NextDayCallback() const { return piece(20) == QLatin1String("1"); }
    QString NoDrawDays() const { return piece(21); } // digits 1..5, Monday..Friday
    std::optional<QDate> ReminderDate() const;
    // The reminder as the user set it (piece 18 and line 4), to be filed with the profile; no date
    // and no lines clear it.
    void SetReminder(const std::optional<QDate> &date, const QStringList &lines);
};

// The reminder: none set, set for a later day, or due (today or earlier) and shown once.
enum TReminderState { ReminderNone = 0, ReminderSet = 1, ReminderDue = 2 };
TReminderState ReminderStateOn(const TProfileRecord &profile, QDate today);
// A due reminder that the user has not cleared is still on the profile; filing the profile in
// that state deletes it, so the user is asked first.
bool FilingClearsDueReminder(const TProfileRecord &profile, TReminderState state);
QString ReminderText(const QString &patientName, const QStringList &reminderLines);

// Pieces 2, 3, ... of a line up to the first empty one.
QStringList ProfileListLine(const QString &line);

TProfileRecord ParseProfile(const QStringList &lines);
