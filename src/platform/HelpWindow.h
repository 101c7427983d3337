// The tool's own help window: the help pages in a text browser with back, forward and links between
// pages, so that help works on a workstation without a desktop browser. "Open in browser" hands the
// page to the desktop's viewer for those who prefer it.
#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows a page; its fragment, when there is one, is the anchor scrolled to.
    void showPage(const QUrl &page);

    QPushButton *btnHelpBack;
    QPushButton *btnHelpForward;
    QPushButton *btnOpenInBrowser;
    QTextBrowser *txtHelp;

private:
    void openInBrowser();
};
