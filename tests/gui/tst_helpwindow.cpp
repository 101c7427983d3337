/*
 * Checks the help window against two small linked pages written to a temporary folder. Before each
 * test function init() writes the pages and names the first as the help file; the tests then call
 * HelpViewer::showTopic(0) and look for the result among the application's top-level widgets. The
 * help file setting and an open window both outlast a test function, so init() and cleanup() are
 * what keep one test from starting in the state another left behind.
 */
#include "HelpViewer.h"
#include "HelpWindow.h"
#include "ModalAnswer.h"
#include "Screenshot.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

// Receives "Open in browser" instead of the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this method by name at run time, so it must stay a slot taking one
    // QUrl, and the string "open" passed to setUrlHandler() must match its name.
    void open(const QUrl &url) { opened.append(url); }
};

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    // QTest knows init() and cleanup() by these names and runs them around each test function.
    void init();
    void cleanup();

    void contentsOpenInTheToolsOwnWindow();
    void linksBetweenPagesWithBackAndForward();
    void openInBrowserHandsThePageToTheDesktop();
    void helpFromAModalWindowBelongsToIt();
    void missingHelpFileOpensNothing();

private:
    THelpWindow *openWindow() const;
    // The same path serves to write a page and to compare with the browser's source, so both sides
    // are spelt alike.
    QString pagePath(const char *name) const { return QDir(pages.path()).filePath(QLatin1String(name)); }

    // One folder for the whole run, deleted with the test object; init() overwrites the pages in
    // it.
    QTemporaryDir pages;
};

namespace {
// QVERIFY returns from this helper alone, so after a failed open the test is marked failed but
// init() still runs on. The QFile destructor closes the file, which puts the page on disk before
// the viewer is pointed at it.
void writePage(const QString &path, const QByteArray &html) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(html);
}
} // namespace

void TestHelpWindow::init() {
    QVERIFY(pages.isValid());
    writePage(pagePath("start.html"), "<html><head><title>Start page</title></head><body>"
                                      "<p><a href=\"second.html\">Second page</a></p></body></html>");
    writePage(pagePath("second.html"), "<html><head><title>Second page</title></head><body>"
                                       "<p>The second page's text.</p></body></html>");
    // Set anew each time because missingHelpFileOpensNothing() leaves the path on a file that does
    // not exist.
    HelpViewer::setHelpFile(pagePath("start.html"));
}

void TestHelpWindow::cleanup() {
    // topLevelWidgets() returns its list by value, so deleting a window does not upset the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<THelpWindow *>(w))
            delete w;
}

// Hidden help windows are passed over, so nullptr means that none is on the screen. The caller
// does not own the result.
THelpWindow *TestHelpWindow::openWindow() const {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<THelpWindow *>(w); help && help->isVisible())
            return help;
    return nullptr;
}

void TestHelpWindow::contentsOpenInTheToolsOwnWindow() {
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->txtHelp->source().toLocalFile(), pagePath("start.html"));
    QVERIFY(window->txtHelp->toPlainText().contains("Second page"));
    QCOMPARE(window->windowTitle(), "Help - Start page");
    QVERIFY(!window->btnHelpBack->isEnabled());
    QVERIFY(!window->btnHelpForward->isEnabled());

    // A second request reuses the window rather than piling up windows.
    QVERIFY(HelpViewer::showTopic(0));
    // Counts hidden help windows too, unlike openWindow(), so a second window that was made but
    // not shown also fails the test.
    int helpWindows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<THelpWindow *>(w) ? 1 : 0;
    QCOMPARE(helpWindows, 1);
}

void TestHelpWindow::linksBetweenPagesWithBackAndForward() {
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    QTextBrowser *browser = window->txtHelp;
    // A reader without a mouse reaches the link with Tab and follows it with Return.
    browser->setFocus();
    // The start page has a single link, so one Tab is enough to select it.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    QTRY_COMPARE(browser->source().toLocalFile(), pagePath("second.html"));
    QVERIFY(browser->toPlainText().contains("The second page's text."));
    QCOMPARE(window->windowTitle(), "Help - Second page");
    saveScreenshot(window, QStringLiteral("help-window"));
    QVERIFY(window->btnHelpBack->isEnabled());
    QVERIFY(!window->btnHelpForward->isEnabled());

    // Going back empties the back history and fills the forward one, so the two buttons swap
    // states.
    QTest::mouseClick(window->btnHelpBack, Qt::LeftButton);
    QCOMPARE(browser->source().toLocalFile(), pagePath("start.html"));
    QVERIFY(!window->btnHelpBack->isEnabled());
    QVERIFY(window->btnHelpForward->isEnabled());

    QTest::mouseClick(window->btnHelpForward, Qt::LeftButton);
    QCOMPARE(browser->source().toLocalFile(), pagePath("second.html"));
}

void TestHelpWindow::openInBrowserHandsThePageToTheDesktop() {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    // The handler is global while the recorder is local. Declared after the recorder, the guard
    // runs before it is destroyed, also when a QVERIFY returns early.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    // Showing the page must not itself go to the desktop; the click below is what sends it.
    QVERIFY(recorder.opened.isEmpty());
    QTest::mouseClick(window->btnOpenInBrowser, Qt::LeftButton);
    QCOMPARE(recorder.opened.size(), 1);
    QCOMPARE(recorder.opened.first().toLocalFile(), pagePath("start.html"));
}

void TestHelpWindow::helpFromAModalWindowBelongsToIt() {
    QDialog dialog;
    THelpWindow *fromDialog = nullptr;
    // exec() blocks until the dialog closes, so the answer is set up beforehand, and its reject()
    // is what lets exec() return.
    answerModal<QDialog>([&](QDialog *modal) {
        HelpViewer::showTopic(0);
        fromDialog = openWindow();
        modal->reject();
    });
    dialog.exec();
    // Checked out here because QVERIFY inside the lambda would leave just the lambda. The dialog
    // is still alive, so its child window is too.
    QVERIFY(fromDialog);
    // Parented to the modal window, the help window takes input while it is open.
    QCOMPARE(fromDialog->parentWidget(), &dialog);
}

void TestHelpWindow::missingHelpFileOpensNothing() {
    HelpViewer::setHelpFile(pagePath("absent.html"));
    QVERIFY(!HelpViewer::showTopic(0));
    QVERIFY(!openWindow());
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT classes
// are declared in this source file and not in a header.
QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
