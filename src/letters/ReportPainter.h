// Lays a report out with its fields filled in and paints it onto a printer's pages; the same
// painting serves the printer, the preview and a PDF file.
#pragma once

#include "DosingCalendar.h"
#include "ReportFile.h"

#include <functional>

class QPrinter;

// Page size and full-page painting, so that a block's position is measured from the paper's edge
// (where a window envelope's window is).
void SetUpPrinterForReport(const TReport &report, QPrinter *printer);

// What a report is filled with: its fields, and the days its calendar element draws (a report run
// without days leaves its calendar out).
struct TReportContent {
    QMap<QString, QString> fields;
    std::optional<TDosingCalendar> calendar;
};

// The reports one after the other in one print job, each from a new page. `pageStarted` hears the
// number of every page as its painting begins. False when the printer or file could not be
// painted on.
bool PaintReports(const QList<TReport> &reports, const TReportContent &content, QPrinter *printer,
                  const std::function<void(int page)> &pageStarted = {});
