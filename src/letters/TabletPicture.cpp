/*
 * Reads a tablet count out of a letter's text and draws that many tablets in a row, the last one
 * as a pie slice when the count has a fraction. TabletPicture only sizes a transparent image and
 * leaves the drawing to PaintTablets. Gap and outline are both derived from the diameter, so a
 * width measured by TabletsWidth fits the painting only for the same diameter.
 */
#include "TabletPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// More tablets than this are no longer counted at a glance; the number says it better.
constexpr double MostTabletsDrawn = 8;

double GapOf(double diameter) {
    return std::floor(diameter / 4);
}

double PenOf(double diameter) {
    return std::max(1.0, std::floor(diameter / 12));
}

std::optional<double> FractionOfSign(QChar sign) {
    if (sign == u'½')
        return 0.5;
    if (sign == u'¼')
        return 0.25;
    if (sign == u'¾')
        return 0.75;
    return std::nullopt;
}

} // namespace

std::optional<double> TabletCountOfText(const QString &text) {
    QString digits = text.trimmed();
    double fraction = 0;
    if (!digits.isEmpty()) {
        if (const auto part = FractionOfSign(digits.back())) {
            fraction = *part;
            digits.chop(1);
            if (digits.isEmpty())
                return fraction;
        }
    }
    // An empty text fails the conversion. "1½" arrives here as "1" and gives 1 + 0.5 = 1.5.
    bool isNumber = false;
    const double whole = digits.toDouble(&isNumber);
    if (!isNumber || whole < 0)
        return std::nullopt;
    return whole + fraction;
}

bool IsTabletCountDrawn(double count) {
    // Eight tablets are still drawn; 8.5 and zero are not.
    return count > 0 && count <= MostTabletsDrawn;
}

double TabletsWidth(double count, double diameter) {
    // A part of a tablet takes a full place: 2.5 tablets of 20 need three places and two gaps of
    // 5, 70 in all.
    const int tablets = int(std::ceil(count));
    return tablets * diameter + (tablets - 1) * GapOf(diameter);
}

void PaintTablets(QPainter &painter, QPointF topLeft, double count, double diameter,
                  std::optional<QColor> colour) {
    if (!IsTabletCountDrawn(count))
        return;
    const double pen = PenOf(diameter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), pen));
    painter.setBrush(colour ? QBrush(*colour) : QBrush(Qt::NoBrush));
    const int tablets = int(std::ceil(count));
    double left = count;
    for (int t = 0; t < tablets; ++t, left -= 1) {
        // Inset by half the pen, since the outline is stroked centred on the edge and would
        // otherwise reach beyond the diameter.
        const QRectF tablet(topLeft.x() + pen / 2 + t * (diameter + GapOf(diameter)), topLeft.y() + pen / 2,
                            diameter - pen, diameter - pen);
        if (left >= 1) {
            painter.drawEllipse(tablet);
        } else {
            // Angles in sixteenths of a degree, counter-clockwise from three o'clock: the part of
            // the tablet starts at twelve and runs clockwise, as a cut tablet is usually shown.
            painter.drawPie(tablet, 90 * 16, -int(std::lround(left * 360 * 16)));
        }
    }
    painter.restore();
}

QImage TabletPicture(double count, int diameter) {
    if (!IsTabletCountDrawn(count))
        return {};
    const int pen = int(PenOf(diameter));
    QImage image(int(TabletsWidth(count, diameter)) + pen, diameter + pen, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintTablets(painter, {0, 0}, count, diameter, QColor(250, 235, 160));
    return image;
}
