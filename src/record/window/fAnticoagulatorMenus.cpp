// The main window's menus: File, Edit (acting on the focused edit box), View (the pages) and Help.
#include "fAnticoagulator.h"

#include "ComplicationsPage.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "FlowsheetPage.h"
#include "HelpViewer.h"
#include "NewEntryPage.h"
#include "OutsideLabPage.h"
#include "PreferencesPage.h"
#include "UtilitiesPage.h"
#include "VersionInfo.h"
#include "fAbout.h"
#include "fxBroker.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Adds an entry that the menu owns. The object name lets the action be found by name,
// independently of its visible text.
QAction *item(QMenu *menu, const QString &text, const char *name) {
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The counterpart of item() for a top-level menu, which the menu bar owns. The submenu under View
// hangs on another menu and so is made without it.
QMenu *menu(QMenuBar *bar, const QString &title, const char *name) {
    QMenu *m = bar->addMenu(title);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

} // namespace

// Runs first in the constructor, before the page members are set. A handler made here must
// therefore read a page pointer when it is triggered, through this, and must not copy the pointer
// now.
void TfrmAnticoagulate::CreateMenus() {
    QMenuBar *bar = menuBar();
    mnuFile = menu(bar, QStringLiteral("&File"), "mnuFile");
    mnuFileExit = item(mnuFile, QStringLiteral("E&xit"), "mnuFileExit");
    connect(mnuFileExit, &QAction::triggered, this, &TfrmAnticoagulate::mnuFileExitClick);

    mnuEdit = menu(bar, QStringLiteral("&Edit"), "mnuEdit");
    mnuEditUndo = item(mnuEdit, QStringLiteral("&Undo"), "mnuEditUndo");
    mnuEditUndo->setShortcut(QKeySequence::Undo);
    mnuEdit->addSeparator();
    mnuEditCut = item(mnuEdit, QStringLiteral("Cu&t"), "mnuEditCut");
    mnuEditCut->setShortcut(QKeySequence::Cut);
    mnuEditCopy = item(mnuEdit, QStringLiteral("&Copy"), "mnuEditCopy");
    mnuEditCopy->setShortcut(QKeySequence::Copy);
    mnuEditPaste = item(mnuEdit, QStringLiteral("&Paste"), "mnuEditPaste");
    mnuEditPaste->setShortcut(QKeySequence::Paste);
    // The shortcuts belong to the edit boxes themselves; the menu only mirrors them.
    for (QAction *a : {mnuEditUndo, mnuEditCut, mnuEditCopy, mnuEditPaste})
        a->setShortcutContext(Qt::WidgetShortcut);
    // The enabled states are worked out each time the menu opens. Nothing updates them in between,
    // so they describe the focused box as it was at the last opening.
    connect(mnuEdit, &QMenu::aboutToShow, this, &TfrmAnticoagulate::mnuEditPopup);
    // Calls the one action that fits the type of the focused box and does nothing when the focus
    // is elsewhere or nowhere, as qobject_cast gives null for both. QPlainTextEdit and QTextEdit
    // do not derive from each other, so each needs its own branch and its own callable.
    auto onFocused = [](auto lineAction, auto plainAction, auto richAction) {
        QWidget *focused = QApplication::focusWidget();
        if (auto *e = qobject_cast<QLineEdit *>(focused))
            lineAction(e);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(focused))
            plainAction(p);
        else if (auto *t = qobject_cast<QTextEdit *>(focused))
            richAction(t);
    };
    // onFocused is captured by value because it is a local of CreateMenus and is gone by the time
    // the user picks an entry. The same holds for the three handlers that follow.
    connect(mnuEditUndo, &QAction::triggered, this, [onFocused] {
        onFocused([](QLineEdit *e) { e->undo(); }, [](QPlainTextEdit *e) { e->undo(); },
                  [](QTextEdit *e) { e->undo(); });
    });
    connect(mnuEditCut, &QAction::triggered, this, [onFocused] {
        onFocused([](QLineEdit *e) { e->cut(); }, [](QPlainTextEdit *e) { e->cut(); },
                  [](QTextEdit *e) { e->cut(); });
    });
    connect(mnuEditCopy, &QAction::triggered, this, [onFocused] {
        onFocused([](QLineEdit *e) { e->copy(); }, [](QPlainTextEdit *e) { e->copy(); },
                  [](QTextEdit *e) { e->copy(); });
    });
    connect(mnuEditPaste, &QAction::triggered, this, [onFocused] {
        onFocused([](QLineEdit *e) { e->paste(); }, [](QPlainTextEdit *e) { e->paste(); },
                  [](QTextEdit *e) { e->paste(); });
    });

    mnuView = menu(bar, QStringLiteral("&View"), "mnuView");
    mnuViewDem = item(mnuView, QStringLiteral("&Demographics"), "mnuViewDem");
    mnuViewPref = item(mnuView, QStringLiteral("&Pt Preferences"), "mnuViewPref");
    mnuViewFlow = item(mnuView, QStringLiteral("&Flowsheet"), "mnuViewFlow");
    mnuViewInfo = mnuView->addMenu(QStringLiteral("&Enter Information"));
    mnuViewInfo->setObjectName(QStringLiteral("mnuViewInfo"));
    mnuViewOLD = item(mnuViewInfo, QStringLiteral("Enter Outside Lab Data"), "mnuViewOLD");
    mnuViewNewFS = item(mnuViewInfo, QStringLiteral("New Flow Sheet Entry"), "mnuViewNewFS");
    mnuViewComp = item(mnuViewInfo, QStringLiteral("Complications"), "mnuViewComp");
    mnuViewExit = item(mnuView, QStringLiteral("Ex&it Tab"), "mnuViewExit");
    mnuViewUtil = item(mnuView, QStringLiteral("&Utilities"), "mnuViewUtil");
    // The pages exist only once the menus are made.
    connect(mnuViewDem, &QAction::triggered, this, [this] { ShowPage(DemographicsPage); });
    connect(mnuViewPref, &QAction::triggered, this, [this] { ShowPage(PreferencesPage); });
    connect(mnuViewFlow, &QAction::triggered, this, [this] { ShowPage(FlowsheetPage); });
    // The inner page is asked for at the click, since InformationPage does not exist yet when this
    // connection is made.
    connect(mnuViewOLD, &QAction::triggered, this, [this] { ShowInfoPage(InformationPage->OutsideLab()); });
    connect(mnuViewNewFS, &QAction::triggered, this, [this] { ShowInfoPage(InformationPage->NewEntry()); });
    connect(mnuViewComp, &QAction::triggered, this,
            [this] { ShowInfoPage(InformationPage->Complications()); });
    connect(mnuViewExit, &QAction::triggered, this, [this] {
        // A new patient's first visit is completed only after the required fields are filled.
        if (VisitSession.Session.IsNewPatient != 1)
            ShowPage(ExitPage);
    });
    connect(mnuViewUtil, &QAction::triggered, this, [this] { ShowPage(UtilitiesPage); });

    mnuHelp = menu(bar, QStringLiteral("&Help"), "mnuHelp");
    mnuHelpContents = item(mnuHelp, QStringLiteral("&Contents"), "mnuHelpContents");
    mnuHelpBroker = item(mnuHelp, QStringLiteral("&Last Broker Call"), "mnuHelpBroker");
    // The entry starts hidden and disabled, while its handler is connected below like the others.
    // Showing and enabling the action is all it takes to make it work.
    mnuHelpBroker->setVisible(false);
    mnuHelpBroker->setEnabled(false);
    mnuHelpAbout = item(mnuHelp, QStringLiteral("&About Anticoagulation Flowsheet"), "mnuHelpAbout");
    connect(mnuHelpContents, &QAction::triggered, this, &TfrmAnticoagulate::mnuHelpContentsClick);
    connect(mnuHelpBroker, &QAction::triggered, this, &TfrmAnticoagulate::mnuHelpBrokerClick);
    connect(mnuHelpAbout, &QAction::triggered, this, &TfrmAnticoagulate::mnuHelpAboutClick);
}

// Leaves through close(), so that closeEvent runs CloseSession exactly as it does for the window's
// own close button.
void TfrmAnticoagulate::mnuFileExitClick() {
    close();
}

// Starts with all four entries disabled and enables only what the focused box allows. With the
// focus on a button or a list, none of the branches applies and the whole group stays disabled.
void TfrmAnticoagulate::mnuEditPopup() {
    for (QAction *a : {mnuEditUndo, mnuEditCut, mnuEditCopy, mnuEditPaste})
        a->setEnabled(false);
    // Only text counts: a clipboard holding just a picture gives an empty string, and Paste stays
    // disabled.
    const bool clipboardHasText = !QApplication::clipboard()->text().isEmpty();
    QWidget *focused = QApplication::focusWidget();
    // The order and the types of these branches match onFocused in CreateMenus. A further kind of
    // edit box has to be added in both places, or its entries would be enabled without acting, or
    // the reverse.
    if (auto *e = qobject_cast<QLineEdit *>(focused)) {
        mnuEditUndo->setEnabled(e->isUndoAvailable());
        mnuEditCut->setEnabled(e->hasSelectedText());
        mnuEditCopy->setEnabled(e->hasSelectedText());
        mnuEditPaste->setEnabled(!e->isReadOnly() && clipboardHasText);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(focused)) {
        // The two multi-line editors keep their undo history in the document and their selection
        // in the text cursor, where QLineEdit answers for both itself.
        mnuEditUndo->setEnabled(p->document()->isUndoAvailable());
        mnuEditCut->setEnabled(p->textCursor().hasSelection());
        mnuEditCopy->setEnabled(p->textCursor().hasSelection());
        mnuEditPaste->setEnabled(!p->isReadOnly() && clipboardHasText);
    } else if (auto *t = qobject_cast<QTextEdit *>(focused)) {
        mnuEditUndo->setEnabled(t->document()->isUndoAvailable());
        mnuEditCut->setEnabled(t->textCursor().hasSelection());
        mnuEditCopy->setEnabled(t->textCursor().hasSelection());
        mnuEditPaste->setEnabled(!t->isReadOnly() && clipboardHasText);
    }
}

// A real change of tab emits currentChanged, which drops the stay-on-top flag and, for a page
// other than InformationPage, runs Entry->KeepDosingChangeInView(). Asking for the page already
// shown emits nothing.
void TfrmAnticoagulate::ShowPage(QWidget *page) {
    pcMain->setCurrentWidget(page);
}

// Brings up the outer tab first and then the page inside it. When the tab changes, the
// currentChanged handlers have therefore already run before the inner page is switched.
void TfrmAnticoagulate::ShowInfoPage(QWidget *innerPage) {
    pcMain->setCurrentWidget(InformationPage);
    InformationPage->ShowInnerPage(innerPage);
}

void TfrmAnticoagulate::mnuHelpContentsClick() {
    // The current directory belongs to the whole process, so relative paths used after this call
    // also start from the program's folder.
    QDir::setCurrent(QFileInfo(VersionInfo::executablePath()).absolutePath());
    HelpViewer::showTopic(0);
}

// If the log is open as a window of its own when the session ends, EndSession closes it along with
// the tool's other windows.
void TfrmAnticoagulate::mnuHelpBrokerClick() {
    ShowBrokerCallLog(this);
}

void TfrmAnticoagulate::mnuHelpAboutClick() {
    // The dialog lives on the stack although it has a parent. exec() returns only once it is
    // closed, and its destructor then takes it off the window's child list, so it is not deleted
    // twice.
    TfrmAbout about(this);
    about.exec();
}
