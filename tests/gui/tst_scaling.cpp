/*
 * Checks how forms laid out in an 8-point font are scaled to the main window's font, and how text
 * is wrapped to a width. init creates a main window with a 16-point font, and the scaling takes
 * its target from there, so that window has to exist before a form is scaled. The form tests take
 * a window from smallWindow, scale it and compare its geometry and fonts with expected values,
 * many of them worked out through Ratios. The wrapping test stands apart and runs from a table of
 * texts, widths and expected lines.
 */
#include "QZUtils.h"
#include "Screenshot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>

namespace {
QFont sized(int points) {
    return QFont(QStringLiteral("DejaVu Sans"), points);
}

// The ratios the scaling is defined by, measured here independently of the code under test.
struct Ratios {
    double across, down;
    // Rounds halves up, for values that are not negative. At a ratio of 1.75, h(10) is int(17.5 +
    // 0.5) = 18 and h(50) is int(87.5 + 0.5) = 88.
    int h(int x) const { return int(x * across + 0.5); }
    int v(int y) const { return int(y * down + 0.5); }
};
Ratios ratios(const QFont &from, const QFont &to) {
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average over 52 letters is cut to whole pixels before the ratio is taken. A width of 380
    // gives 7, not 7.3, so dividing the full widths instead could shift the expected sizes.
    const int fromWidth = QFontMetrics(from).horizontalAdvance(alphabet) / 52;
    const int toWidth = QFontMetrics(to).horizontalAdvance(alphabet) / 52;
    return {double(toWidth) / fromWidth, double(QFontMetrics(to).height()) / QFontMetrics(from).height()};
}
} // namespace

class TestScaling : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { mainWindow.reset(); }

    void applicationFontBeforeAndWithMainWindow();
    void anchoredChildrenKeepTheirDistances();
    void fontsOfTheWindowsSizeAreScaled();
    void columnsAndGridRows();
    void anchoredFormKeepsChildrenInPlace();
    void windowStaysOnTheWorkArea();
    void wrapTextToWidth_data();
    void wrapTextToWidth();

private:
    // A 200 x 100 window laid out by hand in an 8-point font.
    std::unique_ptr<QWidget> smallWindow();

    std::unique_ptr<QMainWindow> mainWindow;
};

void TestScaling::init() {
    mainWindow = std::make_unique<QMainWindow>();
    mainWindow->setFont(sized(16));
}

// The children cover different anchor cases: topLeft has no SetAnchors call, stretched is tied to
// both sides, bottomRight to the far corner, and inner to the right edge of panel rather than of
// the window. The window owns them through their parents, so deleting it deletes them.
std::unique_ptr<QWidget> TestScaling::smallWindow() {
    auto window = std::make_unique<QWidget>();
    window->setFont(sized(8));
    window->setGeometry(20, 20, 200, 100);
    auto *button = new QPushButton("OK", window.get());
    button->setObjectName("topLeft");
    button->setGeometry(10, 10, 50, 20);
    auto *edit = new QLineEdit(window.get());
    edit->setObjectName("stretched");
    edit->setGeometry(10, 40, 180, 20);
    SetAnchors(edit, Anchor::Left | Anchor::Right | Anchor::Top);
    auto *label = new QLabel("corner", window.get());
    label->setObjectName("bottomRight");
    label->setGeometry(140, 70, 50, 20);
    SetAnchors(label, Anchor::Right | Anchor::Bottom);
    auto *panel = new QFrame(window.get());
    panel->setObjectName("panel");
    panel->setGeometry(70, 5, 120, 30);
    auto *inner = new QLabel("inner", panel);
    inner->setObjectName("inner");
    inner->setGeometry(60, 5, 50, 20);
    SetAnchors(inner, Anchor::Right | Anchor::Top);
    return window;
}

void TestScaling::applicationFontBeforeAndWithMainWindow() {
    QCOMPARE(ApplicationFont().pointSize(), 16);
    // With the main window gone the font falls back to 8-point MS Sans Serif. The second reset in
    // cleanup then finds an empty pointer and does nothing.
    mainWindow.reset();
    QCOMPARE(ApplicationFont().family(), "MS Sans Serif");
    QCOMPARE(ApplicationFont().pointSize(), 8);
}

void TestScaling::anchoredChildrenKeepTheirDistances() {
    auto window = smallWindow();
    const Ratios r = ratios(sized(8), sized(16));
    // Guards the test itself: if both fonts measured nearly alike, the geometry checks below would
    // pass without any scaling.
    QVERIFY(r.across > 1.5 && r.down > 1.5);
    ScaleFormToMainFont(window.get());

    const int W = r.h(200), H = r.v(100);
    QCOMPARE(window->size(), QSize(W, H));
    QCOMPARE(window->findChild<QWidget *>("topLeft")->geometry(), QRect(r.h(10), r.v(10), r.h(50), r.v(20)));
    QCOMPARE(window->findChild<QWidget *>("stretched")->geometry(),
             QRect(r.h(10), r.v(40), W - r.h(200 - 180), r.v(20)));
    const QRect corner = window->findChild<QWidget *>("bottomRight")->geometry();
    QCOMPARE(corner, QRect(W - r.h(200 - 140), H - r.v(100 - 70), r.h(50), r.v(20)));
    // What a user sees: the margins to the right and bottom grow with the font.
    QVERIFY(qAbs((W - corner.x() - corner.width()) - r.h(10)) <= 1);
    QVERIFY(qAbs((H - corner.y() - corner.height()) - r.v(10)) <= 1);
    // A panel's children are scaled within the panel.
    const QRect panel = window->findChild<QWidget *>("panel")->geometry();
    QCOMPARE(panel, QRect(r.h(70), r.v(5), r.h(120), r.v(30)));
    QCOMPARE(window->findChild<QWidget *>("inner")->geometry(),
             QRect(panel.width() - r.h(120 - 60), r.v(5), r.h(50), r.v(20)));
    window->show();
    saveScreenshot(window.get(), "ScaledWindow");
}

void TestScaling::fontsOfTheWindowsSizeAreScaled() {
    auto window = smallWindow();
    auto *ownFont = new QLabel("own font", window.get());
    // This font is set on the label itself but has the window's size, so the size follows and the
    // family stays. The 11-point label below must be left alone.
    ownFont->setFont(QFont("DejaVu Serif", 8));
    auto *otherSize = new QLabel("other size", window.get());
    otherSize->setFont(sized(11));
    auto *rich = new QTextEdit(window.get());
    rich->setFont(sized(8));
    rich->setPlainText("note text");
    QTextCursor selection(rich->document());
    // Selects "ote": the second call moves the position to 4 and keeps the anchor at 1. Scaling
    // must change the text's format without losing this selection.
    selection.setPosition(1);
    selection.setPosition(4, QTextCursor::KeepAnchor);
    rich->setTextCursor(selection);

    ScaleFormToMainFont(window.get());
    QCOMPARE(window->font().pointSize(), 16);
    QCOMPARE(window->font().family(), "DejaVu Sans");
    QCOMPARE(window->findChild<QWidget *>("topLeft")->font().pointSize(), 16); // from the window
    QCOMPARE(ownFont->font().pointSize(), 16);
    QCOMPARE(ownFont->font().family(), "DejaVu Serif");
    QCOMPARE(otherSize->font().pointSize(), 11);
    QCOMPARE(rich->font().pointSize(), 16);
    QTextCursor text(rich->document());
    text.setPosition(2);
    QCOMPARE(text.charFormat().fontPointSize(), 16.0);
    QCOMPARE(rich->textCursor().selectionStart(), 1);
    QCOMPARE(rich->textCursor().selectionEnd(), 4);
}

void TestScaling::columnsAndGridRows() {
    auto window = smallWindow();
    auto *list = new QTreeWidget(window.get());
    list->setColumnCount(2);
    list->header()->resizeSection(0, 60);
    list->header()->resizeSection(1, 40);
    auto *grid = new QTableWidget(3, 2, window.get());
    const Ratios r = ratios(sized(8), sized(16));

    ScaleFormToMainFont(window.get());
    QCOMPARE(list->header()->sectionSize(0), r.h(60));
    QCOMPARE(list->header()->sectionSize(1), r.h(40));
    // The row height comes from the new font alone, one and a half times its height in whole
    // pixels: 19 gives 57 / 2 = 28. The columns above are scaled from their old widths.
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), QFontMetrics(sized(16)).height() * 3 / 2);
}

void TestScaling::anchoredFormKeepsChildrenInPlace() {
    auto window = smallWindow();
    // This sets both minimum and maximum to 200 x 100, so the scaling has to move those limits as
    // well or the window could not grow.
    window->setFixedSize(200, 100);
    const Ratios r = ratios(sized(8), sized(16));
    ScaleAnchoredFormToMainFont(window.get());
    QCOMPARE(window->size(), QSize(r.h(200), r.v(100)));
    QCOMPARE(window->minimumSize(), window->maximumSize()); // still a fixed size
    // The window and its font grow, but the children keep their old geometry, even the label tied
    // to the bottom right corner.
    QCOMPARE(window->findChild<QWidget *>("topLeft")->geometry(), QRect(10, 10, 50, 20));
    QCOMPARE(window->findChild<QWidget *>("bottomRight")->geometry(), QRect(140, 70, 50, 20));
    QCOMPARE(window->font().pointSize(), 16);
}

void TestScaling::windowStaysOnTheWorkArea() {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    auto window = smallWindow();
    // At 200 pixels wide the window already sticks out on the right before it is scaled, and it
    // must be pulled back in.
    window->move(work.right() - 100, work.bottom() - 50);
    ScaleFormToMainFont(window.get());
    QVERIFY2(work.contains(window->geometry()), qPrintable(QString("%1,%2 %3x%4")
                                                               .arg(window->x())
                                                               .arg(window->y())
                                                               .arg(window->width())
                                                               .arg(window->height())));

    // Going from 8 to 200 points is a factor of about 25, or roughly 5000 x 2500 pixels, so on an
    // ordinary screen the size must be limited too, not just the position.
    mainWindow->setFont(sized(200));
    auto huge = smallWindow();
    ScaleFormToMainFont(huge.get());
    QVERIFY(work.contains(huge->geometry()));
}

void TestScaling::wrapTextToWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the line that must just fit
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("bracket starts a word, wide") << "one (two)"
                                                 << "one (two)" << QStringList{"one (two)"};
    QTest::newRow("bracket starts a word, narrow") << "one (two)"
                                                   << "one (tw" << QStringList{"one", "(two)"};
    // The hyphen splits the text into two words, and words that fit on one line are joined with a
    // blank, which gives "a- b".
    QTest::newRow("break after hyphen, rejoined") << "a-b"
                                                  << "a- b" << QStringList{"a- b"};
    QTest::newRow("break after hyphen, narrow") << "a-b"
                                                << "a-" << QStringList{"a-", "b"};
    QTest::newRow("blanks, tabs and CR separate") << "INR  high\tgoal\rmet"
                                                  << "INR high goal met" << QStringList{"INR high goal met"};
    QTest::newRow("break after a dot") << "2.5"
                                       << "2. 5" << QStringList{"2. 5"};
    QTest::newRow("LF is an ordinary character") << "a\nb c"
                                                 << "a\nb c" << QStringList{"a\nb c"};
    // The long word is not cut but gets a line of its own, although it is wider than the limit.
    QTest::newRow("word wider than the width") << "x anticoagulation y"
                                               << "x y" << QStringList{"x", "anticoagulation", "y"};
    QTest::newRow("quote after a word ends it") << "say\"so\""
                                                << "say\" so\"" << QStringList{"say\" so\""};
    QTest::newRow("empty") << ""
                           << "" << QStringList{};
}

void TestScaling::wrapTextToWidth() {
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(QStringList, expected);
    const QFontMetrics metrics(sized(10));
    // The limit is measured with the same metrics the function gets, so a line exactly as wide as
    // the limit has to be accepted.
    QCOMPARE(WrapTextToWidth(text, metrics.horizontalAdvance(widthOf), metrics), expected);
}

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
