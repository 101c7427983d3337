// The list "QXAM1 COMPTEST" files a visit with, read and checked whole before anything is written:
// the patient, the entry line, the save mode, the draw-day/clinic/HCT line, the complication, and
// the counted comment and instruction lines.
#pragma once

#include "RpcRegistry.h"
#include "store/AnticoagFile.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

struct VisitFilingList {
    qint64 patientIen = 0;
    bool tempSave = false;
    // Everything but who entered it and whether the patient counts as complex, which the server knows.
    FlowsheetEntry entry;
    EntryFiling filing; // its clinic always given
    QString noDrawDays;
    // The next draw the status line closing the comments names; none for a temporary save, a
    // discharge or a status line that names no date.
    std::optional<QDate> nextDraw;
    std::optional<QTime> nextDrawTime;
};

struct VisitFilingRead {
    std::optional<VisitFilingList> filing;
    QString problem; // why the list is not one the tool sends, when it is not
};

VisitFilingRead readVisitFiling(const QList<RpcEntry> &entries);
