// The visit's complication summary ("MB:Death^Minor Bleed^C:comment^"), read by the progress
// notes, the visit filing and the complication reports.
#pragma once

#include <QString>

// The ticks of the "Complications" page.
struct TComplicationBoxes {
    bool death = false;           // ckbMCDeath
    bool criticalArea = false;    // ckbMCR
    bool hospitalization = false; // ckbMCH
    bool hemoglobinDrop = false;  // ckbMChgb
    bool transfusion = false;     // ckbMCtran
    bool minorBleed = false;      // ckbMinorC
    bool thromboticEvent = false; // ckbTT
    bool commentChecked = false;  // ckbCC, "Complication Comment:"
    QString comment;              // memMCother
};

// One "^"-ended piece per ticked box: major bleeds as "MB:" + caption (most serious first), then
// the minor bleed, the thrombotic event and, when the comment box is ticked, "C:" + each comment
// line. "Other (add comment)" speaks only through the comment. Empty when nothing is ticked.
QString ComplicationText(const TComplicationBoxes &boxes);
