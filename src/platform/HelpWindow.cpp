/*
 * Builds a window around a text browser that shows help pages, walks back and forth through them
 * and searches them. A page arrives through showPage or a followed link, and each change of source
 * renews the title and hides the last search result. The browser's text cursor is the state the
 * searches share: a hit is selected there, and the next search sets out from it. The outcome goes
 * to a label and to the screen reader. A launcher common to all these windows hands the page to an
 * outside browser.
 */
#include "HelpWindow.h"

#include "ErrorDisplay.h"
#include "ScreenReader.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

namespace {
// Being static inside a function, the launcher is constructed at the first request, whatever the
// order in which the program's other statics are set up.
THelpWindow::BrowserLauncher &installedLauncher() {
    static THelpWindow::BrowserLauncher launcher;
    return launcher;
}

bool launchBrowser(const QUrl &page) {
    // An empty function counts as false here, which leaves the page to the desktop's own service.
    if (const THelpWindow::BrowserLauncher &launcher = installedLauncher())
        return launcher(page);
    return QDesktopServices::openUrl(page);
}
} // namespace

THelpWindow::BrowserLauncher THelpWindow::setBrowserLauncher(BrowserLauncher launcher) {
    // The old launcher is handed back, so that a caller can install its own for a while and then
    // restore what was there.
    return std::exchange(installedLauncher(), std::move(launcher));
}

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("THelpWindow"));
    // Closing the window frees it. A pointer kept elsewhere has to notice that, as the QPointer in
    // the help viewer does.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 640);

    auto button = [this](const QString &caption, const char *name, const QString &accessible) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(accessible);
        return b;
    };
    btnHelpBack = button(tr("&Back"), "btnHelpBack", tr("Back to the previous help page"));
    btnHelpForward = button(tr("&Forward"), "btnHelpForward", tr("Forward to the next help page"));
    btnOpenInBrowser =
        button(tr("&Open in browser"), "btnOpenInBrowser", tr("Open this help page in the browser"));
    // There is no history yet; the browser's signals connected below enable the two buttons once
    // there is.
    btnHelpBack->setEnabled(false);
    btnHelpForward->setEnabled(false);

    lblHelpSearch = new QLabel(tr("&Search:"), this);
    lblHelpSearch->setObjectName(QStringLiteral("lblHelpSearch"));
    edtHelpSearch = new QLineEdit(this);
    edtHelpSearch->setObjectName(QStringLiteral("edtHelpSearch"));
    edtHelpSearch->setAccessibleName(tr("Search the help for"));
    edtHelpSearch->setAccessibleDescription(tr("Type a word and press Enter to find it in the help"));
    // The label's shortcut, Alt+S, moves the focus to its buddy, the search box.
    lblHelpSearch->setBuddy(edtHelpSearch);
    btnFindNext = button(tr("Find &next"), "btnFindNext", tr("Find the next place the word is in the help"));
    btnFindPrevious = button(tr("Find &previous"), "btnFindPrevious",
                             tr("Find the previous place the word is in the help"));
    // Enter in the search box finds; it must not also press a button.
    btnFindNext->setAutoDefault(false);
    btnFindPrevious->setAutoDefault(false);
    lblSearchStatus = new QLabel(this);
    lblSearchStatus->setObjectName(QStringLiteral("lblSearchStatus"));
    lblSearchStatus->hide();

    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setAccessibleName(tr("Help page"));
    // Links to the web leave the tool; links between help pages stay in this window.
    txtHelp->setOpenExternalLinks(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelpBack);
    buttons->addWidget(btnHelpForward);
    buttons->addStretch();
    buttons->addWidget(btnOpenInBrowser);
    auto *search = new QHBoxLayout;
    search->addWidget(lblHelpSearch);
    search->addWidget(edtHelpSearch, 1);
    search->addWidget(btnFindNext);
    search->addWidget(btnFindPrevious);
    search->addWidget(lblSearchStatus);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(search);
    layout->addWidget(txtHelp);

    connect(btnHelpBack, &QPushButton::clicked, txtHelp, &QTextBrowser::backward);
    connect(btnHelpForward, &QPushButton::clicked, txtHelp, &QTextBrowser::forward);
    connect(txtHelp, &QTextBrowser::backwardAvailable, btnHelpBack, &QPushButton::setEnabled);
    connect(txtHelp, &QTextBrowser::forwardAvailable, btnHelpForward, &QPushButton::setEnabled);
    connect(btnOpenInBrowser, &QPushButton::clicked, this, &THelpWindow::openInBrowser);
    // The title comes from the document just loaded. A count such as "Found 2 of 3" belongs to the
    // page before it, so it is hidden.
    connect(txtHelp, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(tr("Help - %1").arg(txtHelp->documentTitle()));
        lblSearchStatus->hide();
    });
    connect(edtHelpSearch, &QLineEdit::returnPressed, this, [this] { find(Direction::Next); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { find(Direction::Next); });
    connect(btnFindPrevious, &QPushButton::clicked, this, [this] { find(Direction::Previous); });
    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    // Selecting the old text lets the next word typed replace it.
    connect(findShortcut, &QShortcut::activated, this, [this] {
        edtHelpSearch->setFocus();
        edtHelpSearch->selectAll();
    });
}

void THelpWindow::showPage(const QUrl &page) {
    txtHelp->setSource(page);
}

void THelpWindow::openInBrowser() {
    const QUrl page = txtHelp->source();
    if (launchBrowser(page))
        return;
    // A local page is named by its path with the platform's separators, which leaves out the
    // topic's anchor; another page is named by its whole address.
    const QString where = page.isLocalFile() ? QDir::toNativeSeparators(page.toLocalFile()) : page.toString();
    ErrorDisplay::show(tr("No browser could be started on this workstation to open the help page %1.\r\n"
                          "The help stays open in this window.")
                           .arg(where));
}

void THelpWindow::find(Direction direction) {
    const QString text = edtHelpSearch->text().trimmed();
    // An earlier word's hit left selected would read as a hit of this search.
    const auto showNoHit = [this](const QString &status) {
        QTextCursor none = txtHelp->textCursor();
        none.clearSelection();
        txtHelp->setTextCursor(none);
        showSearchStatus(status);
    };
    if (text.isEmpty()) {
        showNoHit(tr("Type a word to find."));
        edtHelpSearch->setFocus();
        return;
    }
    QTextDocument *document = txtHelp->document();
    const QTextDocument::FindFlags flags =
        direction == Direction::Previous ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A forward search sets out from the end of the selected hit and a backward one from its
    // start, so repeated calls step on instead of finding the same place again. No flag asks for
    // matching case, so "dose" also finds "Dose".
    QTextCursor hit = document->find(text, txtHelp->textCursor(), flags);
    if (hit.isNull()) {
        // Past the last hit the search goes round to the first, as readers expect of a find.
        QTextCursor from(document);
        // A new cursor stands at the start of the document, which suits a forward search; a
        // backward one has to begin at the end.
        if (direction == Direction::Previous)
            from.movePosition(QTextCursor::End);
        hit = document->find(text, from, flags);
    }
    if (hit.isNull()) {
        showNoHit(tr("\"%1\" is not in the help.").arg(text));
        return;
    }
    // The selection marks the hit for the reader and is also the place from which the next search
    // continues.
    txtHelp->setTextCursor(hit);
    txtHelp->ensureCursorVisible();
    int count = 0;
    int current = 0;
    // Goes through the page from the top, each round continuing after the hit before it, to number
    // the one selected. With hits at positions 10, 50 and 90 and the one at 50 selected, current
    // becomes 2 and count 3.
    for (QTextCursor each = document->find(text, 0); !each.isNull(); each = document->find(text, each)) {
        ++count;
        if (each.selectionStart() == hit.selectionStart())
            current = count;
    }
    showSearchStatus(tr("Found %1 of %2").arg(current).arg(count));
}

void THelpWindow::showSearchStatus(const QString &text) {
    lblSearchStatus->setText(text);
    // The focus stays where it was, so the result is also spoken; a change of the label alone
    // would not reach a user who cannot see it.
    lblSearchStatus->setAccessibleName(text);
    lblSearchStatus->show();
    ScreenReader::speak(text);
}
