#include "TabletPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// More tablets than this are no longer counted at a glance; the number says it better.
constexpr double MostTabletsDrawn = 8;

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
    bool isNumber = false;
    const double whole = digits.toDouble(&isNumber);
    if (!isNumber || whole < 0)
        return std::nullopt;
    return whole + fraction;
}

QImage TabletPicture(double count, int diameter) {
    if (!(count > 0) || count > MostTabletsDrawn)
        return {};
    const int tablets = int(std::ceil(count));
    const int gap = diameter / 4;
    const int pen = std::max(1, diameter / 12);
    QImage image(tablets * diameter + (tablets - 1) * gap + pen, diameter + pen, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), pen));
    painter.setBrush(QColor(250, 235, 160));
    double left = count;
    for (int t = 0; t < tablets; ++t, left -= 1) {
        const QRectF tablet(pen / 2.0 + t * (diameter + gap), pen / 2.0, diameter - pen, diameter - pen);
        if (left >= 1) {
            painter.drawEllipse(tablet);
        } else {
            // Angles in sixteenths of a degree, counter-clockwise from three o'clock: the part of
            // the tablet starts at twelve and runs clockwise, as a cut tablet is usually shown.
            painter.drawPie(tablet, 90 * 16, -int(std::lround(left * 360 * 16)));
        }
    }
    return image;
}
