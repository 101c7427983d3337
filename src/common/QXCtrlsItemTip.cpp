/*
 * Shows the whole text of a list row in one borderless window shared by the process. Each list
 * holds a User, and the count of users decides when the window is created and deleted. ShowOver
 * stores the text, colours and stops of the latest caller and places the window, and paintEvent
 * draws from those stored values. The count has no lock, so users belong on the GUI thread, like
 * other widgets.
 */
#include "QXCtrlsItemTip.h"

#include "QXCtrlsDrawing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
TQXItemTip *sharedTip = nullptr;
int tipUsers = 0;

bool onlyUnderscores(const QString &text) {
    // all_of is true for an empty range, so the empty text is ruled out first.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'_'; });
}
} // namespace

TQXItemTip::User::User() {
    if (tipUsers++ == 0)
        sharedTip = new TQXItemTip;
}

TQXItemTip::User::~User() {
    if (--tipUsers == 0) {
        delete sharedTip;
        sharedTip = nullptr;
    }
}

TQXItemTip *TQXItemTip::User::tip() const {
    return sharedTip;
}

TQXItemTip::TQXItemTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("QXItemTip"));
}

void TQXItemTip::ShowOver(QWidget *owner, const QRect &itemRect, int minWidth, const QString &text,
                          bool selected, const QColor &color, const QList<int> &stopsInPixels,
                          int averageCharWidth) {
    FOwner = owner;
    FText = onlyUnderscores(text) ? QString() : text;
    FSelected = selected;
    FColor = color;
    FStops = stopsInPixels;
    FAverageCharWidth = averageCharWidth;
    setFont(owner->font());
    QString measured = FText;
    // Tabs have no useful width when measured, so eight spaces stand in for each one.
    measured.replace(u'\t', QStringLiteral("        "));
    const int width = std::max(minWidth, fontMetrics().horizontalAdvance(measured) + 8);
    QRect geometry(owner->mapToGlobal(itemRect.topLeft()), QSize(width, itemRect.height()));
    if (const QScreen *screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // The left edge is corrected after the right, so a tip wider than the screen still shows
        // the start of its text.
        geometry.moveRight(std::min(geometry.right(), area.right()));
        geometry.moveLeft(std::max(geometry.left(), area.left()));
        geometry.moveBottom(std::min(geometry.bottom(), area.bottom()));
    }
    setGeometry(geometry);
    show();
    // A tip that is already visible at the same place gets no repaint from show(), yet its text
    // may be new.
    update();
}

void TQXItemTip::HideFor(const QWidget *owner) {
    // The window may by now belong to another list, which must keep it; a null owner hides it in
    // any case.
    if (FOwner == owner || !owner)
        hide();
}

void TQXItemTip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette &palette = this->palette();
    painter.fillRect(rect(), FSelected ? palette.color(QPalette::Highlight) : FColor);
    painter.setPen(palette.color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(FSelected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    DrawTabbedText(painter, rect().adjusted(2, 0, -2, 0), FText, FStops, FAverageCharWidth);
}
