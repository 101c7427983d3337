// Fitting windows to the application font and wrapping text to a pixel width.
#pragma once

#include <QFlags>
#include <QFont>
#include <QStringList>

class QFontMetrics;
class QWidget;

// The main window's font; before there is a main window, "MS Sans Serif" at size 8.
QFont ApplicationFont();

// Which sides of its parent a control keeps its distance to when a window is scaled. Controls
// placed by a layout need none; the default is left and top.
enum class Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)
void SetAnchors(QWidget *control, Anchors anchors);
Anchors AnchorsOf(const QWidget *control);

// Lengths measured in one font, scaled to another: across by the average character width,
// down by the font height.
class FontScale {
public:
    FontScale(const QFont &from, const QFont &to);
    int horizontal(int x) const;
    int vertical(int y) const;

private:
    double across = 1;
    double down = 1;
};

// Scales a window laid out for its own font to the application font: its size (kept on the
// screen's work area), its children's places and sizes by their anchors, column widths and grid
// rows, and every font of the window's size.
void ScaleFormToMainFont(QWidget *window);

// The same for a window whose children keep their places: only its size and fonts change.
void ScaleAnchoredFormToMainFont(QWidget *window);

// Splits a text into words (at blanks, after closing punctuation, before opening brackets and
// quotes) and fills lines no wider than the width; a word wider than that gets a line of its own.
QStringList WrapTextToWidth(const QString &text, int width, const QFontMetrics &metrics);
