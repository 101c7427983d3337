// Drawing shared by the list controls and their item tip: check boxes and text at tab stops.
#pragma once

#include "QXCtrlsText.h"

#include <QList>
#include <QRect>

class QPainter;
class QWidget;

// Width of the check area in front of each item when check boxes are on.
constexpr int QXCheckAreaWidth = 15;

void DrawTabbedText(QPainter &painter, const QRect &rect, const QString &text,
                    const QList<int> &stopsInPixels, int averageCharWidth);
void DrawCheckBox(QPainter &painter, const QRect &area, TQXCheckedState state, bool flat, bool enabled,
                  const QWidget *widget);
