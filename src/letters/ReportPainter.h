// Lays a report out with its fields filled in and paints it onto a printer's pages; the same
// painting serves the printer, the preview and a PDF file.
#pragma once

#include "ReportFile.h"

#include <functional>

class QPrinter;

// Page size and full-page painting, so that a block's position is measured from the paper's edge
// (where a window envelope's window is).
void SetUpPrinterForReport(const TReport &report, QPrinter *printer);

// `pageStarted` hears the number of every page as its painting begins. False when the printer or
// file could not be painted on.
bool PaintReport(const TReport &report, const QMap<QString, QString> &fields, QPrinter *printer,
                 const std::function<void(int page)> &pageStarted = {});
