#include "HelpViewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
// Process-wide, as the application's help file is: the one the Help menu and F1 open.
QString &currentHelpFile() {
    static QString file;
    return file;
}
} // namespace

QString HelpViewer::helpFile() {
    return currentHelpFile();
}

void HelpViewer::setHelpFile(const QString &fileName) {
    currentHelpFile() = fileName;
}

bool HelpViewer::showTopic(int topic) {
    const QString file = helpFile();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // Viewers of help pages take the topic as the page's anchor.
    if (topic > 0)
        url.setFragment(QString::number(topic));
    return QDesktopServices::openUrl(url);
}
