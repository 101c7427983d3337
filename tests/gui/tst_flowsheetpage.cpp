// The "Flowsheet" page: the grid of entries, an entry's comments or complications, and the page
// of a patient without entries.
#include "Controls.h"
#include "FlowsheetPage.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "Screenshot.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Entries numbered 1..count a week apart, each with one comment; every fifth has a complication.
QStringList flowsheetLines(int count) {
    QStringList lines;
    // The two numbers that open an entry's first line say how many comment lines and then how many
    // complication lines follow. Entry 3 opens with "1,0|01/22/26^3^2.3" and takes two lines in
    // all; entry 5 opens with "2,1|" and takes four. The counts must match the lines added below.
    for (int i = 1; i <= count; ++i) {
        const bool complication = i % 5 == 0;
        lines << QStringLiteral("%1,%2|%3^%4^2.%5^QZMC^5^35^5|5|5|5|5|5|5^Y")
                     .arg(complication ? 2 : 1)
                     .arg(complication ? 1 : 0)
                     .arg(QDate(2026, 1, 1).addDays(7 * i).toString("MM/dd/yy"))
                     .arg(i)
                     .arg(i % 10);
        lines << QStringLiteral("Entry %1 comment").arg(i);
        if (complication)
            lines << QStringLiteral("Next draw: later") << QStringLiteral("Minor bleeding %1").arg(i);
    }
    return lines;
}

} // namespace

class TestFlowsheetPage : public QObject {
    Q_OBJECT
private slots:
    void gridShowsTheEntries();
    void manyEntriesOpenOnTheLastRows_data();
    void manyEntriesOpenOnTheLastRows();
    void selectingACell_data();
    void selectingACell();
    void pageWithoutEntries();
};

// Reads the grid without showing the page: ShowFlowsheet alone has to fill the cells.
void TestFlowsheetPage::gridShowsTheEntries() {
    TFlowsheetPage page;
    page.ShowFlowsheet(ParseFlowsheet(flowsheetLines(5)));
    REQUIRE_CONTROL(grid, QTableWidget, page, "stgAC");
    QStringList headers;
    for (int c = 0; c < grid->columnCount(); ++c)
        headers << grid->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"INR date", "INR", "Pt Notice", "TWD", "Comp"}));
    // One row per line of the answer, the rows after the entries empty.
    QCOMPARE(grid->rowCount(), 12);
    // Row 0 is entry 1, dated one week after January 1, with the INR 2.1 made from its number.
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("01/08/26"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("2.1"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Y"));
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("35"));
    QCOMPARE(grid->item(0, 4)->text(), QString());
    // Row 4 is entry 5, the only one of the five with a complication. The mark includes a leading
    // space.
    QCOMPARE(grid->item(4, 4)->text(), QStringLiteral(" *"));
    // A screen reader hears what the mark means.
    QAccessibleTableInterface *cells = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->cellAt(4, 4)->text(QAccessible::Name), QStringLiteral("Complications noted"));
    QCOMPARE(cells->cellAt(0, 4)->text(QAccessible::Name), QString());
    // The rows after the entries hold no items at all, so code that reads a cell there has to
    // expect a null pointer.
    QCOMPARE(grid->item(5, 0), nullptr);
}

// From 10 entries on, the expected top row is the number of entries less 8: 10 gives 2 and 20
// gives 12. The grid has more rows than entries (48 for 20 entries), so the last entry need not
// sit at the bottom.
void TestFlowsheetPage::manyEntriesOpenOnTheLastRows_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("topRow");
    QTest::newRow("9 entries stay at the top") << 9 << 0;
    // The grid's top row 13 below its header row is the table's row 12.
    QTest::newRow("10 entries") << 10 << 2;
    QTest::newRow("20 entries") << 20 << 12;
}

void TestFlowsheetPage::manyEntriesOpenOnTheLastRows() {
    QFETCH(int, entries);
    QFETCH(int, topRow);
    TFlowsheetPage page;
    // A fixed size keeps the number of visible rows the same; a page tall enough for all rows
    // would have nothing to scroll.
    page.resize(420, 380);
    page.ShowFlowsheet(ParseFlowsheet(flowsheetLines(entries)));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    REQUIRE_CONTROL(grid, QTableWidget, page, "stgAC");
    // rowAt(0) is the row at the upper edge of the visible part. The retry allows for scrolling
    // that settles only after the page is shown.
    QTRY_COMPARE(grid->rowAt(0), topRow);
    if (entries == 20)
        QVERIFY(!saveScreenshot(&page, "flowsheetpage").isEmpty());
}

void TestFlowsheetPage::selectingACell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("a date cell") << 1 << 0 << "Comments:"
                                 << "Entry 2 comment";
    // Column 4 is Comp. Only there, and only with a mark, do the complications replace the
    // comments.
    QTest::newRow("a Comp cell with a mark") << 4 << 4 << "Complications Noted:"
                                             << "Minor bleeding 5";
    // Same entry as the row above but another column, so its two comment lines appear, joined by a
    // line break, without the complication.
    QTest::newRow("the INR of that entry") << 4 << 1 << "Comments:"
                                           << "Entry 5 comment\nNext draw: later";
    // Without a mark the Comp column acts like the other columns and shows the comments.
    QTest::newRow("a Comp cell without a mark") << 3 << 4 << "Comments:"
                                                << "Entry 4 comment";
}

void TestFlowsheetPage::selectingACell() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TFlowsheetPage page;
    page.ShowFlowsheet(ParseFlowsheet(flowsheetLines(6)));
    REQUIRE_CONTROL(grid, QTableWidget, page, "stgAC");
    REQUIRE_CONTROL(caption, QLabel, page, "lblFlowComments");
    REQUIRE_CONTROL(comments, QPlainTextEdit, page, "memFlowComments");
    // Selecting by code stands in for a click or an arrow key. Caption and text are compared at
    // once, so the page has to update them before this call returns.
    grid->setCurrentCell(row, column);
    QCOMPARE(caption->text(), title);
    QCOMPARE(comments->toPlainText(), text);
}

void TestFlowsheetPage::pageWithoutEntries() {
    MessageBoxResponder boxes;
    TFlowsheetPage withEntries;
    // Two entries of two lines each give four rows, so row 3, selected below, exists but lies
    // after the last entry.
    withEntries.ShowFlowsheet(ParseFlowsheet(flowsheetLines(2)));
    withEntries.show();
    QVERIFY(QTest::qWaitForWindowExposed(&withEntries));
    REQUIRE_CONTROL(edit, QPushButton, withEntries, "btnEdit");
    REQUIRE_CONTROL(grid, QTableWidget, withEntries, "stgAC");
    QVERIFY(edit->isEnabled());
    // A row after the last entry has nothing to show.
    boxes.answer(MessageButton::Ok, "No results for this entry");
    grid->setCurrentCell(3, 0);
    // A count of one also shows that opening a page with entries brought up no message of its own.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("No Results"));

    TFlowsheetPage empty;
    empty.ShowFlowsheet(ParseFlowsheet({}));
    // Set up before show(), because opening the page is what brings up this message.
    boxes.answer(MessageButton::Ok,
                 "This tab is designed for editing existing flowsheet entries,\r\nbut none are yet available "
                 "for this patient.\r\n\r\nPlease use the Enter Information tab to create an initial entry.");
    empty.show();
    // The count includes the message of the first page, hence two. It is retried because this
    // message may appear only after show() has returned.
    QTRY_COMPARE(boxes.boxes().size(), 2);
    QCOMPARE(boxes.boxes()[1].caption, QStringLiteral("No Flowsheet Entries"));
    REQUIRE_CONTROL(emptyEdit, QPushButton, empty, "btnEdit");
    REQUIRE_CONTROL(emptyGrid, QTableWidget, empty, "stgAC");
    QVERIFY(!emptyEdit->isEnabled());
    // No lines in the answer means no rows either, so there is no empty row to select and no "No
    // Results" message to meet.
    QCOMPARE(emptyGrid->rowCount(), 0);
}

QTEST_MAIN(TestFlowsheetPage)
#include "tst_flowsheetpage.moc"
