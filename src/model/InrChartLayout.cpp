/*
 * Works out the INR chart's geometry without drawing anything: the top of the value axis, the date
 * axis in whole weeks, and a free place for each point's text. Placement is greedy: marks are
 * taken in the order given, each takes the first candidate place that is free, and no earlier mark
 * is moved for a later one. Both the marks and the line's points must run left to right, because
 * the searches stop early on that order.
 */
#include "InrChartLayout.h"

#include "LastInr.h"
#include "WorkstationFormats.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

double InrAxisMaximum(const QList<TInrReading> &outsideReadings) {
    for (const TInrReading &reading : outsideReadings) {
        if (reading.reported.isEmpty())
            continue;
        // The sign is stripped first, so ">8" counts as 8 and raises the top from 7 to 8. Text
        // that is no number is passed over.
        const auto value = RecordNumbers::parse(InrNumberText(reading.reported));
        if (value && *value > InrAxisTop)
            return *value;
    }
    return InrAxisTop;
}

// For days 100.5 to 200 and at most 5 steps: start is 93, the span 114 days or 16.3 weeks, so each
// step takes 4 weeks. Five steps of 28 days cover it, giving an end of 233 and 6 labels.
TDateAxisSteps DateAxisSteps(double firstDay, double lastDay, int mostSteps) {
    constexpr double Week = 7;
    const double start = std::floor(firstDay) - Week;
    const double span = std::max(std::ceil(lastDay) + Week - start, Week);
    // At least one step, as the count is a divisor below.
    const int steps = std::max(mostSteps, 1);
    const double weeksPerStep = std::max(1.0, std::ceil(span / Week / steps));
    const int stepCount = int(std::ceil(span / (Week * weeksPerStep)));
    return {start, start + stepCount * weeksPerStep * Week, stepCount + 1};
}

namespace {

constexpr double Gap = 3; // between a point and its mark

// The places tried around a point, nearest first: above, below, then to either side, then
// further out above and below.
QList<QPointF> candidates(QPointF at, QSizeF size) {
    const double w = size.width(), h = size.height();
    const double centred = at.x() - w / 2;
    // These are top-left corners, and y grows downward. For a point at (100, 50) and a text of 20
    // by 10, the first is (90, 37), which leaves the text's bottom edge 3 above the point.
    return {{centred, at.y() - h - Gap},      {centred, at.y() + Gap},
            {at.x() + Gap, at.y() - h - Gap}, {at.x() - w - Gap, at.y() - h - Gap},
            {at.x() + Gap, at.y() + Gap},     {at.x() - w - Gap, at.y() + Gap},
            {centred, at.y() - 2 * h - Gap},  {centred, at.y() + h + Gap}};
}

bool crossesLine(const QRectF &rect, const QList<QPointF> &line) {
    // The line's points run left to right: only segments reaching into the rectangle's columns
    // can cross it.
    const auto first = std::lower_bound(line.begin(), line.end(), rect.left(),
                                        [](const QPointF &p, double x) { return p.x() < x; });
    // One point back, because the segment that enters the rectangle's columns may start to the
    // left of them. The lower limit of 0 covers a line that starts at or right of the left edge.
    qsizetype i = std::max<qsizetype>(first - line.begin() - 1, 0);
    const QLineF edges[4] = {{rect.topLeft(), rect.topRight()},
                             {rect.topRight(), rect.bottomRight()},
                             {rect.bottomRight(), rect.bottomLeft()},
                             {rect.bottomLeft(), rect.topLeft()}};
    for (; i + 1 < line.size() && line[i].x() <= rect.right(); ++i) {
        const QPointF &a = line[i], &b = line[i + 1];
        // A segment wholly beyond one side cannot touch the rectangle; in a long history most
        // are, and this spares them the edge intersections.
        if ((a.y() < rect.top() && b.y() < rect.top()) || (a.y() > rect.bottom() && b.y() > rect.bottom()) ||
            (a.x() < rect.left() && b.x() < rect.left()) || (a.x() > rect.right() && b.x() > rect.right()))
            continue;
        const QLineF segment(a, b);
        if (rect.contains(segment.p1()) || rect.contains(segment.p2()))
            return true;
        // A segment can pass right through with both ends outside, so the four edges are tested
        // too.
        for (const QLineF &edge : edges)
            if (segment.intersects(edge) == QLineF::BoundedIntersection)
                return true;
    }
    // A line of one point has no segments, so the loop never looked at it.
    return line.size() == 1 && rect.contains(line[0]);
}

} // namespace

QList<std::optional<QPointF>> PlaceMarks(const QList<TMarkRequest> &marks, const QList<QPointF> &line,
                                         const QRectF &area) {
    QList<std::optional<QPointF>> placed;
    QList<QRectF> taken;
    placed.reserve(marks.size());
    double widest = 0;
    for (const TMarkRequest &mark : marks)
        widest = std::max(widest, mark.size.width());
    // Marks come left to right, so a mark placed well to the left of this one cannot reach it.
    const auto overlapsTaken = [&taken, widest](const QRectF &rect) {
        // The right edges need not rise in the order of placing, since a mark may sit on either
        // side of its point. The margin of two widths keeps the search from stopping too soon at a
        // mark that sits far left.
        for (qsizetype j = taken.size() - 1; j >= 0 && taken[j].right() >= rect.left() - 2 * widest; --j)
            if (taken[j].intersects(rect))
                return true;
        return false;
    };
    for (const TMarkRequest &mark : marks) {
        std::optional<QPointF> chosen;
        for (const QPointF &corner : candidates(mark.anchor, mark.size)) {
            const QRectF rect(corner, mark.size);
            if (!area.contains(rect) || overlapsTaken(rect) || crossesLine(rect, line))
                continue;
            chosen = corner;
            taken << rect;
            break;
        }
        // An empty place is added too, so that results and requests share their indexes.
        placed << chosen;
    }
    return placed;
}

QString ChartSpeech(const QList<TInrPoint> &points) {
    QString speech = QStringLiteral("This chart plots INR as a function of time.");
    if (points.isEmpty())
        return speech + QStringLiteral(" There are no INR values to report.");
    // The plotted number is spoken, not the mark's text with its sign or joined reports.
    for (const TInrPoint &point : points)
        speech += QStringLiteral(" The INR value was ") +
                  RecordNumbers::toWorkstation(QString::number(point.inr)) + QStringLiteral(" on ") +
                  point.label + u'.';
    return speech;
}
