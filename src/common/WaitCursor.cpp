/*
 * Supplies the two callbacks through which THourglass shows and removes Qt's wait cursor.
 */
#include "WaitCursor.h"

#include "Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

void InstallWaitCursor() {
    THourglass::Install({[](bool onlyOverDefault) {
                             if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                                 return false;
                             // Qt stacks override cursors, so each one set needs its own restore;
                             // false tells the caller that none was set.
                             if (onlyOverDefault && QGuiApplication::overrideCursor())
                                 return false;
                             QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
                             return true;
                         },
                         [] { QGuiApplication::restoreOverrideCursor(); }});
}
