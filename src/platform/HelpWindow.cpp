/*
 * Shows help pages in a text browser under a row of buttons. The browser holds the page and its
 * history; the buttons, their enabled state and the window title follow its signals, so no
 * navigation state is kept here.
 */
#include "HelpWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("THelpWindow"));
    // The window deletes itself when closed, so a holder needs a guarded pointer such as QPointer.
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
        button(tr("Open in &browser"), "btnOpenInBrowser", tr("Open this help page in the browser"));
    // The history is empty at first; from here on the browser's availability signals switch both
    // buttons.
    btnHelpBack->setEnabled(false);
    btnHelpForward->setEnabled(false);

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
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtHelp);

    connect(btnHelpBack, &QPushButton::clicked, txtHelp, &QTextBrowser::backward);
    connect(btnHelpForward, &QPushButton::clicked, txtHelp, &QTextBrowser::forward);
    connect(txtHelp, &QTextBrowser::backwardAvailable, btnHelpBack, &QPushButton::setEnabled);
    connect(txtHelp, &QTextBrowser::forwardAvailable, btnHelpForward, &QPushButton::setEnabled);
    connect(btnOpenInBrowser, &QPushButton::clicked, this, &THelpWindow::openInBrowser);
    // The title follows the source, so it also changes when the user follows a link or goes back,
    // not just after showPage.
    connect(txtHelp, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(tr("Help - %1").arg(txtHelp->documentTitle())); });
}

void THelpWindow::showPage(const QUrl &page) {
    txtHelp->setSource(page);
}

void THelpWindow::openInBrowser() {
    // Takes the page on display now, which may be one reached by links rather than the one given
    // to showPage.
    QDesktopServices::openUrl(txtHelp->source());
}
