// The new flowsheet entry as "QXAM1 COMPTEST" files it when a visit is completed or saved for
// later: the entry line, the status line closing its comments, the complications and the list.
#pragma once

#include "ComplicationText.h"
#include "FlowsheetRecord.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// What the window shows when the entry is filed, after the completion's checks have passed. Its
// numbers are in the record's form ("2.5"), whatever the workstation shows.
struct TVisitFiling {
    // The patient session.
    QString PatientIEN;
    QString EntryDate; // the server's today as a short date
    QString EncounterDateTime;
    QString ProviderIEN;
    QString ProviderShortName;
    QString SaveMode = QStringLiteral("SAVE");
    QString ClinicKey; // "ien;..." as the clinic list gives it

    // The banner's last INR, and what "C&lear INR" put aside.
    QString BannerInrValue;
    QString BannerInrDate;
    QString ClearedINRDate;

    // "Enter Outside Lab Data".
    bool OutsideLabEntered = false;
    bool PastINRMode = false;
    QString OutsideInr;
    QDate OutsideLabDate;
    QString OutsideLabLocation;
    QString OutsideLabPhone;
    QString OutsideLabFax;
    QString Hct;

    // The dosing box.
    QString PillStrength;      // the strength in force as plain decimal text
    QStringList DayMilligrams; // edtCMSun..edtCMSat, Sunday first
    QString MilligramTotal;    // edtTotM
    bool RecordTotalWeeklyDose = true;

    // "New Flow Sheet Entry".
    QString PatientNotice;
    QStringList Comments;
    int ShowCode = 0;

    // The profile.
    QString IndicationText;
    QString InrGoal;
    bool Complex = false; // level of complexity "Complex"
    bool DischargedFromClinic = false;

    // "Return for INR Draw" on the "Exit" page.
    QDate NextDraw;
    QString NextDrawText; // as the profile filed it: short date, then "@" and the time when booked
    bool NextDayCallback = false;
    QString NoDrawDays; // the digits of the checked "Do NOT draw on:" days

    TComplicationBoxes Complications;
    QStringList PatientInstructions; // filled by the visit letter
};

// The INR the entry is filed with: its date (the new `EntryDate`), value and lab.
struct TFiledInr {
    QString EntryDate;
    QString InrValue;
    QString Lab;
};
TFiledInr FiledInr(const TVisitFiling &visit);

// Whether the INR the entry would be filed with is on the flowsheet already: an entry with the same
// value (2.7 and 2.70 are one) and the same INR date. Filed again it would count twice in the
// percent in goal. `entryInProgress` is the index of a temporarily saved entry that the filing
// replaces (-1 for none); it is no second filing of its INR.
bool InrAlreadyOnFlowsheet(const TFlowsheetRecord &flowsheet, const TFiledInr &inr, int entryInProgress);
// "This INR of 12/18/26 is already on the flowsheet. File it again?"
QString RepeatedInrQuestion(const TFiledInr &inr);

// 0 when the INR was drawn on the scheduled day, 1 when one day off it, 2 when more; none when
// either date is unknown, so a first visit, which had no scheduled day, keeps its show code.
std::optional<int> ShowCodeOfDraw(QDate storedNextDraw, QDate inrDate);

// The 13 pieces of the flowsheet entry, joined by "^".
QString FlowsheetEntryLine(const TVisitFiling &visit);

// Who filed the entry and what follows it; may hold line breaks.
QString StatusLine(const TVisitFiling &visit);

// The comments as filed: the entry's comments, then the status line broken into its lines.
QStringList FiledComments(const TVisitFiling &visit);

// The no-draw days, the clinic and the hematocrit with its lab.
QString DrawDayClinicHctLine(const TVisitFiling &visit);

// Subscripts "0", "1", ... with their values, in order.
QList<QPair<QString, QString>> CompletionSubscripts(const TVisitFiling &visit);
