/*
 * Checks the help window: opening it, following links, handing a page to the browser, searching,
 * and the help file that ships with the program. Most of the window tests run on small pages that
 * init() writes into a temporary directory, so they do not depend on the real help text.
 * HelpViewer opens the window, openWindow() then finds it among the top-level widgets, and
 * cleanup() deletes it and resets the hooks. The last two tests need no window: they load the
 * shipped file into a QTextDocument and compare its headings, anchors and links.
 */
#include "Controls.h"
#include "ErrorDisplay.h"
#include "HelpViewer.h"
#include "HelpWindow.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "ScreenReader.h"
#include "Screenshot.h"
#include "SessionOpening.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

// Receives "Open in browser" instead of the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by name through QDesktopServices::setUrlHandler(), so it has to remain a slot called
    // "open" that takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void contentsOpenInTheToolsOwnWindow();
    void linksBetweenPagesWithBackAndForward();
    void openInBrowserHandsThePageToTheDesktop();
    void helpFromAModalWindowBelongsToIt();
    void missingHelpFileOpensNothing();
    void openInBrowserWithoutABrowserSaysSo_data();
    void openInBrowserWithoutABrowserSaysSo();
    void searchStepsThroughTheHits_data();
    void searchStepsThroughTheHits();
    void searchWithoutAHitSaysSo_data();
    void searchWithoutAHitSaysSo();
    void everyMnemonicOnce();
    void shippedHelpHasEveryTask_data();
    void shippedHelpHasEveryTask();
    void shippedHelpLinksLeadSomewhere();

private:
    THelpWindow *openWindow() const;
    QString pagePath(const char *name) const { return QDir(pages.path()).filePath(QLatin1String(name)); }

    // One directory for the whole run, removed with the test object. init() writes the two basic
    // pages anew for each test, and the search tests add their own.
    QTemporaryDir pages;
};

namespace {
void writePage(const QString &path, const QByteArray &html) {
    QFile file(path);
    // A failure here ends only this helper, but it is still recorded against the running test. The
    // file is closed when the function returns, so the page is complete on disk before it is
    // loaded.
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
    // Set again for each test, because some tests point the viewer at another file or at one that
    // does not exist.
    HelpViewer::setHelpFile(pagePath("start.html"));
}

void TestHelpWindow::cleanup() {
    // The hooks are static and outlast a test, while the functions set in the tests refer to local
    // variables of those tests. They have to be emptied before anything calls them again.
    THelpWindow::setBrowserLauncher({});
    ErrorDisplay::install({});
    ScreenReader::setListener({});
    // A window left open would be found by openWindow() in the next test. topLevelWidgets()
    // returns its own list, so deleting windows does not disturb the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<THelpWindow *>(w))
            delete w;
}

THelpWindow *TestHelpWindow::openWindow() const {
    // Hidden help windows are passed over, so a null result means that none is on the screen, not
    // that none exists.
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
    // The title comes from the page's own title element, so it also shows which page was loaded.
    QCOMPARE(window->windowTitle(), "Help - Start page");
    QVERIFY(!window->btnHelpBack->isEnabled());
    QVERIFY(!window->btnHelpForward->isEnabled());

    // A second request reuses the window rather than piling up windows.
    QVERIFY(HelpViewer::showTopic(0));
    int helpWindows = 0;
    // Hidden windows are counted here as well, unlike in openWindow(), so a second window that was
    // only hidden would be noticed.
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
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    // Waits with the event loop running, as the link need not have been followed by the time the
    // key press returns.
    QTRY_COMPARE(browser->source().toLocalFile(), pagePath("second.html"));
    QVERIFY(browser->toPlainText().contains("The second page's text."));
    QCOMPARE(window->windowTitle(), "Help - Second page");
    saveScreenshot(window, QStringLiteral("help-window"));
    QVERIFY(window->btnHelpBack->isEnabled());
    QVERIFY(!window->btnHelpForward->isEnabled());

    QTest::mouseClick(window->btnHelpBack, Qt::LeftButton);
    QCOMPARE(browser->source().toLocalFile(), pagePath("start.html"));
    // start.html is the first page of the history, so there is nothing further back, while the
    // page just left can now be reached with Forward.
    QVERIFY(!window->btnHelpBack->isEnabled());
    QVERIFY(window->btnHelpForward->isEnabled());

    QTest::mouseClick(window->btnHelpForward, Qt::LeftButton);
    QCOMPARE(browser->source().toLocalFile(), pagePath("second.html"));
}

void TestHelpWindow::openInBrowserHandsThePageToTheDesktop() {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    // The handler is registered for the whole process. The guard is declared after recorder and so
    // runs before recorder is destroyed, also when a check ends the test early.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    // Showing the help must not start the browser by itself; only the button may.
    QVERIFY(recorder.opened.isEmpty());
    QTest::mouseClick(window->btnOpenInBrowser, Qt::LeftButton);
    QCOMPARE(recorder.opened.size(), 1);
    QCOMPARE(recorder.opened.first().toLocalFile(), pagePath("start.html"));
}

void TestHelpWindow::helpFromAModalWindowBelongsToIt() {
    QDialog dialog;
    THelpWindow *fromDialog = nullptr;
    // Set up before exec(), which blocks until the lambda has rejected the dialog.
    answerModal<QDialog>([&](QDialog *modal) {
        HelpViewer::showTopic(0);
        fromDialog = openWindow();
        modal->reject();
    });
    dialog.exec();
    QVERIFY(fromDialog);
    // Parented to the modal window, the help window takes input while it is open.
    QCOMPARE(fromDialog->parentWidget(), &dialog);
}

void TestHelpWindow::missingHelpFileOpensNothing() {
    HelpViewer::setHelpFile(pagePath("absent.html"));
    QVERIFY(!HelpViewer::showTopic(0));
    // Besides returning false, the call must not leave an empty window on the screen.
    QVERIFY(!openWindow());
}

void TestHelpWindow::openInBrowserWithoutABrowserSaysSo_data() {
    QTest::addColumn<bool>("started");
    QTest::newRow("a browser starts: nothing to say") << true;
    QTest::newRow("no browser starts: the user is told") << false;
}

void TestHelpWindow::openInBrowserWithoutABrowserSaysSo() {
    QFETCH(bool, started);
    QList<QUrl> asked;
    // Takes the place of the real launcher, notes the page, and reports success or failure as the
    // data row says.
    THelpWindow::setBrowserLauncher([&](const QUrl &page) {
        asked << page;
        return started;
    });
    // The tool's own message box, as the program installs it when it opens its session.
    ErrorDisplay::install({});
    InstallCallLayerWindows();
    MessageBoxResponder boxes;
    // An answer is queued only where a box is expected; with a browser started it would be left
    // over and fail the check on allAnswersUsed().
    if (!started)
        boxes.answer(MessageButton::Ok);
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    REQUIRE_CONTROL(openButton, QPushButton, *window, "btnOpenInBrowser");
    QTest::mouseClick(openButton, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().toLocalFile(), pagePath("start.html"));
    QVERIFY(boxes.allAnswersUsed());
    if (started) {
        QVERIFY(boxes.boxes().isEmpty());
        return;
    }
    QCOMPARE(boxes.boxes().size(), 1);
    const MessageBoxResponder::Box box = boxes.boxes().first();
    QVERIFY2(box.text.startsWith("No browser could be started"), qPrintable(box.text));
    // The message has to name the file in the platform's own notation, so that the user can open
    // it by hand.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(pagePath("start.html"))), qPrintable(box.text));
    // The mask keeps the flag bits outside 0xF0 out of the comparison.
    QCOMPARE(box.flags & 0xF0, MessageFlags::IconError);
    // The help is still there to read.
    QVERIFY(window->isVisible());
}

namespace {
// The page of the search tests: "warfarin" three times, once in capitals, once inside a link.
const QByteArray SearchPage = "<html><head><title>Dosing</title></head><body>"
                              "<h1>Dosing</h1><p>Warfarin tablets come in strengths.</p>"
                              "<p>Missed a dose? Take the <a href=\"#next\">next warfarin dose</a>.</p>"
                              "<p id=\"next\">Never double a WARFARIN dose.</p></body></html>";

// Any of these is null when the window has no control of that name, so a test checks the ones it
// uses first.
struct SearchControls {
    QLineEdit *box = nullptr;
    QPushButton *next = nullptr;
    QPushButton *previous = nullptr;
    QLabel *status = nullptr;
};

SearchControls searchControls(const THelpWindow *window) {
    return {window->findChild<QLineEdit *>("edtHelpSearch"), window->findChild<QPushButton *>("btnFindNext"),
            window->findChild<QPushButton *>("btnFindPrevious"),
            window->findChild<QLabel *>("lblSearchStatus")};
}

// Which hit the browser shows selected, counted from 1; 0 when none is.
int selectedHit(QTextBrowser *browser, const QString &word) {
    // The browser's selection is what the reader sees as the hit, so the test reads it instead of
    // asking the window for a number.
    const QTextCursor selected = browser->textCursor();
    if (!selected.hasSelection())
        return 0;
    int index = 0;
    // Each search goes on from the previous hit. Without a flag for case, find() also matches
    // "Warfarin" and "WARFARIN", so the count covers all three hits of the search page.
    for (QTextCursor hit = browser->document()->find(word, 0); !hit.isNull();
         hit = browser->document()->find(word, hit)) {
        ++index;
        // Both ends have to agree, so a selection that merely starts at a hit and runs on is not
        // taken for it.
        if (hit.selectionStart() == selected.selectionStart() &&
            hit.selectionEnd() == selected.selectionEnd())
            return index;
    }
    // Something is selected, but it is not a hit of this word. This is kept apart from 0, which
    // means that nothing is selected.
    return -1;
}
} // namespace

void TestHelpWindow::searchStepsThroughTheHits_data() {
    // Presses after typing the word: "E" Enter in the box, "n" Find next, "p" Find previous.
    QTest::addColumn<QString>("presses");
    QTest::addColumn<int>("hit");
    QTest::newRow("Enter finds the first, whatever its case") << "E" << 1;
    QTest::newRow("Find next moves to the next hit") << "E n" << 2;
    // The first press already finds hit 1, as Enter would, and the second moves on to hit 2.
    QTest::newRow("Find next from the box's start") << "n n" << 2;
    // The hits run 1, 2, 3 and back to 1.
    QTest::newRow("past the last hit it goes round to the first") << "E n n n" << 1;
    QTest::newRow("Find previous goes back") << "E n p" << 1;
    // From hit 1 backwards there is none before it, so the search goes on at the end with hit 3.
    QTest::newRow("before the first hit it goes round to the last") << "E p" << 3;
}

void TestHelpWindow::searchStepsThroughTheHits() {
    QFETCH(QString, presses);
    QFETCH(int, hit);
    writePage(pagePath("search.html"), SearchPage);
    HelpViewer::setHelpFile(pagePath("search.html"));
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    const SearchControls search = searchControls(window);
    QVERIFY(search.box && search.next && search.previous && search.status);
    // The status line stays out of sight until there is a result to report.
    QVERIFY(search.status->isHidden());
    search.box->setFocus();
    QTest::keyClicks(search.box, "warfarin");
    for (const QString &press : presses.split(u' ')) {
        if (press == "E")
            QTest::keyClick(search.box, Qt::Key_Return);
        else
            QTest::mouseClick(press == "n" ? search.next : search.previous, Qt::LeftButton);
    }
    QCOMPARE(selectedHit(window->txtHelp, "warfarin"), hit);
    // Lower case on both sides, since the page spells its hits "Warfarin", "warfarin" and
    // "WARFARIN".
    QCOMPARE(window->txtHelp->textCursor().selectedText().toLower(), "warfarin");
    const QString status = QStringLiteral("Found %1 of 3").arg(hit);
    QVERIFY(!search.status->isHidden());
    QCOMPARE(search.status->text(), status);
    // The same words as the accessible name, so that a screen reader gets the result too.
    QCOMPARE(search.status->accessibleName(), status);
    saveScreenshot(window, QStringLiteral("help-window-search"));
}

void TestHelpWindow::searchWithoutAHitSaysSo_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::newRow("a word not in the help") << "heparin"
                                            << "\"heparin\" is not in the help.";
    // Three blanks count as nothing typed; they are not searched for, although the page is full of
    // blanks.
    QTest::newRow("nothing typed") << "   "
                                   << "Type a word to find.";
}

void TestHelpWindow::searchWithoutAHitSaysSo() {
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QStringList spoken;
    // Collects what would be spoken. The test looks only at the last text, because the earlier
    // search may have been announced as well.
    ScreenReader::setListener([&](const QString &text) { spoken << text; });
    writePage(pagePath("search.html"), SearchPage);
    HelpViewer::setHelpFile(pagePath("search.html"));
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    const SearchControls search = searchControls(window);
    QVERIFY(search.box && search.status);
    // The hit of an earlier word is not left shown as if it were one of this word.
    search.box->setFocus();
    QTest::keyClicks(search.box, "dose");
    QTest::keyClick(search.box, Qt::Key_Return);
    search.box->clear();
    QTest::keyClicks(search.box, typed);
    QTest::keyClick(search.box, Qt::Key_Return);
    QCOMPARE(search.status->text(), status);
    QCOMPARE(search.status->accessibleName(), status);
    QVERIFY(!search.status->isHidden());
    QVERIFY(!spoken.isEmpty());
    QCOMPARE(spoken.last(), status);
    // "dose" was found and selected before; had that selection stayed, the reader would take it
    // for a hit of the new word.
    QVERIFY(!window->txtHelp->textCursor().hasSelection());
    // A new page starts without the old search's result.
    window->showPage(QUrl::fromLocalFile(pagePath("second.html")));
    QVERIFY(search.status->isHidden());
}

void TestHelpWindow::everyMnemonicOnce() {
    QVERIFY(HelpViewer::showTopic(0));
    THelpWindow *window = openWindow();
    QVERIFY(window);
    QHash<QChar, QString> taken;
    QStringList captions;
    for (const QPushButton *button : window->findChildren<QPushButton *>())
        captions << button->text();
    // Only a label with a buddy counts, since its mnemonic moves the focus to another control;
    // other labels need no key.
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy())
            captions << label->text();
    for (const QString &caption : captions) {
        const qsizetype amp = caption.indexOf(u'&');
        // There has to be a character after the ampersand as well, which also keeps the read on
        // the next line inside the caption.
        QVERIFY2(amp >= 0 && amp + 1 < caption.size(), qPrintable("no mnemonic: " + caption));
        // Alt shortcuts do not depend on case, so "&Find" and "to &find" would claim the same key.
        const QChar key = caption.at(amp + 1).toLower();
        QVERIFY2(!taken.contains(key),
                 qPrintable(
                     QStringLiteral("Alt+%1 is both \"%2\" and \"%3\"").arg(key, taken.value(key), caption)));
        taken.insert(key, caption);
    }
}

namespace {
// The headings of a help page, by text, each with the anchors it carries.
QHash<QString, QStringList> headingsOf(const QTextDocument &page) {
    QHash<QString, QStringList> headings;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        // Level 0 is ordinary text, not a heading.
        if (block.blockFormat().headingLevel() == 0)
            continue;
        QStringList anchors;
        // The anchor names sit on the formats of the text fragments, so they are gathered from
        // every fragment of the heading.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            anchors << it.fragment().charFormat().anchorNames();
        // Line breaks and repeated blanks in the HTML source are evened out, so that a heading can
        // be looked up by its plain words. Where two headings have the same words, the later one
        // replaces the earlier.
        headings.insert(block.text().simplified(), anchors);
    }
    return headings;
}

// Every link of the page that stays on it: its words and the anchor it leads to (the first link
// of the words, the contents' own, where the same words link twice).
QHash<QString, QString> innerLinksOf(const QTextDocument &page) {
    QHash<QString, QString> links;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        QString href;
        QString words;
        // Closes the run of fragments collected so far and starts afresh. Ordinary text is
        // collected in the same way, but with an empty href, so it is dropped here together with
        // links to other pages. "#next" is stored as "next", the form in which anchor names are
        // kept.
        const auto finish = [&] {
            if (href.startsWith(u'#') && !links.contains(words.simplified()))
                links.insert(words.simplified(), href.mid(1));
            href.clear();
            words.clear();
        };
        // A link's words may come in several fragments (a bold word inside it).
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString fragmentHref = format.isAnchor() ? format.anchorHref() : QString();
            // A changed target is where one link or stretch of text ends and the next begins.
            // Fragments with the same target are joined, so a link with a bold word in it keeps
            // all its words.
            if (fragmentHref != href)
                finish();
            href = fragmentHref;
            words += it.fragment().text();
        }
        // A link that runs to the end of its block has no following fragment to close it.
        finish();
    }
    return links;
}

QString shippedHelpText() {
    QFile file(QFINDTESTDATA("../../docs/help/Anticoag_help_file.html"));
    // A file that cannot be opened gives an empty text. The tests then fail on their own checks:
    // no heading is found, or the text is empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

void TestHelpWindow::shippedHelpHasEveryTask_data() {
    QTest::addColumn<QString>("heading");
    // Each heading is also the name of its data row, so a failure names the task concerned. The
    // words have to be the same as in the help file, both in the heading and in the contents link.
    for (const char *heading : {"Choosing the server",
                                "Signing on with access and verify codes",
                                "Changing the verify code",
                                "Signing on with a token",
                                "Signing on through an SSH tunnel",
                                "Entering a visit",
                                "Entering the INR",
                                "Entering an outside lab INR",
                                "Changing the daily dosing",
                                "Dose advice from the clinic's protocol",
                                "Completing the visit",
                                "Signing and cosigning the progress note",
                                "Letters: completed visit and missed appointment",
                                "Printing, preview and PDF",
                                "The patient's dosing calendar",
                                "Editing a flowsheet entry",
                                "Deleting a flowsheet entry",
                                "Discharging a patient",
                                "Re-admitting a patient",
                                "Reminders",
                                "Consults",
                                "Local lab orders",
                                "Clinic workload (Utilities)",
                                "Complications",
                                "Diagnosis lookup",
                                "The inactivity timeout",
                                "A lost connection"})
        QTest::newRow(heading) << QString::fromLatin1(heading);
}

void TestHelpWindow::shippedHelpHasEveryTask() {
    QFETCH(QString, heading);
    QTextDocument page;
    page.setHtml(shippedHelpText());
    const QHash<QString, QStringList> headings = headingsOf(page);
    QVERIFY2(headings.contains(heading), qPrintable("no heading \"" + heading + "\" in the help"));
    // The contents leads to it: a link of the same words to an anchor the heading carries.
    const QString target = innerLinksOf(page).value(heading);
    QVERIFY2(!target.isEmpty(), qPrintable("the contents has no link \"" + heading + "\""));
    QVERIFY2(headings.value(heading).contains(target),
             qPrintable("the link \"" + heading + "\" leads to #" + target + ", not to its heading"));
}

void TestHelpWindow::shippedHelpLinksLeadSomewhere() {
    const QString html = shippedHelpText();
    QVERIFY(!html.isEmpty());
    QTextDocument page;
    page.setHtml(html);
    QSet<QString> anchors;
    // Anchors are collected from the whole page and not only from headings, as a link may lead to
    // any paragraph.
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString &name : it.fragment().charFormat().anchorNames())
                anchors.insert(name);
    const QHash<QString, QString> links = innerLinksOf(page);
    // Without a single link the loop below would have nothing to check and the test would pass.
    QVERIFY(!links.isEmpty());
    for (auto link = links.cbegin(); link != links.cend(); ++link)
        QVERIFY2(anchors.contains(link.value()),
                 qPrintable("\"" + link.key() + "\" leads to #" + link.value() + ", which is nowhere"));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
