/*
 * Paints the two things that list rows and the item tip have in common: text split at tab
 * characters and a check box in one of three states. Both functions work from their arguments
 * alone and keep nothing between calls, so a row and the tip over it come out alike when given the
 * same stops and character width.
 */
#include "QXCtrlsDrawing.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

void DrawTabbedText(QPainter &painter, const QRect &rect, const QString &text,
                    const QList<int> &stopsInPixels, int averageCharWidth) {
    const QStringList segments = text.split(u'\t');
    const QFontMetrics metrics = painter.fontMetrics();
    QList<int> widths;
    for (const QString &segment : segments)
        widths.append(metrics.horizontalAdvance(segment));
    // Tabs beyond the given stops fall back on a spacing of eight average characters, so 48 pixels
    // at an average width of 6.
    const QList<int> positions = TabbedSegmentPositions(widths, stopsInPixels, 8 * averageCharWidth);
    for (int i = 0; i < segments.size(); ++i) {
        // The extra pixel keeps rounding in the measured width from cutting off the last glyph.
        const QRect segmentRect(rect.left() + positions[i], rect.top(), widths[i] + 1, rect.height());
        painter.drawText(segmentRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, segments[i]);
    }
}

void DrawCheckBox(QPainter &painter, const QRect &area, TQXCheckedState state, bool flat, bool enabled,
                  const QWidget *widget) {
    // The box is at most 13 pixels and leaves a margin: a 15 by 17 area gives min(13, 13, 15) =
    // 13, placed 1 pixel from the left and 2 from the top.
    const int side = std::min({13, area.width() - 2, area.height() - 2});
    const QRect box(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2, side,
                    side);
    if (!flat) {
        QStyleOptionButton option;
        option.rect = box;
        option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        option.state |= state == TQXCheckedState::Checked  ? QStyle::State_On
                        : state == TQXCheckedState::Grayed ? QStyle::State_NoChange
                                                           : QStyle::State_Off;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    const QColor ink =
        enabled ? palette.color(QPalette::Text) : palette.color(QPalette::Disabled, QPalette::Text);
    painter.setPen(ink);
    painter.setBrush(state == TQXCheckedState::Grayed ? palette.color(QPalette::Button)
                                                      : palette.color(QPalette::Base));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence one less
    // each way.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (state != TQXCheckedState::Unchecked) {
        QColor mark = state == TQXCheckedState::Grayed ? palette.color(QPalette::Dark) : ink;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(mark, 2));
        const QRectF inner = QRectF(box).adjusted(3, 3, -3, -3);
        const QPointF points[] = {{inner.left(), inner.center().y()},
                                  {inner.left() + inner.width() * 0.4, inner.bottom()},
                                  {inner.right(), inner.top()}};
        painter.drawPolyline(points, 3);
    }
    painter.restore();
}
