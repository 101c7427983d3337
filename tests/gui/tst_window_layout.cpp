// The main window's frame without a server: its pages, menus, About box and the
// splash.
#include "Controls.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXCtrls.h"
#include "QXCtrlsText.h"
#include "QXFn.h"
#include "Screenshot.h"
#include "VersionInfo.h"
#include "fAbout.h"
#include "fAnticoagulator.h"
#include "fSplash.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

// Each test makes its own main window without a server connection and finds controls by object
// name. Tests that depend on the keyboard focus first wait for the window to be active, because
// QApplication::focusWidget() is null while no window of the program is.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void pagesAndTheirCaptions();
    void innerPagesOfEnterInformation();
    void menuItems();
    void viewItemsSelectPages();
    void editMenuFollowsTheFocusedControl_data();
    void editMenuFollowsTheFocusedControl();
    void editMenuWithoutAnEditControl();
    void unlockListShowsItsColumnsApart();
    void ctrlTabPassesOverTheEntryCompletePage();
    void tabLeavesAMemo_data();
    void tabLeavesAMemo();
    void everyControlHasAnAccessibleName();
    void everyFiledBoxKeepsOutWhatTheServerWouldChange_data();
    void everyFiledBoxKeepsOutWhatTheServerWouldChange();
    void pressingInTheWindowPutsItAmongTheOthers_data();
    void pressingInTheWindowPutsItAmongTheOthers();
    void aboutBox();
    void aboutTexts();
    void splash();
};

namespace {

// Captions as the user sees them, left to right. A hidden page still counts in count(), so it has
// to be passed over here.
QStringList tabTexts(QTabWidget *tabs) {
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            texts << tabs->tabText(i);
    return texts;
}

// A submenu is listed by its title, since its menu action is part of the parent menu. Actions that
// are not visible are listed as well; only separators are left out.
QStringList actionTexts(QMenu *menu) {
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

// A page of a tab widget sits in the tab widget's stack: selects every page the
// control is on.
void showPagesOf(QWidget *control) {
    // Climbs from the control to the window. A page's parent is the stack and the stack's parent
    // is the tab widget, hence the two steps up; qobject_cast gives null wherever that does not
    // fit. A control on an inner page of pcInfo therefore selects that page first and then the
    // page of pcMain around it.
    for (QWidget *page = control; page && page->parentWidget(); page = page->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(page);
}

// Null when the window has no action of that name.
QAction *action(QWidget *window, const char *name) {
    return window->findChild<QAction *>(QString::fromLatin1(name));
}

// Undo, Cut, Copy, Paste as the "Edit" menu offers them when it opens.
QList<bool> editItemsEnabled(QWidget *window) {
    auto *edit = window->findChild<QMenu *>(QStringLiteral("mnuEdit"));
    // An empty list differs from any expected list of four, so a missing menu fails the
    // comparison.
    if (!edit)
        return {};
    // Sends the signal a menu gives before it opens, which lets the window update the items
    // without a popup that would have to be closed again.
    emit edit->aboutToShow();
    QList<bool> enabled;
    // A missing item counts as disabled.
    for (const char *name : {"mnuEditUndo", "mnuEditCut", "mnuEditCopy", "mnuEditPaste"})
        enabled << (action(window, name) && action(window, name)->isEnabled());
    return enabled;
}

} // namespace

void TestMainWindow::pagesAndTheirCaptions() {
    TfrmAnticoagulate w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Anticoagulation Flow Sheet"));
    REQUIRE_CONTROL(pc, QTabWidget, w, "pcMain");
    QCOMPARE(pc->tabPosition(), QTabWidget::South);
    QCOMPARE(tabTexts(pc), (QStringList{"Demographics", "Pt Preferences", "Flowsheet", "Enter Information",
                                        "Exit", "Utilities"}));
    // In the order of the captions above. With fewer than six visible tabs the caption check has
    // already ended the test, so widget(i) is not null in the loop.
    const char *pages[] = {"tsDem", "tsUp", "tsFlow", "tsInfo", "tsExit", "tsSTAT"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(pc->widget(i)->objectName(), QString::fromLatin1(pages[i]));
    QVERIFY(findControl<QWidget>(w, "pnlTop"));
}

void TestMainWindow::innerPagesOfEnterInformation() {
    TfrmAnticoagulate w;
    REQUIRE_CONTROL(pc, QTabWidget, w, "pcInfo");
    QCOMPARE(tabTexts(pc), (QStringList{"Enter Outside Lab Data", "New Flow Sheet Entry", "Complications"}));
    // Three captions but four pages: the last one exists and is kept out of the tab bar.
    QCOMPARE(pc->count(), 4);
    QCOMPARE(pc->widget(3)->objectName(), QStringLiteral("tsHidden"));
    QVERIFY(!pc->isTabVisible(3));
    // A screen reader lists every tab, the hidden one too.
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(pc->tabBar());
    // At least four and not exactly four, because a tab bar can list its scroll buttons as
    // children beside the tabs. Each of them needs a name too.
    QVERIFY(tabs && tabs->childCount() >= 4);
    for (int i = 0; i < tabs->childCount(); ++i)
        QVERIFY2(!tabs->child(i)->text(QAccessible::Name).isEmpty(), qPrintable(QString::number(i)));
    auto *done = pc->widget(3)->findChild<QLabel *>();
    // Compared to the letter, with the carriage returns and the line break in the middle of the
    // sentence.
    QCOMPARE(done->text(), QStringLiteral("Flow Sheet Entry Complete!\r\n\r\nProceed to the "
                                          "Exit tab to complete your "
                                          "visit, the Complications tab to document a bleed "
                                          "\r\nor clot, or return "
                                          "to any tab to modify your entry."));
}

void TestMainWindow::menuItems() {
    TfrmAnticoagulate w;
    // The ampersands are part of the comparison, so moving an item's underlined letter fails here
    // as well.
    QCOMPARE(actionTexts(w.findChild<QMenu *>("mnuFile")), QStringList{"E&xit"});
    QCOMPARE(actionTexts(w.findChild<QMenu *>("mnuEdit")), (QStringList{"&Undo", "Cu&t", "&Copy", "&Paste"}));
    QCOMPARE(actionTexts(w.findChild<QMenu *>("mnuView")),
             (QStringList{"&Demographics", "&Pt Preferences", "&Flowsheet", "&Enter Information", "Ex&it Tab",
                          "&Utilities"}));
    QCOMPARE(actionTexts(w.findChild<QMenu *>("mnuViewInfo")),
             (QStringList{"Enter Outside Lab Data", "New Flow Sheet Entry", "Complications"}));
    QCOMPARE(actionTexts(w.findChild<QMenu *>("mnuHelp")),
             (QStringList{"&Contents", "&Last Broker Call", "&About Anticoagulation Flowsheet"}));
    // Only a programmer's sign-on shows the call log.
    QVERIFY(!action(&w, "mnuHelpBroker")->isVisible());
    // Checked apart from the captions, since the list above names this item whether it is visible
    // or not.
    QVERIFY(!action(&w, "mnuHelpBroker")->isEnabled());
}

void TestMainWindow::viewItemsSelectPages() {
    TfrmAnticoagulate w;
    REQUIRE_CONTROL(pc, QTabWidget, w, "pcMain");
    REQUIRE_CONTROL(info, QTabWidget, w, "pcInfo");
    // Demographics stands last, so that its item has to bring the window back from another page.
    const QList<QPair<const char *, const char *>> pages{{"mnuViewPref", "tsUp"},
                                                         {"mnuViewFlow", "tsFlow"},
                                                         {"mnuViewExit", "tsExit"},
                                                         {"mnuViewUtil", "tsSTAT"},
                                                         {"mnuViewDem", "tsDem"}};
    for (const auto &[item, page] : pages) {
        action(&w, item)->trigger();
        QCOMPARE(pc->currentWidget()->objectName(), QString::fromLatin1(page));
    }
    const QList<QPair<const char *, const char *>> inner{
        {"mnuViewComp", "tsComplications"}, {"mnuViewOLD", "tsOLD"}, {"mnuViewNewFS", "tsNewFSEntry"}};
    for (const auto &[item, page] : inner) {
        // Going back to Demographics first makes each inner item prove both steps: choosing the
        // outer page and the page inside it.
        action(&w, "mnuViewDem")->trigger();
        action(&w, item)->trigger();
        QCOMPARE(pc->currentWidget()->objectName(), QStringLiteral("tsInfo"));
        QCOMPARE(info->currentWidget()->objectName(), QString::fromLatin1(page));
    }
}

void TestMainWindow::editMenuFollowsTheFocusedControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("typeText");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QList<bool>>("enabled"); // undo, cut, copy, paste
    // The page is named before the field because another edtPN exists elsewhere in the window.
    QTest::newRow("fresh edit, empty clipboard")
        << "tsNewFSEntry/edtPN" << false << false << "" << QList<bool>{0, 0, 0, 0};
    // Typing gives something to undo, but without a selection there is nothing to cut or copy.
    QTest::newRow("typed into") << "tsNewFSEntry/edtPN" << true << false << "" << QList<bool>{1, 0, 0, 0};
    QTest::newRow("text selected") << "tsNewFSEntry/edtPN" << true << true << "" << QList<bool>{1, 1, 1, 0};
    QTest::newRow("clipboard holds text")
        << "tsNewFSEntry/edtPN" << false << false << "x" << QList<bool>{0, 0, 0, 1};
    // With text on the clipboard, Paste would be offered if the field could be changed.
    QTest::newRow("read-only edit") << "edtICD9" << false << false << "x" << QList<bool>{0, 0, 0, 0};
    // The one row where all four apply: typed text, a selection, a clipboard with text and a memo
    // that can be changed.
    QTest::newRow("memo typed and selected")
        << "memNewComments" << true << true << "x" << QList<bool>{1, 1, 1, 1};
    QTest::newRow("read-only memo") << "memFlowComments" << false << false << "x" << QList<bool>{0, 0, 0, 0};
}

void TestMainWindow::editMenuFollowsTheFocusedControl() {
    QFETCH(QString, control);
    QFETCH(bool, typeText);
    QFETCH(bool, select);
    QFETCH(QString, clipboard);
    QFETCH(QList<bool>, enabled);
    TfrmAnticoagulate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The clipboard outlives the window, so each row sets it, the rows with empty text too;
    // otherwise an "x" from another row could still be there.
    QApplication::clipboard()->setText(clipboard);
    REQUIRE_CONTROL(target, QWidget, w, control);
    // A flowsheet page without entries says so when it shows.
    MessageBoxResponder boxes;
    // Set up before the page is chosen, because choosing it brings up the box.
    if (control == QLatin1String("memFlowComments"))
        boxes.answer(MessageButton::Ok);
    // A control on a page that is not selected is hidden and cannot hold the focus.
    showPagesOf(target);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // Typing comes before selecting, since Ctrl+A in an empty field selects nothing and Cut and
    // Copy would stay off.
    if (typeText)
        QTest::keyClicks(target, "abc");
    if (select)
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editItemsEnabled(&w), enabled);
}

void TestMainWindow::editMenuWithoutAnEditControl() {
    TfrmAnticoagulate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Text on the clipboard makes sure that Paste is off for want of an edit control and not for
    // want of something to paste.
    QApplication::clipboard()->setText("x");
    REQUIRE_CONTROL(remind, QWidget, w, "btnRemind");
    remind->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), remind);
    QCOMPARE(editItemsEnabled(&w), (QList<bool>{0, 0, 0, 0}));
}

// Each patient's name and the user holding the record stand in columns of their
// own, even for a name as long as the server's names can be.
void TestMainWindow::unlockListShowsItsColumnsApart() {
    TfrmAnticoagulate w;
    REQUIRE_CONTROL(list, TQXListBox, w, "lbxUnlock");
    // The entries hold three parts separated by "^"; the first is not displayed, which leaves name
    // and holder. The second name is the long one that would run into the holder's column if the
    // tab stop were too close.
    list->Items().Assign(
        {"1001^BRENNAN,MARGARET A^PROVIDER,DEMO", "1004^VANDERMEULEN-HOLLINGSWORTH,CAT^NURSE,DEMO"});
    const QFontMetrics metrics = list->fontMetrics();
    // Below zero until the first row has set the column.
    int holderColumn = -1;
    for (int row = 0; row < list->Items().Count(); ++row) {
        // A tab separates the displayed columns, and exactly one is expected in each row.
        const QStringList columns = list->DisplayText(row).split(u'\t');
        QCOMPARE(columns.size(), 2);
        const QList<int> widths{metrics.horizontalAdvance(columns[0]), metrics.horizontalAdvance(columns[1])};
        // Works out where each column starts from the text widths and the list's own tab stops, so
        // nothing has to be painted to check the layout.
        const QList<int> at =
            TabbedSegmentPositions(widths, list->TabStopsInPixels(), 8 * list->AverageCharWidth());
        // The holder must start at least one space after the name ends: with a name 200 pixels
        // wide and a space of 4, at 204 or further right.
        QVERIFY2(at[1] >= widths[0] + metrics.horizontalAdvance(u' '), qPrintable(columns.join(" | ")));
        // One column: the holders line up under each other.
        if (holderColumn >= 0)
            QCOMPARE(at[1], holderColumn);
        holderColumn = at[1];
    }
}

void TestMainWindow::ctrlTabPassesOverTheEntryCompletePage() {
    TfrmAnticoagulate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    REQUIRE_CONTROL(info, QTabWidget, w, "pcInfo");
    // Starts on Complications, the last visible page, so that the very first step meets the hidden
    // page behind it.
    action(&w, "mnuViewComp")->trigger();
    QStringList reached;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(info, Qt::Key_Tab, Qt::ControlModifier);
        reached << info->currentWidget()->objectName();
    }
    // The first step passes over tsHidden and wraps round to the front; two more return to the
    // start.
    QCOMPARE(reached, (QStringList{"tsOLD", "tsNewFSEntry", "tsComplications"}));
}

void TestMainWindow::tabLeavesAMemo_data() {
    QTest::addColumn<QString>("memo");
    // A row for each memo, as each has to be set up to let Tab through.
    for (const char *name : {"memSpecInstr", "memRisk", "memNewComments", "memPeople", "memFlowComments"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindow::tabLeavesAMemo() {
    QFETCH(QString, memo);
    TfrmAnticoagulate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    REQUIRE_CONTROL(edit, QPlainTextEdit, w, memo);
    showPagesOf(edit);
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // The memo may already hold text, so the comparison is with this and not with an empty string.
    const QString before = edit->toPlainText();
    // A QPlainTextEdit takes Tab as a character unless tabChangesFocus is set, and the keyboard
    // user would be caught in it.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->toPlainText(), before);
    // Needed beside the text check, which a read-only memo would pass even if the focus stayed.
    QVERIFY(QApplication::focusWidget() != edit);
}

// What a screen reader says when a control takes the focus: its own name or its label's.
void TestMainWindow::everyControlHasAnAccessibleName() {
    TfrmAnticoagulate w;
    // Gathers every offender before failing, so that one run names them all.
    QStringList unnamed;
    for (QWidget *control : w.findChildren<QWidget *>()) {
        // Qt's own parts (the edit line of a date box) hand the focus on to the control around them.
        const QString name = control->objectName();
        // Only controls that Tab can reach matter here. Those without an object name and those
        // named by Qt are passed over.
        if (name.isEmpty() || name.startsWith("qt_") || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        // A control with no accessible interface counts as unnamed, and so does one whose name is
        // only blanks.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << control->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void TestMainWindow::everyFiledBoxKeepsOutWhatTheServerWouldChange_data() {
    QTest::addColumn<QString>("within"); // a box's panel, where two boxes share a name
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("caretRefused"); // the filing joins or cuts its text at "^"
    // One entry for each box, with the panel that makes its name unique: edtPN appears under
    // tsNewFSEntry and again under gbxEdit.
    const struct {
        const char *within;
        const char *box;
        bool caret;
    } boxes[] = {
        {"pnlRemind", "memRemind", true},
        {"tsUp", "memSpecInstr", true},
        {"tsUp", "memRisk", true},
        {"tsUp", "memPeople", true},
        {"tsUp", "edtSDate", true},
        {"tsUp", "edtStopDate", true},
        {"tsUp", "edtDuration", true},
        {"tsUp", "edtOrientDate", true},
        {"tsNewFSEntry", "edtPN", true},
        {"tsNewFSEntry", "memNewComments", false},
        {"tsComplications", "memMCother", true},
        {"tsOLD", "edtOLDLoc", true},
        {"tsOLD", "edtOLDPhone", true},
        {"tsOLD", "edtOLDFax", true},
        {"gbxEdit", "edtPN", true},
        {"gbxEdit", "memEDIT", false},
        {"pnlLetterBoxes", "memCL", false},
        {"pnlLetterBoxes", "memMA", false},
        {"gbxDC", "memDCnote", false},
        {"pnlDCTop", "edtPMove", false},
        {"pnlDCTop", "edtPDC", false},
        {"pnlDCTop", "memDC", false},
    };
    // The row name joins panel and box, as in "gbxEdit edtPN", so the two boxes of the same name
    // can be told apart in the results.
    for (const auto &b : boxes)
        QTest::addRow("%s %s", b.within, b.box)
            << QString::fromLatin1(b.within) << QString::fromLatin1(b.box) << b.caret;
}

// Each box's text is filed, so what it takes in is refused as the user would put it in: inserted
// at the caret, as typing and pasting do.
void TestMainWindow::everyFiledBoxKeepsOutWhatTheServerWouldChange() {
    QFETCH(QString, within);
    QFETCH(QString, box);
    QFETCH(bool, caretRefused);
    TfrmAnticoagulate w;
    REQUIRE_CONTROL(panel, QWidget, w, within);
    // Searched for within the panel and not in the whole window, which could return the other box
    // of that name.
    REQUIRE_CONTROL(control, QWidget, *panel, box);
    auto *line = qobject_cast<QLineEdit *>(control);
    auto *memo = qobject_cast<QPlainTextEdit *>(control);
    // One of the two casts is null for every row; a control of any other kind would leave insert()
    // nothing to work on.
    QVERIFY(line || memo);
    // Inserts at the caret and returns the whole text of the box afterwards, so a refused
    // insertion shows as unchanged text.
    const auto insert = [&](const QString &text) {
        line ? line->insert(text) : memo->insertPlainText(text);
        return line ? line->text() : memo->toPlainText();
    };
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok);
    // One letter that cannot be filed refuses the whole insertion: the box stays empty and does
    // not keep "ukasz".
    QCOMPARE(insert(QString::fromUtf8("Łukasz")), QString());
    // Waited for and not checked at once, so the box may also come up after the insertion has
    // returned.
    QTRY_VERIFY(boxes.allAnswersUsed());
    QVERIFY2(boxes.boxes().value(0).text.startsWith(QString::fromUtf8("\"Ł\" cannot be filed")),
             qPrintable(boxes.boxes().value(0).text));
    // A second answer is set up only where a second box is due.
    if (caretRefused)
        boxes.answer(MessageButton::Ok);
    // The box is still empty from the refusal above. Where "^" is refused it stays so; elsewhere
    // all three characters go in.
    QCOMPARE(insert(QStringLiteral("1^2")), caretRefused ? QString() : QStringLiteral("1^2"));
    // Counts both refusals together: two boxes where the caret is refused, otherwise just the
    // first one.
    QTRY_COMPARE(boxes.boxes().size(), caretRefused ? 2 : 1);
}

void TestMainWindow::pressingInTheWindowPutsItAmongTheOthers_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control"); // the control pressed, or the page itself
    QTest::newRow("Demographics page") << "tsDem"
                                       << "tsDem";
    QTest::newRow("goal box") << "tsUp"
                              << "cbxINRGoal";
    QTest::newRow("indication box") << "tsUp"
                                    << "cbxIndic";
    // The edit line is a widget of its own inside the box and receives the press in its place, so
    // it is tested separately. The slash divides the box from the part within it.
    QTest::newRow("goal box's edit line") << "tsUp"
                                          << "cbxINRGoal/EditBox";
    QTest::newRow("indication box's edit line") << "tsUp"
                                                << "cbxIndic/EditBox";
}

// The start-up keeps the window over the record application until the user works in it.
void TestMainWindow::pressingInTheWindowPutsItAmongTheOthers() {
    QFETCH(QString, page);
    QFETCH(QString, control);
    TfrmAnticoagulate w;
    REQUIRE_CONTROL(pageWidget, QWidget, w, page);
    // Choosing a page is working in the window too: chosen before the window goes on top.
    REQUIRE_CONTROL(pages, QTabWidget, w, "pcMain");
    pages->setCurrentWidget(pageWidget);
    // Changing a window flag hides a window that is already showing, so this comes before show().
    w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // "cbxIndic" gives one part and is pressed itself; "cbxIndic/EditBox" gives two, and the
    // second is looked up within the first.
    const QStringList path = control.split(u'/');
    REQUIRE_CONTROL(target, QWidget, w, path[0]);
    if (path.size() > 1) {
        REQUIRE_CONTROL(inner, QWidget, *target, path[1]);
        target = inner;
    }
    // A press without a release has to be enough. The point lies just inside the corner, so it
    // falls within even a small control.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
}

void TestMainWindow::aboutBox() {
    TfrmAnticoagulate w;
    w.show();
    // Set by the answer, so the test fails if the menu item opens no About box.
    bool answered = false;
    answerModal<TfrmAbout>([&](TfrmAbout *about) {
        answered = true;
        QVERIFY(!saveScreenshot(about, "about").isEmpty());
        if (auto *ok = findControl<QPushButton>(*about, "btnOK"))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Does not return until the About box is closed, so the answer had to be set up first.
    action(&w, "mnuHelpAbout")->trigger();
    QVERIFY(answered);
}

void TestMainWindow::aboutTexts() {
    // The month comes first: 7 March 2026 becomes 03/07/2026.
    QCOMPARE(CompiledText(QDate(2026, 3, 7)), QStringLiteral("Compiled 03/07/2026"));
    // Always eight hexadecimal digits in capitals, filled up with zeros: 0x1a2b becomes 00001A2B.
    QCOMPARE(CrcText(0x1a2b), QStringLiteral("CRC: 00001A2B"));
    // A value with its highest bit set must still print as eight digits and without a sign.
    QCOMPARE(CrcText(0xDEADBEEF), QStringLiteral("CRC: DEADBEEF"));

    TfrmAbout about;
    const QString program = VersionInfo::executablePath();
    // The expected value is computed from the running test program itself, since its checksum
    // changes with every build.
    QCOMPARE(about.lblCRC->text(), CrcText(FileCrc32(program)));
    // Rules out that the label and the expectation agree only because both came out as zero.
    QVERIFY(FileCrc32(program) != 0);
    QCOMPARE(about.lblCompiled->text(), CompiledText(VersionInfo::linkDate()));
    QVERIFY(about.lblFileVersion->text().endsWith(FileVersionValue(program, "FileVersion")));
    // Every string ends with an empty one, so the check above proves something only if the version
    // is not empty.
    QVERIFY(!FileVersionValue(program, "FileVersion").isEmpty());
    QVERIFY(!about.lblProductName->text().isEmpty());
    QVERIFY(about.lblAccessibility->text().contains("assistive technology"));
}

void TestMainWindow::splash() {
    TfrmSplash splash;
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.lblVersion->text(),
             QStringLiteral("version ") + FileVersionValue(VersionInfo::executablePath(), "FileVersion"));
    splash.show();
    // The position is checked once the window is up, when its geometry is settled.
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // The available area leaves out task bars and the like, so its centre can differ from that of
    // the whole screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of play, because QRect::center() rounds: a width of 100 starting at 0 has its
    // centre at 49, a width of 101 at 50.
    QVERIFY(qAbs(splash.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(splash.geometry().center().y() - screen.center().y()) <= 1);
    QVERIFY(!saveScreenshot(&splash, "splash").isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_window_layout.moc"
