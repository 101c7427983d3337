// The tool's own help window: the help pages in a text browser with back, forward and links between
// pages, so that help works on a workstation without a desktop browser. A search box finds a text
// in the page and steps through its hits. "Open in browser" hands the page to the desktop's viewer
// for those who prefer it, and says so when there is none.
#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows a page; its fragment, when there is one, is the anchor scrolled to.
    void showPage(const QUrl &page);

    // What starts the desktop's browser on a page: true when one was started. The desktop's own
    // (QDesktopServices) unless another is set; an empty one puts the desktop's back. Returns the
    // one it replaces.
    using BrowserLauncher = std::function<bool(const QUrl &page)>;
    static BrowserLauncher setBrowserLauncher(BrowserLauncher launcher);

    QPushButton *btnHelpBack;
    QPushButton *btnHelpForward;
    QPushButton *btnOpenInBrowser;
    QTextBrowser *txtHelp;

private:
    enum class Direction { Next, Previous };
    void openInBrowser();
    void find(Direction direction);
    void showSearchStatus(const QString &text);

    QLabel *lblHelpSearch;
    QLineEdit *edtHelpSearch;
    QPushButton *btnFindNext;
    QPushButton *btnFindPrevious;
    QLabel *lblSearchStatus;
};
