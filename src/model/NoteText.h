// The intake and interim progress notes as the program proposes them from what the main window
// shows; the user edits the proposal freely before filing it.
#pragma once

#include "ClinicParameters.h"
#include "DoseAdvice.h"
#include "PatientSession.h"
#include "VisitEntry.h"

#include <QString>
#include <QStringList>

#include <array>

// What the builders read, each as the main window currently shows it.
struct TNoteSnapshot {
    QString indicationText; // cbxIndic
    QString indicationCode; // edtICD9
    QString AutoPrimaryText;
    QString AutoSecondaryText;
    bool FICD10Active = false;
    QString inrGoalText; // cbxINRGoal
    QString ClinicName;
    bool ClinicChanged = false;
    QString startDate;    // edtSDate
    QString lastInrValue; // lblINRval
    QString lastHctValue; // lblHCT
    QString lastHctDate;  // lblHCTdate
    bool LastIsHemoglobin = false;
    QString riskText;                            // memRisk
    bool includeRisksInNote = false;             // ckbIncludeRisksInNote
    QString pillStrength;                        // cboPS
    std::array<QString, 7> dayTablets;           // edtCTSun..edtCTSat
    QString totalTablets;                        // edtTotT
    std::array<QString, 7> dayMilligrams;        // edtCMSun..edtCMSat
    QString totalMilligrams;                     // edtTotM
    bool recordTotalWeeklyDose = false;          // ckbTWD
    bool visitLetterInstructionsInNote = false;  // ckbCAInclInst
    bool missedLetterInstructionsInNote = false; // ckbMAInclInst
    QStringList PatientInstructions;
    QString complications;  // the window's complication text, see ComplicationText.h
    QString doseAdviceLine; // DoseAdviceNoteLine, empty when the note leaves it out
};

// A snapshot holding what the session knows without looking at a control: the clinic's name and
// automatic indications, whether the clinic changed, and the last letter's instructions.
TNoteSnapshot NoteSnapshotOfSession(const TClinicParameters &clinic, const TPatientSession &session,
                                    const TVisitEntry &visit);

QStringList IntakeNoteLines(const TNoteSnapshot &screen);
QStringList InterimNoteLines(const TNoteSnapshot &screen);

// The editor's whole text as a builder leaves it: lines ended by carriage return + line feed.
QString NoteEditorText(const QStringList &lines);

// What became of the dose advice by the time the note is written: the day boxes hold the
// suggested week, the dose in force still, or something else.
enum class TDoseAdviceUse { AsSuggested, Changed, NotUsed };
// The day boxes' tablets and milligrams and the milligrams in force, in the record's form.
TDoseAdviceUse DoseAdviceUseOf(const TDoseAdvice &advice, const QStringList &dayTablets,
                               const QStringList &dayMilligrams, const QStringList &milligramsInForce);
// The note's line on the advice: whose protocol, the INR against the goal with the band's change
// and doses to omit, the suggested weekly dose and what became of it. Empty when no advice was offered, so
// the note says nothing of it.
QString DoseAdviceNoteLine(const TDoseAdvice &advice, TDoseAdviceUse use);

// The parts both notes share.

// "ICD-10-CM" or "ICD-9-CM", the coding the indication code belongs to.
QString IcdLabel(bool FICD10Active);
// The clinic's name, completed by " Clinic." unless it already says clinic.
QString ClinicPhrase(const QString &ClinicName);
// The indication lines between the enrolment line and the risks, with their empty lines.
QStringList IndicationBlockLines(const TNoteSnapshot &screen);
// "          Last HCT: " (or Hgb) and the value, with its date when one is shown.
QString BloodCountLine(const TNoteSnapshot &screen);
// A value right-aligned in a six-character column of the dosing table; longer ones push on.
QString DosingColumn(const QString &value);
// The header, tablet and milligram lines of the week's dosing.
QStringList DosingTableLines(const TNoteSnapshot &screen);
// The complications listed by kind, or nothing when the visit had none.
QStringList ComplicationBlockLines(const QString &complications);
