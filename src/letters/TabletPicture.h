// Pictures of a day's tablets for the weekly schedule of a letter and the dosing calendar, so that
// a patient who reads poorly sees what to take: a circle for each whole tablet and the matching
// part of one for a half or a quarter.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;

// The count a letter's tablet text shows: "1½" 1.5, "¾" 0.75, "2" 2, "1.50" 1.5; nothing for a
// text that is no count.
std::optional<double> TabletCountOfText(const QString &text);

// Tablets of `diameter` pixels side by side; a null image for no tablets or more than a picture
// can show clearly.
QImage TabletPicture(double count, int diameter);

// Whether a count is drawn at all: more tablets than a glance counts are left to the number.
bool IsTabletCountDrawn(double count);
// The width `count` tablets of `diameter` take side by side.
double TabletsWidth(double count, double diameter);
// Paints the tablets from `topLeft` onto any device, the printer's pages included, with a dark
// outline that a black-and-white printer keeps; without a colour only the outline is drawn.
void PaintTablets(QPainter &painter, QPointF topLeft, double count, double diameter,
                  std::optional<QColor> colour);
