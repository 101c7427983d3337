// The lookup window's result area: its hint rows as high as their wrapped text, hidden rows one
// pixel high, the label column from the widest label, and a new layout on every change.
#include "TreeGridFrame.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// Long enough to wrap at 220 pixels and to overflow a tree 300 pixels wide, yet it fits on one
// line in a frame of 900.
const QString longText = QStringLiteral("Nondisplaced fracture of lateral end of left clavicle, subsequent "
                                        "encounter for fracture with delayed healing");

// Builds an entry without children; a caller that needs a tree appends them. All entries share one
// KUID, so tests tell them apart by text and code.
LexTreeEntry entry(const QString &text, const QString &code) {
    LexTermFields term;
    term.KUID = QStringLiteral("1");
    term.Text = text;
    term.CodeSys = QStringLiteral("ICD-10-CM");
    term.Code = code;
    return {term, {}};
}

} // namespace

class TestTreeGridFrame : public QObject {
    Q_OBJECT

    int lineHeight(const TTreeGridFrame &frame) { return QFontMetrics(frame.font()).height(); }

    // Whole lines and the gaps between them: lines x line height + (lines - 1) x gap.
    int linesIn(const TTreeGridFrame &frame, int height) {
        // Adding one gap makes the height an exact multiple of line plus gap. With a line of 15
        // and a gap of 4, three lines are 53 high, and (53 + 4) / 19 = 3. Any height that is not a
        // whole number of lines gives -1 and fails the comparison.
        const int step = lineHeight(frame) + frame.VertPanelSpace();
        return (height + frame.VertPanelSpace()) % step == 0 ? (height + frame.VertPanelSpace()) / step : -1;
    }

private slots:
    void aRowIsAsHighAsItsWrappedText() {
        TTreeGridFrame frame;
        frame.resize(900, 400);
        frame.show();
        frame.SetTerms({entry(longText, "S42.035G"), entry("Cholera", "A00")});
        frame.SetSelectedNode(frame.FindNode("cholera"));
        QCOMPARE(frame.DescText->text(), QStringLiteral("Cholera"));
        QCOMPARE(frame.DescText->height(), lineHeight(frame));

        frame.SetSelectedNode(frame.FindNode(longText));
        QCOMPARE(frame.CodeTitle->text(), QStringLiteral("ICD-10-CM:  "));
        QCOMPARE(linesIn(frame, frame.DescText->height()), 1);
        // Only the width changes here; the selection stays. The row must be laid out again by the
        // resize alone.
        frame.resize(220, 400);
        const int narrow = linesIn(frame, frame.DescText->height());
        // The height is printed on failure because a count of -1 would not show how far off it
        // was.
        QVERIFY2(narrow >= 3, qPrintable(QString::number(frame.DescText->height())));
        // The gap between wrapped lines is part of the height.
        frame.SetVertPanelSpace(10);
        // The helper reads the new gap as well, so an equal count means the height grew by exactly
        // one increase for each gap between lines.
        QCOMPARE(linesIn(frame, frame.DescText->height()), narrow);
        // So is the font.
        const int before = frame.DescText->height();
        QFont bigger = frame.font();
        bigger.setPointSize(bigger.pointSize() * 2);
        frame.setFont(bigger);
        // Only growth is checked, because a larger font can also wrap the text into more lines.
        QVERIFY(frame.DescText->height() > before);
    }

    void hiddenRowsAndTheLabelColumn() {
        TTreeGridFrame frame;
        frame.resize(600, 300);
        frame.show();
        // This label is given text now because it sets the column width once the description is
        // hidden further down.
        frame.TargetTitle->setText(QStringLiteral("ICD-9-CM:  "));
        frame.SetShowTargetCode(false);
        QCOMPARE(frame.TargetText->height(), 1);
        // isVisible() is also false when a parent is hidden, so the frame has to be shown for this
        // to say something about the row.
        QVERIFY(!frame.TargetText->isVisible());
        frame.SetShowTargetCode(true);
        QCOMPARE(frame.TargetText->height(), lineHeight(frame));

        const int widest = frame.DescTitle->fontMetrics().horizontalAdvance(frame.DescTitle->text());
        // The column is the widest label plus the horizontal space, which is 8 until it is set. A
        // label 60 wide puts the text at 68, and at 80 once the space is 20.
        QCOMPARE(frame.DescText->x(), widest + 8);
        frame.SetHorizPanelSpace(20);
        QCOMPARE(frame.DescText->x(), widest + 20);
        QCOMPARE(frame.DescTitle->width(), widest + 20);
        frame.SetShowDescription(false);
        QCOMPARE(frame.DescText->height(), 1);
        // Without the description the widest shown label sets the column.
        const int codeWidest = frame.TargetTitle->fontMetrics().horizontalAdvance(frame.TargetTitle->text());
        QCOMPARE(frame.CodeText->x(), codeWidest + 20);
    }

    void findingANodeIgnoresCaseAndTheStar() {
        TTreeGridFrame frame;
        LexTreeEntry parent = entry("Atrial fibrillation and flutter *", "I48");
        parent.children.append(entry("Unspecified atrial fibrillation", "I48.91"));
        frame.SetTerms({parent});
        // The stored text ends in a star that the search text leaves out, and the case differs
        // too.
        QCOMPARE(frame.FindNode("ATRIAL FIBRILLATION AND FLUTTER")->Code, QStringLiteral("I48"));
        QCOMPARE(frame.FindNode("unspecified atrial fibrillation")->Code, QStringLiteral("I48.91"));
        // The start of a text is not enough: without a full match the result is null.
        QVERIFY(!frame.FindNode("atrial"));
    }

    void aNodesHintOnlyWhenItIsTooWide_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hint");
        QTest::newRow("fits") << "Cholera" << false;
        QTest::newRow("too wide") << longText << true;
    }

    void aNodesHintOnlyWhenItIsTooWide() {
        QFETCH(QString, text);
        QFETCH(bool, hint);
        TTreeGridFrame frame;
        frame.resize(300, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.SetTerms({entry(text, "X")});
        QWidget *viewport = frame.tv->viewport();
        const QPoint at = frame.tv->visualItemRect(frame.tv->topLevelItem(0)).center();
        // The help event carries the position twice, relative to the viewport and on the screen.
        // It is sent by hand, so no real mouse has to rest on the node.
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        // When no hint is expected both sides are empty, so one comparison covers whether the hint
        // appears and what it says.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), hint ? text : QString());
        // The tooltip belongs to the whole application and would otherwise still be showing when
        // the next row starts.
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestTreeGridFrame)
#include "tst_treegridframe.moc"
