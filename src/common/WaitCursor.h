// The hourglass of a program with windows: Qt's override cursor, installed into the broker's
// THourglass, which knows no screen.
#pragma once

// Does nothing to a program without a GUI application: it has no cursor to show.
void InstallWaitCursor();
