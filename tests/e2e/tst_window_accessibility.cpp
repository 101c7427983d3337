// Walking the main window as a keyboard and screen-reader user meets it, page by page against the
// demo server: what Alt+letter presses, what the screen reader names each control, what a label
// showing a value says, and whether Tab reads a group the way the eye does.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "MessageBoxResponder.h"
#include "fAnticoagulator.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QChartView>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <map>
#include <optional>

namespace {

// The letter after the single ampersand of a caption, lower case; none for "&&" alone.
QChar mnemonic(const QString &caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

QString plain(const QString &text) {
    QString shown = text;
    if (Qt::mightBeRichText(shown)) {
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
    }
    shown.remove(u'&');
    return shown.simplified();
}

QString describe(const QWidget *widget) {
    QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QStringLiteral(" \"") + button->text() + u'"';
    else if (auto *label = qobject_cast<const QLabel *>(widget))
        name += QStringLiteral(" \"") + label->text() + u'"';
    else if (auto *group = qobject_cast<const QGroupBox *>(widget))
        name += QStringLiteral(" \"") + group->title() + u'"';
    return name;
}

QString accessibleText(QWidget *widget, QAccessible::Text which) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(which) : QString();
}

bool shown(const QWidget *widget, const QWidget &window) {
    return widget->isVisibleTo(&window) && !widget->window()->isHidden() && widget->window() == &window;
}

// The controls Tab reaches, in the order it reaches them.
QList<QWidget *> tabChain(QWidget &window) {
    QList<QWidget *> chain;
    for (QWidget *w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && shown(w, window) && !w->focusProxy())
            chain << w;
    return chain;
}

QGroupBox *enclosingGroup(QWidget *widget) {
    for (QWidget *p = widget->parentWidget(); p; p = p->parentWidget())
        if (auto *group = qobject_cast<QGroupBox *>(p))
            return group;
    return nullptr;
}

QRect frameIn(const QWidget *widget, const QWidget &window) {
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// What the rules find in the window as it stands, one line per fault, naming the controls.
QStringList faultsOf(QWidget &window) {
    QStringList faults;

    // Alt+letter: the menu bar's titles, the visible tabs' titles and every visible caption share it.
    std::map<QChar, QStringList> byLetter;
    if (auto *main = qobject_cast<QMainWindow *>(&window))
        for (QAction *menu : main->menuBar()->actions())
            if (menu->isVisible() && !mnemonic(menu->text()).isNull())
                byLetter[mnemonic(menu->text())] << QStringLiteral("menu \"") + menu->text() + u'"';
    for (QTabBar *tabs : window.findChildren<QTabBar *>()) {
        if (!shown(tabs, window))
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && !mnemonic(tabs->tabText(i)).isNull())
                byLetter[mnemonic(tabs->tabText(i))] << QStringLiteral("tab \"") + tabs->tabText(i) + u'"';
    }
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!shown(widget, window))
            continue;
        QString caption;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            caption = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget); label && label->buddy())
            caption = label->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget); group && group->isCheckable())
            caption = group->title();
        if (!mnemonic(caption).isNull())
            byLetter[mnemonic(caption)] << describe(widget);
    }
    for (const auto &[letter, owners] : byLetter)
        if (owners.size() > 1)
            faults << QStringLiteral("Alt+%1 on %2").arg(letter.toUpper(), owners.join(QStringLiteral(", ")));

    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!shown(widget, window))
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy() &&
            accessibleText(widget, QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("no accessible name: ") + describe(widget);
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && label->pixmap().isNull() && !label->movie() && plain(label->text()).isEmpty() &&
            plain(accessibleText(widget, QAccessible::Name)).isEmpty())
            faults << QStringLiteral("blank text shown to a screen reader: ") + describe(widget);
        if (qobject_cast<QChartView *>(widget) &&
            QAccessible::queryAccessibleInterface(widget)->role() != QAccessible::Chart)
            faults << QStringLiteral("a chart not exposed as one: ") + describe(widget);
        // What a label shows, the screen reader says: an accessible name that replaces the text
        // must carry it, or the description must.
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = plain(label->text());
            const QString said = plain(accessibleText(widget, QAccessible::Name)) + u' ' +
                                 plain(accessibleText(widget, QAccessible::Description));
            if (!text.isEmpty() && !said.contains(text, Qt::CaseInsensitive))
                faults << QStringLiteral("label says \"%1\" but is read as \"%2\": %3")
                              .arg(text, said.trimmed(), describe(widget));
        }
    }

    // Tab inside a group goes down the page, and never back up to a row above the last.
    const QList<QWidget *> chain = tabChain(window);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QGroupBox *group = enclosingGroup(chain[i]);
        if (!group || group != enclosingGroup(chain[i - 1]))
            continue;
        const QRect before = frameIn(chain[i - 1], window);
        const QRect after = frameIn(chain[i], window);
        if (after.bottom() < before.top())
            faults << QStringLiteral("Tab goes up in %1: %2 then %3")
                          .arg(describe(group), describe(chain[i - 1]), describe(chain[i]));
    }
    // From one group to the next, Tab goes on down a column: never to a group wholly above the
    // one it leaves in the same column.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QGroupBox *from = enclosingGroup(chain[i - 1]);
        QGroupBox *to = enclosingGroup(chain[i]);
        if (!from || !to || from == to || from->isAncestorOf(to) || to->isAncestorOf(from))
            continue;
        const QRect before = frameIn(from, window);
        const QRect after = frameIn(to, window);
        const bool sameColumn = after.left() < before.right() && before.left() < after.right();
        if (sameColumn && after.bottom() < before.top())
            faults << QStringLiteral("Tab goes up from %1 to %2: %3 then %4")
                          .arg(describe(from), describe(to), describe(chain[i - 1]), describe(chain[i]));
    }
    return faults;
}

} // namespace

class TestWindowAccessibility : public QObject {
    Q_OBJECT
    DemoChartServer server;
    std::optional<MessageBoxResponder> boxes;
    std::optional<TfrmAnticoagulate> w;

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.start(), qPrintable(server.error()));
        boxes.emplace();
        boxes->answer(QMessageBox::Ok); // the patient's reminder, due today
        w.emplace();
        QVERIFY(server.startWindow(*w, QStringLiteral("1001"), QStringLiteral("DEMOPROV1;PROVIDER#1")));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*w));
    }
    void cleanupTestCase() {
        w.reset();
        boxes.reset();
        DemoChartServer::signOff();
    }

    void everyPage_data() {
        QTest::addColumn<QString>("page");
        // Buttons pressed on the page first, for the panel they open, and whether a box is
        // answered on the way.
        QTest::addColumn<QStringList>("opening");
        QTest::addColumn<bool>("boxOnTheWay");
        for (const char *page :
             {"tsDem", "tsUp", "tsFlow", "tsOLD", "tsNewFSEntry", "tsComplications", "tsExit", "tsSTAT"})
            QTest::newRow(page) << QString::fromLatin1(page) << QStringList() << false;
        QTest::newRow("tsExit letter") << "tsExit" << QStringList{"btnCV", "rbMC"} << false;
        QTest::newRow("tsExit missed appointment letter") << "tsExit" << QStringList{"btnMA"} << false;
        // Edit mode asks for a row first.
        QTest::newRow("tsFlow editing") << "tsFlow" << QStringList{"btnEdit"} << true;
    }
    void everyPage() {
        QFETCH(QString, page);
        QFETCH(QStringList, opening);
        QFETCH(bool, boxOnTheWay);
        showPage(*w, page);
        // A letter needs a draw ahead, on a day no question is asked about.
        QDate ahead = Clock::today().addDays(10);
        while (ahead.dayOfWeek() != Qt::Wednesday)
            ahead = ahead.addDays(1);
        control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"))->setDate(ahead);
        if (boxOnTheWay)
            boxes->answer(QMessageBox::Ok);
        for (const QString &button : opening)
            control<QAbstractButton>(*w, page + u'/' + button)->click();
        QVERIFY(boxes->allAnswersUsed());
        QTest::qWait(0);
        const QStringList faults = faultsOf(*w);
        // The open letter shares the window with the visit type and the menus, and its captions
        // with today's wording run short of letters: Hold, Take, OK and the medication choices.
        if (QByteArray(QTest::currentDataTag()) == "tsExit letter")
            QEXPECT_FAIL("", "the letter's captions need new wording to get letters of their own", Continue);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(TestWindowAccessibility)
#include "tst_window_accessibility.moc"
