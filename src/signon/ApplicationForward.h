// Bringing the program to the front before a sign-on window, and giving the foreground back to
// the window that had it afterwards.
#pragma once

#include <QPointer>
#include <QWidget>

// Restores the program's minimised windows and makes the program the foreground one. A window that
// is hidden stays hidden: during start-up the main window is still being built.
void BringApplicationForward();

// Around a modal window: the program is brought forward before it shows; afterwards the window
// that was active before gets the foreground back.
class ForegroundKeeper {
public:
    ForegroundKeeper();
    ~ForegroundKeeper();
    ForegroundKeeper(const ForegroundKeeper &) = delete;
    ForegroundKeeper &operator=(const ForegroundKeeper &) = delete;

private:
    QPointer<QWidget> previous;
};
