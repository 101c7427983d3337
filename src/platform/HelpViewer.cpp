#include "HelpViewer.h"

#include "HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {
// Process-wide, as the application's help file is: the one the Help menu and F1 open.
QString &currentHelpFile() {
    static QString file;
    return file;
}

bool isHelpPage(const QFileInfo &file) {
    const QString suffix = file.suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// One help window at a time. While a modal window is open the help window belongs to it, or the
// modal window would block it; it closes with that window.
THelpWindow *helpWindow() {
    static QPointer<THelpWindow> window;
    QWidget *modal = QApplication::activeModalWidget();
    THelpWindow *current = window.data();
    if (!current || current->parentWidget() != modal) {
        current = new THelpWindow(modal);
        window = current;
    }
    return current;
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
    const QFileInfo info(file);
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // Viewers of help pages take the topic as the page's anchor.
    if (topic > 0)
        url.setFragment(QString::number(topic));
    if (!isHelpPage(info))
        return QDesktopServices::openUrl(url);
    THelpWindow *window = helpWindow();
    window->showPage(url);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
