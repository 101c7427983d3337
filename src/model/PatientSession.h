// The values of the one open patient that every page of the main window reads, and the
// functions that fill them from the command line and the server's answers.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct TPatientSession {
    QString PatientIEN;
    QString PatientName; // LAST,FIRST
    QString PatientSex;  // "M", "F" or empty
    QString PatientSSN;  // as the server sends it, nine digits
    QString EntryDate;   // the server's current date as a short date
    QString ClinicKey;
    QString StartClinicKey;
    bool ClinicChanged = false;
    int TimeoutSeconds = 300;
    QString EncounterDateTime;
    int IsNewPatient = 0;
    QString ProviderIEN;
    QString ProviderName;
    QString ProviderShortName;
    QString Salutation;
    QString LetterName;
    QString SaveMode = QStringLiteral("SAVE");
    QString EncounterType = QStringLiteral("A");
};

// The patient named on the command line: the last argument "D=..." (either case of the letter),
// its identifier running from the first "=" to a second one. Empty when none is given.
QString PatientArgument(const QStringList &arguments);

// No patient: the server's "QXAM PATIENT" answer names none (piece 1 empty or "0").
bool NamesNoPatient(const QString &patientLine);

// Fills the session from a "QXAM PATIENT" answer.
void ApplyPatientLine(TPatientSession &session, const QString &patientLine);
// The "QXAM PATIENT" answer: fills the session, or false when it names no patient.
bool ParsePatientAnswer(TPatientSession &session, const QString &patientLine);

// The inactivity time-out in seconds from piece 9: 300 unless it is a positive whole number.
int TimeoutSecondsOf(QStringView text);

// The session's entry date as a day; the fallback when the server's text is no short date.
QDate EntryDay(const TPatientSession &session, QDate fallback);

// "123456789" shown as "123-45-6789"; shorter texts get the dashes that fit.
QString FormattedSsn(const QString &ssn);

// "QXAM1 PTCHECK": 1 not in the anticoagulation file, 99 parameters missing, else known.
int PatientCheckValue(const QString &value);

void ApplyProviderLine(TPatientSession &session, const QString &providerLine);

// "Mr. " or "Ms. " by sex, else empty.
QString SalutationFor(const QString &sex);
// The salutation, the first name, then the last name: "Mr. JOHN SMITH" for SMITH,JOHN.
QString LetterNameFor(const QString &salutation, const QString &patientName);
void SetLetterName(TPatientSession &session);

// Whether "QXAMSET GETCLINS" says no clinic is set up (its header line is "0").
bool NoClinicsSetUp(const QStringList &clinicLines);
// The clinic list items that follow the header.
QStringList ClinicItems(const QStringList &clinicLines);
// The "QXAMSET GETCLINS" answer.
struct TClinicList {
    bool noneSetUp = false;
    QStringList items;
};
TClinicList ParseClinicsAnswer(const QStringList &clinicLines);
// A clinic list item: "name^key".
QString ClinicItemName(const QString &item);
QString ClinicItemKey(const QString &item);

// "QXAM1 LOCK": "1" when this session now holds the record lock, "0^" + holder otherwise.
struct TLockAnswer {
    bool held = false;
    QString holder;
};
TLockAnswer ParseLockAnswer(const QString &value);

// "QXAM1 GETPT": the records locked now, one "patient^name^holder" line each; the patient of one.
QString LockedRecordPatient(const QString &item);

// The message when another user has the chart.
QString ChartUnavailableText(const QString &patientName, const QString &holder);
