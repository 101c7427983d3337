/*
 * Restores minimised windows, then raises the active window or, failing that, the first visible
 * one. ForegroundKeeper does this on construction and, after reactivating the window it
 * remembered, again on destruction.
 */
#include "ApplicationForward.h"

#include <QApplication>

void BringApplicationForward() {
    QWidget *front = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isMinimized())
            window->showNormal();
        if (window->isVisible() && !front)
            front = window;
    }
    if (QWidget *active = QApplication::activeWindow())
        front = active;
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

ForegroundKeeper::ForegroundKeeper() : previous(QApplication::activeWindow()) {
    BringApplicationForward();
}

ForegroundKeeper::~ForegroundKeeper() {
    // The pointer is null once that window was deleted.
    if (QWidget *window = previous; window && window->isVisible())
        window->activateWindow();
    BringApplicationForward();
}
