// Where the INR chart puts things: the top of its INR axis, dates a whole number of weeks apart,
// and each point's mark placed clear of the line and of the other marks. Geometry only; the page
// draws.
#pragma once

#include "InrChartPoints.h"
#include "LabResults.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

constexpr double InrAxisTop = 7;

// The axis stays at 0-7 unless an outside INR lies above it: taken from the last line to the
// first, the last such value taken (the newest) sets the top. Laboratory values never move it.
double InrAxisMaximum(const QList<TInrReading> &outsideReadings);

// A date axis from `startDay` to `endDay` (day numbers) with `tickCount` labels, each step a whole
// number of weeks, the first label a week before the first point and the last at least a week
// after the last.
struct TDateAxisSteps {
    double startDay = 0;
    double endDay = 0;
    int tickCount = 2;
};
TDateAxisSteps DateAxisSteps(double firstDay, double lastDay, int mostSteps);

// One mark to place: the point it belongs to (in pixels) and the size of its text.
struct TMarkRequest {
    QPointF anchor;
    QSizeF size;
};

// The top-left corner of each mark, in the order asked: the first of a few places around its point
// that stays inside `area`, off the line through `line` and off the marks placed before it. None
// for a mark that has no such place, rather than one drawn over others.
QList<std::optional<QPointF>> PlaceMarks(const QList<TMarkRequest> &marks, const QList<QPointF> &line,
                                         const QRectF &area);

// What a screen reader says when the chart takes the focus.
QString ChartSpeech(const QList<TInrPoint> &points);
