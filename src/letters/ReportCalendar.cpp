/*
 * Paints a dosing calendar as a grid of weeks that start on Sunday. PaintCalendar walks the weeks,
 * asks the page flow for a new page when a row does not fit, and has each day's content painted
 * before its frame. All positions are in the printer's pixels, with millimetres converted through
 * the flow's scale and line widths through the device's resolution. The flow's y is the shared
 * state: headings, the continuation line and rows each move it down.
 */
#include "ReportCalendar.h"

#include "TabletPicture.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Month and weekday in English whatever the machine's locale: the letters are English.
QString CellDate(QDate date) {
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date, QStringLiteral("MMM d"));
}

QFont FontOf(const TReportFont &font, double size, bool bold) {
    QFont qfont(font.family);
    qfont.setPointSizeF(size);
    qfont.setBold(bold);
    return qfont;
}

// One line of `text` at `top`, centred in the width of `area`; gives the line's height.
double CentredLine(QPainter &painter, const QRectF &area, double top, const QFont &font,
                   const QString &text) {
    // The metrics are taken for the painter's device, because a font's pixel height on a printer
    // differs from that on the screen.
    painter.setFont(font);
    const double height = QFontMetricsF(font, painter.device()).height();
    painter.drawText(QRectF(area.left(), top, area.width(), height), Qt::AlignHCenter | Qt::AlignTop, text);
    return height;
}

// Holds references to the caller's layout and font, so it must not outlive the PaintCalendar call
// that builds it.
struct CellStyle {
    const TReportCalendar &layout;
    const TReportFont &font;
    std::optional<QColor> colour;
    double perMm;
};

// Fills the cell from both ends: the date moves y down, an INR band moves the bottom up, and the
// tablets and numbers share what is left between.
void PaintDay(QPainter &painter, const QRectF &cell, const TCalendarDay &day, const CellStyle &style) {
    const double pad = 1.5 * style.perMm;
    const QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
    // Grey shows on a black-and-white page as well as in colour.
    if (day.noWarfarin)
        painter.fillRect(cell, QColor(215, 215, 215));
    painter.setPen(Qt::black);
    double y = inner.top() + CentredLine(painter, inner, inner.top(),
                                         FontOf(style.font, style.layout.dateSize, true), CellDate(day.date));
    double bottom = inner.bottom();
    if (day.inrTest) {
        const QFont markFont = FontOf(style.font, style.font.size * 1.15, true);
        const double height = QFontMetricsF(markFont, painter.device()).height() * 1.35;
        // The band runs the full width of the cell, outside the padding, and lies over the grey of
        // a held day.
        const QRectF band(cell.left(), cell.bottom() - height, cell.width(), height);
        painter.fillRect(band, Qt::black);
        painter.setPen(Qt::white);
        painter.setFont(markFont);
        painter.drawText(band, Qt::AlignCenter, InrTestMark);
        // The day's remaining text is drawn with the current pen and would vanish on white paper
        // if it stayed white.
        painter.setPen(Qt::black);
        bottom = band.top();
    }
    if (day.noWarfarin) {
        painter.setFont(FontOf(style.font, style.layout.countSize * 0.6, true));
        painter.drawText(QRectF(inner.left(), y, inner.width(), bottom - y),
                         Qt::AlignCenter | Qt::TextWordWrap, NoWarfarinMark);
        // A held day shows its mark in place of tablets, count and milligrams.
        return;
    }
    const QFont countFont = FontOf(style.font, style.layout.countSize, true);
    const QFont milligramsFont = FontOf(style.font, style.font.size, false);
    // The numbers keep their size; the picture takes what room is left above them.
    const double numbers = QFontMetricsF(countFont, painter.device()).height() +
                           QFontMetricsF(milligramsFont, painter.device()).height();
    const auto count = TabletCountOfText(day.tablets);
    // The picture is left out when the text gives no drawable count or no more than a millimetre
    // of height remains. At 10 pixels per mm, with 100 pixels free, 60 for the numbers and 15 of
    // padding, 25 remain and become the diameter, below the limit of 75.
    if (count && IsTabletCountDrawn(*count) && bottom - y - numbers - pad > style.perMm) {
        double diameter = std::min(7.5 * style.perMm, bottom - y - numbers - pad);
        const double wide = TabletsWidth(*count, diameter);
        // A row too wide for the cell shrinks in proportion: 120 pixels wide in 100 of room turns
        // a diameter of 24 into 20.
        if (wide > inner.width())
            diameter *= inner.width() / wide;
        // Measured again, since the diameter may just have shrunk.
        const double left = inner.center().x() - TabletsWidth(*count, diameter) / 2;
        PaintTablets(painter, {left, y + pad / 2}, *count, diameter, style.colour);
        y += diameter + pad;
    }
    y += CentredLine(painter, inner, y, countFont, day.tablets);
    CentredLine(painter, inner, y, milligramsFont, day.milligrams + QStringLiteral(" mg"));
}

QPen LinePen(double points, const QPaintDevice *device) {
    // A point is 1/72 inch, so a line of 1.5 points at 600 dpi is 12.5 pixels wide.
    QPen pen(QColor(40, 40, 40), points * device->logicalDpiX() / 72.0);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

double PaintWeekdays(QPainter &painter, const TReportCalendar &layout, const TReportFont &font, double left,
                     double width, double top) {
    const QFont bold = FontOf(font, font.size, true);
    const double height = QFontMetricsF(bold, painter.device()).height() * 1.6;
    const double column = width / 7;
    painter.setFont(bold);
    for (int d = 0; d < 7; ++d) {
        const QRectF cell(left + d * column, top, column, height);
        painter.fillRect(cell, QColor(235, 235, 235));
        painter.setPen(LinePen(layout.border, painter.device()));
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        // A missing weekday name leaves its heading blank.
        painter.drawText(cell, Qt::AlignCenter, layout.weekdays.value(d));
    }
    return height;
}

} // namespace

std::optional<QColor> TabletColour(const TReportCalendar &layout, double strength) {
    for (auto it = layout.colours.begin(); it != layout.colours.end(); ++it)
        if (std::abs(it.key() - strength) < 0.001)
            return it.value();
    return std::nullopt;
}

void PaintCalendar(QPainter &painter, const TReportCalendar &layout, const TReportFont &font,
                   const TDosingCalendar &calendar, const QMap<QString, QString> &fields, double left,
                   double width, TPageFlow &flow) {
    if (calendar.days.isEmpty())
        return;
    const CellStyle style{layout, font, TabletColour(layout, calendar.pillStrength), flow.perMm};
    const double column = width / 7;
    const double rowHeight = layout.rowHeight * flow.perMm;
    const QDate first = calendar.days.first().date;
    // Qt counts Monday as 1 and Sunday as 7, so the remainder is the number of days since Sunday:
    // a Wednesday start goes back three days, a Sunday start none.
    const QDate sunday = first.addDays(-(first.dayOfWeek() % 7));
    const QDate last = calendar.days.last().date;
    // Must stay the same calculation as the height in PaintWeekdays, or the page-break test below
    // reserves the wrong room.
    const double headerHeight = QFontMetricsF(FontOf(font, font.size, true), painter.device()).height() * 1.6;
    bool headed = false;
    for (QDate week = sunday; week <= last; week = week.addDays(7)) {
        // A row not yet headed needs room for the weekdays too: with the bottom at 1000, y at 850,
        // rows of 120 and headings of 40, a headed row ends at 970 and fits, an unheaded one would
        // end at 1010 and moves on. At the top of a page there is no break, since a row taller
        // than the page would only leave an empty one behind.
        if (flow.y + (headed ? 0 : headerHeight) + rowHeight > flow.bottom && flow.y > flow.top) {
            flow.newPage();
            headed = false;
            if (!layout.continued.isEmpty()) {
                const QFont bold = FontOf(font, font.size, true);
                painter.setFont(bold);
                painter.setPen(Qt::black);
                const double height = QFontMetricsF(bold, painter.device()).height();
                painter.drawText(QRectF(left, flow.y, width, height), Qt::AlignLeft | Qt::AlignTop,
                                 FillFields(layout.continued, fields));
                flow.y += height + 2 * flow.perMm;
            }
        }
        if (!headed) {
            flow.y += PaintWeekdays(painter, layout, font, left, width, flow.y);
            headed = true;
        }
        for (int d = 0; d < 7; ++d) {
            const QDate date = week.addDays(d);
            const QRectF cell(left + d * column, flow.y, column, rowHeight);
            // The index is the distance from the first day, so the list must hold one entry per
            // date, in order and without gaps. With a Wednesday start, that week's Sunday has
            // index -3 and stays empty.
            const qsizetype index = first.daysTo(date);
            // Days outside the calendar stay white: grey is the held days' colour.
            if (index >= 0 && index < calendar.days.size())
                PaintDay(painter, cell, calendar.days[index], style);
            // The INR day's frame is heavier, to be found at a glance.
            const bool inrTest = index >= 0 && index < calendar.days.size() && calendar.days[index].inrTest;
            painter.setPen(LinePen(layout.border * (inrTest ? 3 : 1), painter.device()));
            // A brush left on the painter would fill the rectangle over the day just painted.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
        }
        flow.y += rowHeight;
    }
}
