// Pictures of a day's tablets for the weekly schedule of a letter, so that a patient who reads
// poorly sees what to take: a circle for each whole tablet and the matching part of one for a
// half or a quarter.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The count a letter's tablet text shows: "1½" 1.5, "¾" 0.75, "2" 2, "1.50" 1.5; nothing for a
// text that is no count.
std::optional<double> TabletCountOfText(const QString &text);

// Tablets of `diameter` pixels side by side; a null image for no tablets or more than a picture
// can show clearly.
QImage TabletPicture(double count, int diameter);
