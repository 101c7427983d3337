// "Output Options": where a report goes, the printer unless the user chooses the preview or a PDF
// file.
#pragma once

#include "ReportEngine.h"

#include <optional>

class QWidget;

// Nothing when the user cancels.
std::optional<TReportDestination> AskReportDestination(QWidget *parent);
