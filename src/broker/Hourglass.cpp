/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction only if this object
 * pushed one, which keeps nested hourglasses balanced.
 */
#include "Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

THourglass::THourglass(bool onlyOverDefault) {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (onlyOverDefault && QGuiApplication::overrideCursor())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    FShown = true;
}

THourglass::~THourglass() {
    if (FShown)
        QGuiApplication::restoreOverrideCursor();
}
