// The named text fields of the completed-visit and missed-appointment letters, worked out from
// what the main window shows, with the report file and report that each letter runs.
#pragma once

#include "ClinicParameters.h"
#include "ContactInformation.h"
#include "DosingCalendar.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// Field name to text, as the report files name their fields. A field a letter does not set is
// absent (not an empty text), so the report keeps what it had for it.
using TLetterFields = QMap<QString, QString>;

// What the window shows when a letter is printed; each member names the control or session value
// that fills it.
struct TLetterSnapshot {
    TClinicParameters clinic;        // "QXAMSET GET"
    QString LetterName;              // patient session
    QString ProviderName;            // patient session
    QString lastInrValue;            // the banner's last INR (lblINRval)
    QString lastInrDate;             // the banner's last INR date as displayed
    TAddressLines address;           // lblSadr1..lblSadr3 and lblCSZ as displayed
    QDate today;                     // Clock::today()
    QDate nextDraw;                  // the "Return for INR Draw" date picker
    bool UseAppointmentTime = false; // the visit entry's: the time picker is shown
    QTime appointmentTime;           // the time picker

    // Completed visit.
    QString tabletStrength;    // cboPS as shown
    QStringList dayTablets;    // edtCTSun..edtCTSat
    QStringList dayMilligrams; // edtCMSun..edtCMSat
    QString letterText;        // memCL's whole text
    QString closingSentence;   // composed by the letter's options

    // Missed appointment.
    QDate missedDate;             // dtpMA
    QStringList instructionLines; // memMA's lines
};

// What the report engine is given for one letter.
struct TLetterReport {
    QString projectFile; // ReportFolder used as a plain prefix: it carries its own separator
    QString reportName;
    bool clearFieldsFirst = false;
    TLetterFields fields;
    // The days a calendar element of the report draws; none for a letter without one.
    std::optional<TDosingCalendar> calendar = std::nullopt;
};

TLetterReport CompletedVisitLetter(const TLetterSnapshot &shown);
TLetterReport MissedAppointmentLetter(const TLetterSnapshot &shown);
// The patient's dosing calendar, a report of the completed-visit letter's file, so that it prints
// alone or as the letter's next page. Its heading has the letterhead's fields, the patient's
// "X", the strength "Strength" (cboPS as shown) and the calendar's first and last days.
TLetterReport DosingCalendarLetter(const TLetterSnapshot &shown, const TDosingCalendar &calendar);

// A day's tablets for the patient: a whole part followed by ½, ¼ or ¾ when the digits after the
// first "." are exactly 5, 25 or 75, a whole part of 0 left out; any other text as it is.
QString LetterTabletText(const QString &tablets);

// The letter's date: "December 05, 2026".
QString LetterDate(QDate date);
// An appointment time: "02:30 PM".
QString LetterTime(QTime time);

// "NextAppt": the draw date in long form, " at " and the time when the clinic books times, and the
// ending the clinic's AppointmentTimeSetting chooses.
QString NextAppointmentPhrase(QDate nextDraw, bool UseAppointmentTime, QTime appointmentTime,
                              const QString &AppointmentTimeSetting);
