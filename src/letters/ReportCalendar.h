// The calendar element of a report: the dosing calendar's days painted week by week onto the
// printer's pages as text that stays text in a PDF and tablets that are drawn, a week's row never
// split across pages and the weekdays above the rows of every page.
#pragma once

#include "DosingCalendar.h"
#include "ReportFile.h"

#include <functional>
#include <optional>

class QPainter;

// Where the painting has got to on the printer's pages, in the printer's pixels.
struct TPageFlow {
    double top = 0, bottom = 0; // the room between the margins on every page
    double y = 0;               // where the next thing goes
    double perMm = 1;
    std::function<void()> newPage; // begins a page and sets `y` to `top`
};

// The site's colour for tablets of a strength (mg), or none.
std::optional<QColor> TabletColour(const TReportCalendar &layout, double strength);

// Paints from `flow.y` down between `left` and `left + width` (pixels) and leaves `flow.y` under
// the last week.
void PaintCalendar(QPainter &painter, const TReportCalendar &layout, const TReportFont &font,
                   const TDosingCalendar &calendar, const QMap<QString, QString> &fields, double left,
                   double width, TPageFlow &flow);
