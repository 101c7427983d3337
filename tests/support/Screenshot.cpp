/*
 * Creates the folder when needed and renders the window itself, so whatever covers it on screen
 * does not appear in the picture.
 */
#include "Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

QString saveScreenshot(QWidget *window, const QString &name) {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    return window->grab().save(path) ? path : QString();
}
