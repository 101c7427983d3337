// Saves a picture of a window for a person to look at (not compared by any test): under the
// test program's folder, screenshots/NAME.png. Returns the file's path, or "" when it failed.
#pragma once

#include <QString>

class QWidget;

QString saveScreenshot(QWidget *window, const QString &name);
