// The program's start: the splash, the application's title and help file, the windows in their
// order of creation, and the message loop.
#pragma once

#include <QStringList>

// The help pages that "Contents" opens, in the program's folder.
extern const char *const HelpFileName;

// Runs the program with its command line (the program name left out); the exit code.
int RunAnticoag(const QStringList &arguments);
