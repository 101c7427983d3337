// The new flowsheet entry as "QXAM1 COMPTEST" files it when a visit is completed or saved for
// later: the entry line, the status line closing its comments, the complications and the list.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The boxes of the "Complications" page.
struct TComplicationChecks {
    bool ResultingInHospitalization = false;
    bool RequiringTransfusion = false; // "Requiring transfusion of 2 or more units"
    bool DropInHemoglobin = false;     // "Drop in hemoglobin of 2gm/dl or more"
    bool BleedIntoCriticalArea = false;
    bool Death = false;
    bool OtherMajor = false; // "Other (add comment)"
    bool MinorBleeding = false;
    bool ThromboticEvent = false;
    bool CommentChecked = false; // "Complication Comment:"
    QStringList CommentLines;
    QDate ComplicationDate;
};

// What the window shows when the entry is filed, after the completion's checks have passed.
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

    TComplicationChecks Complications;
    QStringList PatientInstructions; // filled by the visit letter
};

// The INR the entry is filed with: its date (the new `EntryDate`), value and lab.
struct TFiledInr {
    QString EntryDate;
    QString InrValue;
    QString Lab;
};
TFiledInr FiledInr(const TVisitFiling &visit);

// 0 when the INR was drawn on the scheduled day, 1 when one day off it, 2 when more; none when
// either date is unknown, so a first visit, which had no scheduled day, keeps its show code.
std::optional<int> ShowCodeOfDraw(QDate storedNextDraw, QDate inrDate);

// The 13 pieces of the flowsheet entry, joined by "^".
QString FlowsheetEntryLine(const TVisitFiling &visit);

// Who filed the entry and what follows it; may hold line breaks.
QString StatusLine(const TVisitFiling &visit);

// The comments as filed: the entry's comments, then the status line broken into its lines.
QStringList FiledComments(const TVisitFiling &visit);

// 1 for each major bleeding box, 10 for minor bleeding, 100 for a thrombotic event.
int ComplicationCode(const TComplicationChecks &checks);

// The complication text of the visit: each checked item and comment line followed by "^".
QString ComplicationText(const TComplicationChecks &checks);

// Empty without complications; else the code, "|", the complication date, "^" and the text.
QString ComplicationValue(const TComplicationChecks &checks);

// The no-draw days, the clinic and the hematocrit with its lab.
QString DrawDayClinicHctLine(const TVisitFiling &visit);

// Subscripts "0", "1", ... with their values, in order.
QList<QPair<QString, QString>> CompletionSubscripts(const TVisitFiling &visit);
