// The profile as "QXAM1 ADDTOP" files it: the values the "Pt Preferences" page and the session
// hold, and the list parameter built from them. Memos travel only when the user changed them, so
// the server keeps what another workstation wrote meanwhile.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

struct TProfileFiling {
    QString PatientIEN;
    QString Goal;
    QString IndicationText;
    QString IndicationCode;
    QDate NextDraw;
    // The next draw's time, filed only when the clinic books times with draws (the time picker shows).
    bool AppointmentTimeShown = false;
    QTime AppointmentTime;
    bool DischargedFromClinic = false; // "d/c from clinic"
    QString StartDate;
    QString StopDate;
    QString Duration;
    bool SignedAgreement = false;
    QString OrientationDate;
    int ComplexityLevel = 0;
    QString MessagePermission;
    QString AMMedsFlag;
    QString TempSaveMarker;
    int FeeBasisType = 0;
    QString ProviderIEN;
    int ReminderState = 0; // 0 none, 1 set, 2 due
    QDate ReminderDate;
    QStringList ReminderLines;
    bool NextDayCallback = false;
    // Digits 1-5, Monday to Friday, on which no INR is drawn; filed after the twentieth piece.
    QString NoDrawDays;

    QStringList SpecialInstructions;
    bool SpecialInstrChanged = false;
    QStringList Risks;
    bool RisksChanged = false;
    QStringList People;
    bool PeopleChanged = false;
    bool BridgingEligible = false;
    QStringList BridgeComments;
    QString ClinicKey; // "ien;..." as the clinic list gives it
};

// The time filed after "@": the workstation's long time cut to hours and minutes, a blank, and the
// time's AM/PM mark when the format has one ("2:30:00 PM" gives "2:30 PM", "14:30:00" "14:30 ").
QString AppointmentTimeText(const QString &longTimeText);

// The next draw as filed: its short date, then "@" and the time when the clinic books times; empty
// for a discharged patient. The completed visit's status line quotes it.
QString FiledNextDraw(const TProfileFiling &profile);
QString FiledNextDraw(QDate nextDraw, std::optional<QTime> appointmentTime, bool discharged);

// The profile line joined by "^": the 20 pieces of the profile, then the draw-day restriction, so
// that a restriction set without completing a visit is not lost.
QString ProfileFilingLine(const TProfileFiling &profile);

// Subscripts "0" to "8" with their values, in order.
QList<QPair<QString, QString>> ProfileFilingSubscripts(const TProfileFiling &profile);
