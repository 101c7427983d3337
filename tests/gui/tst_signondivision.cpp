/*
 * Exercises the division list both as a window built directly from its lines and through
 * SelectDivision, which shows it modally and returns the text of the picked item. Each line holds
 * "^" separated pieces: the second is the name, the third the number shown in parentheses before
 * it, and a "1" in the fourth marks the default. Tests that call SelectDivision line up their
 * answer first, because the call returns only once the window has closed.
 */
#include "ModalAnswer.h"
#include "Screenshot.h"
#include "SelDiv.h"
#include "tst_signon_helpers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class TestSignonDivision : public QObject {
    Q_OBJECT
private slots:
    void itemsAndPreselection_data();
    void itemsAndPreselection();
    void okWithoutSelectionStays();
    void doubleClickPicks();
    void cancelPicksNothing();
    void helpText();
    void screenshot();
};

void TestSignonDivision::itemsAndPreselection_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("preselected");
    QTest::newRow("second is the default") << QStringList{"1^EAST CLINIC^500^", "2^WEST CLINIC^501^1"}
                                           << QStringList{"(500) EAST CLINIC", "(501) WEST CLINIC"} << 1;
    // The default is the first line but must be preselected at row 1, since sorting puts "(612)
    // CENTRAL" before "(650) NORTH". The row has to be worked out on the sorted items.
    QTest::newRow("sorted by item text")
        << QStringList{"9^NORTH^650^1", "3^CENTRAL^612^"} << QStringList{"(612) CENTRAL", "(650) NORTH"} << 1;
    QTest::newRow("last default wins") << QStringList{"1^A^100^1", "2^B^200^1", "3^C^300^"}
                                       << QStringList{"(100) A", "(200) B", "(300) C"} << 1;
    // A "0" and a missing fourth piece both count as not being the default; -1 is the row
    // QListWidget reports when there is no current item.
    QTest::newRow("no default") << QStringList{"1^A^100^0", "2^B^200"} << QStringList{"(100) A", "(200) B"}
                                << -1;
}

void TestSignonDivision::itemsAndPreselection() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, items);
    QFETCH(int, preselected);
    TSelDivForm window(lines);
    QCOMPARE(window.windowTitle(), QStringLiteral("Select Division"));
    QCOMPARE(window.lblMustSelect->text(), QStringLiteral("Must Select Division To Continue Signon!"));
    QStringList shown;
    for (int i = 0; i < window.DivListBox->count(); ++i)
        shown.append(window.DivListBox->item(i)->text());
    QCOMPARE(shown, items);
    QCOMPARE(window.DivListBox->currentRow(), preselected);
    QVERIFY(window.SelectedDivision.isEmpty());
    QVERIFY(window.btnOK->isDefault());
}

void TestSignonDivision::okWithoutSelectionStays() {
    BoxRecorder boxes;
    answerModal<TSelDivForm>([&boxes](TSelDivForm *window) {
        // Lined up before the click, because the click itself does not return until the message
        // box has been answered.
        boxes.answerNext();
        QTest::mouseClick(window->btnOK, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{"A Division was not selected!"});
        QVERIFY(window->isVisible());
        window->DivListBox->setCurrentRow(0);
        QTest::keyClick(window->DivListBox, Qt::Key_Return);
    });
    // Neither line is marked as the default; a preselected row would let the first OK click
    // through.
    QCOMPARE(SelectDivision({"1^EAST CLINIC^500^", "2^WEST CLINIC^501^"}),
             QStringLiteral("(500) EAST CLINIC"));
}

void TestSignonDivision::doubleClickPicks() {
    answerModal<TSelDivForm>([](TSelDivForm *window) {
        QListWidget *list = window->DivListBox;
        // visualItemRect() gives viewport coordinates, so the clicks must go to the viewport and
        // not to the list. Row 1 is not the default, so the result can only come from the double
        // click.
        const QRect row = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    QCOMPARE(SelectDivision({"1^EAST CLINIC^500^1", "2^WEST CLINIC^501^"}),
             QStringLiteral("(501) WEST CLINIC"));
}

void TestSignonDivision::cancelPicksNothing() {
    answerModal<TSelDivForm>(
        [](TSelDivForm *window) { QTest::mouseClick(window->btnCancel, Qt::LeftButton); });
    // The only division is preselected, and Cancel must still give an empty text.
    QCOMPARE(SelectDivision({"1^EAST CLINIC^500^1"}), QString());
}

void TestSignonDivision::helpText() {
    TSelDivForm window({"1^EAST CLINIC^500^1"});
    BoxRecorder boxes;
    boxes.answerNext();
    QTest::mouseClick(window.btnHelp, Qt::LeftButton);
    QCOMPARE(boxes.texts,
             QStringList{"Select a division from the list and click OK.  A division must be selected in "
                         "order to continue with your signon.  To abort process click on Cancel but "
                         "signon will NOT be completed."});
}

void TestSignonDivision::screenshot() {
    TSelDivForm window({"7^WEST CLINIC^501^1", "4^EAST CLINIC^500^", "9^ANTICOAGULATION CLINIC^500A^"});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!saveScreenshot(&window, QStringLiteral("signon-division")).isEmpty());
}

QTEST_MAIN(TestSignonDivision)
#include "tst_signondivision.moc"
