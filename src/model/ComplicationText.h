// The visit's complications: the ticks of the "Complications" page, their code and their summary
// ("MB:Death^Minor Bleed^C:comment^"), read by the progress notes, the visit filing and the
// complication reports.
#pragma once

#include <QDate>
#include <QString>

// The ticks of the "Complications" page.
struct TComplicationBoxes {
    bool death = false;           // ckbMCDeath
    bool criticalArea = false;    // ckbMCR
    bool hospitalization = false; // ckbMCH
    bool hemoglobinDrop = false;  // ckbMChgb
    bool transfusion = false;     // ckbMCtran
    bool otherMajor = false;      // "Other (add comment)"
    bool minorBleed = false;      // ckbMinorC
    bool thromboticEvent = false; // ckbTT
    bool commentChecked = false;  // ckbCC, "Complication Comment:"
    QString comment;              // memMCother
    QDate date;                   // dtpComp, "Date of complication:"
};

// 1 for each major bleeding box, 10 for minor bleeding, 100 for a thrombotic event.
int ComplicationCode(const TComplicationBoxes &boxes);

// One "^"-ended piece per ticked box: major bleeds as "MB:" + caption (most serious first), then
// the minor bleed, the thrombotic event and, when the comment box is ticked, "C:" + each comment
// line. "Other (add comment)" speaks only through the comment. Empty when nothing is ticked.
QString ComplicationText(const TComplicationBoxes &boxes);

// As filed: empty without complications; else the code, "|", the complication date, "^" and the text.
QString ComplicationValue(const TComplicationBoxes &boxes);
