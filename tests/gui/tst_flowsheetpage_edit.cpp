// The "Flowsheet" page's edit mode: its look, opening an entry into the edit gbxEdit (the fields,
// the comments without their next-draw line, who entered it), and what "&OK", "&Delete Entire
// Entry", "&Remove Complication(s)" and "&Cancel" hand on or leave as it was.
#include "Controls.h"
#include "FlowsheetPage.h"
#include "FlowsheetPageEditPanel.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "Screenshot.h"
#include "WorkstationLocale.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

// The questions word for word as the page asks them, down to the two spaces before "OK". They are
// handed to the responder together with the answer, so a change of wording on the page has to be
// repeated here.
const QString SelectRow = QStringLiteral("Select row to edit any or all contents (including COMMENTS).");
const QString ApplyQuestion = QStringLiteral("This will change the file NOW.  OK?");
const QString DeleteQuestion =
    QStringLiteral("This will delete the flow sheet entry associated with this specific date.  OK?");

// Four entries: a next-draw line last, a plain comment last with complications, no comments at
// all, and an edit line after the next-draw line.
QStringList flowsheetLines() {
    // The pair before the first bar counts the lines that follow: "1,2" is one comment line,
    // "Return 2/5", then two complication lines, "MB:" and "C:". The second caret piece is the
    // entry number, 11 to 14. Where a weekly dose is given it agrees with the seven daily ones, 7
    // x 5 = 35 and 6 x 5 + 0 = 30. Adding or dropping a line means changing the count in front of
    // it.
    return {"2,0|01/08/26^11^2.1^QZMC^5^35^5|5|5|5|5|5|5^Phone^^JSMITH",
            "Doing well",
            "Next draw: 01/22/26 -JS",
            "1,2|01/22/26^12^3.4^QZMC^5^35^5|5|5|5|5|5|5^Clinic^^",
            "Return 2/5",
            "MB:Resulting in hospitalization",
            "C:Bleeding gums",
            "0,0|02/05/26^13^^^^^^^^",
            "3,0|02/19/26^14^2.6^QZMC^5^30^5|5|5|5|5|5|0^Letter^^AB",
            "INR in goal.",
            "Next draw: 03/05/26 -AB",
            "Edited by: AB - 02/20/26 9:00:00 AM"};
}

} // namespace

// Each test gets a fresh page from init() and works it through real clicks and keys. What the page
// hands on arrives in confirmed and then goes to window, which plays the part of the surrounding
// program: it either files the change back into the page or, when a test replaces it, does
// nothing.
class TestFlowsheetPageEdit : public QObject {
    Q_OBJECT
    MessageBoxResponder *boxes = nullptr;
    // Created in init() and deleted in cleanup(). The control pointers below belong to it, so they
    // are good only between those two calls.
    TFlowsheetPage *page = nullptr;
    // The page's controls, found by name.
    QTableWidget *stgAC = nullptr;
    QPushButton *btnEdit = nullptr;
    QLabel *lblACAct = nullptr;
    QGroupBox *gbxEdit = nullptr;
    QPlainTextEdit *memFlowComments = nullptr;
    QLabel *lblFlowComments = nullptr;
    QDateEdit *dtpEdit = nullptr;
    QLineEdit *edtEditINR = nullptr;
    QLineEdit *edtPN = nullptr;
    QLineEdit *edtTWD = nullptr;
    QPlainTextEdit *memEDIT = nullptr;
    QLabel *lblEditDuz = nullptr;
    QCheckBox *ckbEditCompR = nullptr;
    QPushButton *btnEditOK = nullptr;
    QCheckBox *ckbEditDel = nullptr;
    QPushButton *btnEditCan = nullptr;
    // The changes the page has sent in the current test, oldest first; an empty list means that
    // nothing was handed on.
    QList<TEntryEdit> confirmed;
    // What the window does with a confirmed change; by default it files it.
    std::function<void(const TEntryEdit &)> window;

    // Item views take mouse events on their viewport, and visualRect() gives the cell in viewport
    // coordinates, so the click has to go to the viewport and not to the grid itself.
    void click(int row, int column = 0) {
        QTableWidget *grid = stgAC;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    }
    // The answer is queued before the click because the question comes up while the click is still
    // being handled. Each entry into edit mode uses up one such answer, so a test that opens a row
    // twice goes through here twice.
    void enterEditMode() {
        boxes->answer(MessageButton::Ok, SelectRow);
        btnEdit->click();
    }
    void open(int row) {
        enterEditMode();
        click(row);
    }
    // A cell without an item and a cell with empty text both come back as an empty string, so a
    // comparison with QString() accepts either.
    QString cell(int row, int column) const {
        const QTableWidgetItem *item = stgAC->item(row, column);
        return item ? item->text() : QString();
    }

private slots:
    void init() {
        boxes = new MessageBoxResponder;
        page = new TFlowsheetPage;
        page->resize(760, 520);
        page->ShowFlowsheet(ParseFlowsheet(flowsheetLines()));
        page->show();
        // Clicks are aimed by cell geometry and one test checks the focus, which both need a
        // window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(page));
        stgAC = findControl<QTableWidget>(*page, "stgAC");
        btnEdit = findControl<QPushButton>(*page, "btnEdit");
        lblACAct = findControl<QLabel>(*page, "lblACAct");
        gbxEdit = findControl<QGroupBox>(*page, "gbxEdit");
        memFlowComments = findControl<QPlainTextEdit>(*page, "memFlowComments");
        lblFlowComments = findControl<QLabel>(*page, "lblFlowComments");
        // The edit fields are looked up inside gbxEdit, not in the whole page, which also ties
        // them to the box that is shown and hidden.
        dtpEdit = findControl<QDateEdit>(*gbxEdit, "dtpEdit");
        edtEditINR = findControl<QLineEdit>(*gbxEdit, "edtEditINR");
        edtPN = findControl<QLineEdit>(*gbxEdit, "edtPN");
        edtTWD = findControl<QLineEdit>(*gbxEdit, "edtTWD");
        memEDIT = findControl<QPlainTextEdit>(*gbxEdit, "memEDIT");
        lblEditDuz = findControl<QLabel>(*gbxEdit, "lblEditDuz");
        ckbEditCompR = findControl<QCheckBox>(*gbxEdit, "ckbEditCompR");
        btnEditOK = findControl<QPushButton>(*gbxEdit, "btnEditOK");
        ckbEditDel = findControl<QCheckBox>(*gbxEdit, "ckbEditDel");
        btnEditCan = findControl<QPushButton>(*gbxEdit, "btnEditCan");
        // The tests use these pointers without looking at them again, so a control that was not
        // found has to end the test here.
        QVERIFY(stgAC && btnEdit && lblACAct && gbxEdit && memFlowComments && lblFlowComments && dtpEdit &&
                edtEditINR && edtPN && edtTWD && memEDIT && lblEditDuz && ckbEditCompR && btnEditOK &&
                ckbEditDel && btnEditCan);
        confirmed.clear();
        // The default accepts the change at once: ChangeFiled() runs inside the click on
        // btnEditOK, so the row and the box can be checked on the very next line.
        window = [this](const TEntryEdit &edit) { page->ChangeFiled(edit); };
        // The lambda reads window when the signal arrives, not when it is connected, so a test may
        // replace window after init(). The change is recorded before window runs and is therefore
        // counted even when nothing files it. With page as the context, the connection ends when
        // the page is deleted.
        connect(page, &TFlowsheetPage::changeConfirmed, page, [this](const TEntryEdit &edit) {
            confirmed << edit;
            window(edit);
        });
    }
    void cleanup() {
        delete page;
        // An answer left over means a question that was never asked. Queueing an answer in a test
        // is therefore also a check that its box came up.
        QVERIFY(boxes->allAnswersUsed());
        delete boxes;
    }

    void editModeLooksDifferentAndLeavesAgain() {
        // Taken before edit mode recolours the grid, since the test ends by checking that this
        // very colour comes back.
        const QColor normalBase = stgAC->palette().color(QPalette::Base);
        enterEditMode();
        // value(0) gives an empty box when none was shown, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(boxes->boxes().value(0).caption, QStringLiteral("Select Row"));
        QCOMPARE(boxes->boxes().value(0).flags, MessageFlags::Ok | MessageFlags::IconWarning);
        QCOMPARE(lblACAct->text(), QStringLiteral("EDIT MODE"));
        QCOMPARE(lblACAct->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        QCOMPARE(lblACAct->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(stgAC->palette().color(QPalette::Base), QColor(Qt::yellow));
        QCOMPARE(btnEdit->text(), QStringLiteral("Edit &Complete"));
        QCOMPARE(btnEdit->toolTip(), QStringLiteral("Edit Complete"));
        QVERIFY(gbxEdit->isHidden());
        QApplication::processEvents(); // the layout follows the button's new caption
        QVERIFY(!saveScreenshot(page, "flowsheetpage_editmode").isEmpty());

        // The same button leaves edit mode. No answer is queued for this click, as leaving is
        // expected to ask nothing.
        btnEdit->click();
        QCOMPARE(lblACAct->text(), QStringLiteral("Anticoagulation Activity (in order of INR entry)"));
        QCOMPARE(lblACAct->palette().color(QPalette::WindowText),
                 page->palette().color(QPalette::WindowText));
        QCOMPARE(stgAC->palette().color(QPalette::Base), normalBase);
        QCOMPARE(btnEdit->text(), QStringLiteral("Ed&it"));
        // Outside edit mode a click only shows the entry's comments.
        click(1);
        QVERIFY(gbxEdit->isHidden());
        QCOMPARE(memFlowComments->toPlainText(), QStringLiteral("Return 2/5"));
    }

    void openingARow_data() {
        QTest::addColumn<int>("row");
        // In the order date, INR, patient notice, weekly dose; openingARow() picks them by index.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("enteredBy");
        QTest::addColumn<bool>("complications");
        // The line that is held back from the comments box and travels with the change in
        // KeptNextDrawLine.
        QTest::addColumn<QString>("kept");
        QTest::newRow("next draw last") << 0 << QStringList{"01/08/26", "2.1", "Phone", "35"} << "Doing well"
                                        << "Entered by: JSMITH" << false << "Next draw: 01/22/26 -JS";
        // The last comment is held back even though it does not start with "Next draw:". The box
        // is then empty, and the line goes on with the prefix added: "Return 2/5" becomes "Next
        // draw: Return 2/5".
        QTest::newRow("plain comment, with complications")
            << 1 << QStringList{"01/22/26", "3.4", "Clinic", "35"} << ""
            << "" << true << "Next draw: Return 2/5";
        QTest::newRow("no comments") << 2 << QStringList{"02/05/26", "", "", ""} << ""
                                     << "" << false << "";
        // The held-back line need not be the last one. Here it is taken from the middle, and the
        // lines on either side of it close up in the box.
        QTest::newRow("an edit line after the next draw")
            << 3 << QStringList{"02/19/26", "2.6", "Letter", "30"}
            << "INR in goal.\nEdited by: AB - 02/20/26 9:00:00 AM"
            << "Entered by: AB" << false << "Next draw: 03/05/26 -AB";
    }
    void openingARow() {
        QFETCH(int, row);
        QFETCH(QStringList, fields);
        QFETCH(QString, comments);
        QFETCH(QString, enteredBy);
        QFETCH(bool, complications);
        QFETCH(QString, kept);
        open(row);
        QVERIFY(gbxEdit->isVisible());
        QCOMPARE(gbxEdit->title(), QStringLiteral("EDIT MODE - ") + fields[0]);
        QCOMPARE(dtpEdit->date().toString("MM/dd/yy"), fields[0]);
        QCOMPARE(edtEditINR->text(), fields[1]);
        QCOMPARE(edtPN->text(), fields[2]);
        QCOMPARE(edtTWD->text(), fields[3]);
        // The weekly dose is shown but not open to typing; setText() in a test still gets through.
        QVERIFY(edtTWD->isReadOnly());
        QCOMPARE(memEDIT->toPlainText(), comments);
        QCOMPARE(lblEditDuz->text(), enteredBy);
        // The checkbox is offered only for the entry that has complication lines, row 1 of the
        // four.
        QCOMPARE(ckbEditCompR->isVisible(), complications);
        // While an entry is open neither the grid nor the Edit button takes input, so a second row
        // cannot be opened over the first.
        QVERIFY(!stgAC->isEnabled());
        QVERIFY(!btnEdit->isEnabled());
        QCOMPARE(QApplication::focusWidget(), dtpEdit);

        // The kept line goes back after the edit line.
        boxes->answer(MessageButton::Yes, ApplyQuestion);
        btnEditOK->click();
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed[0].KeptNextDrawLine, kept);
        // The number comes from the entry's own second piece, as text: row 3 gives "14".
        QCOMPARE(confirmed[0].EntryNumber, QString::number(11 + row));
    }

    void aFiledChangeShowsInTheRowAndClosesThePanel() {
        open(0);
        dtpEdit->setDate(QDate(2026, 1, 9));
        edtEditINR->setText("2.4");
        edtPN->setText("Letter");
        memEDIT->setPlainText("Doing well\nLab corrected");
        boxes->answer(MessageButton::Yes, ApplyQuestion);
        btnEditOK->click();
        QCOMPARE(confirmed.size(), 1);
        // A reference into the list, which holds as long as no further change is confirmed; the
        // second open() below sends none.
        const TEntryEdit &edit = confirmed[0];
        QCOMPARE(edit.Date, QDate(2026, 1, 9));
        QCOMPARE(edit.Inr, QStringLiteral("2.4"));
        QCOMPARE(edit.PatientNotice, QStringLiteral("Letter"));
        QCOMPARE(edit.WeeklyDose, QStringLiteral("35"));
        // Only what stood in the box, one string per line. The next-draw line is not among them,
        // because it travels separately.
        QCOMPARE(edit.Comments, (QStringList{"Doing well", "Lab corrected"}));
        QVERIFY(!edit.DeleteEntry);
        QVERIFY(!edit.RemoveComplications);

        QCOMPARE((QStringList{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3)}),
                 (QStringList{"01/09/26", "2.4", "Letter", "35"}));
        QVERIFY(gbxEdit->isHidden());
        // Closing the box takes the date off its title and empties the fields, so nothing of this
        // entry is there when the next one opens.
        QCOMPARE(gbxEdit->title(), QStringLiteral("EDIT MODE"));
        QCOMPARE(edtEditINR->text(), QString());
        QCOMPARE(memEDIT->toPlainText(), QString());
        QVERIFY(stgAC->isEnabled());
        QVERIFY(!page->InEditMode());
        QCOMPARE(btnEdit->text(), QStringLiteral("Ed&it"));
        // The row's comments are the filed ones, and a second edit splits the kept line off again.
        click(0, 1);
        // The expected text is built with the same helper functions from the change itself, so the
        // test does not have to spell out the lines that record who edited and when.
        QCOMPARE(memFlowComments->toPlainText(), EditedComments(edit).join(u'\n'));
        open(0);
        QCOMPARE(memEDIT->toPlainText(),
                 QStringLiteral("Doing well\nLab corrected\n") + AuditLines(edit).first());
    }

    // A change the server did not take leaves the row as the server has it and the gbxEdit as the
    // user left it.
    void aRefusedChangeKeepsTheRowAndThePanel() {
        // A window that does nothing stands for a refusal: the page is never told that the change
        // was filed.
        window = [](const TEntryEdit &) {};
        open(1);
        edtEditINR->setText("3.9");
        ckbEditCompR->click();
        boxes->answer(MessageButton::Yes, ApplyQuestion);
        btnEditOK->click();
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(cell(1, 1), QStringLiteral("3.4"));
        // The mark for complications in column 4. It has to stay although the user ticked their
        // removal, because the removal was not filed.
        QCOMPARE(cell(1, 4), QStringLiteral(" *"));
        QVERIFY(gbxEdit->isVisible());
        QCOMPARE(edtEditINR->text(), QStringLiteral("3.9"));
        QVERIFY(ckbEditCompR->isChecked());
        // Empty from the start, not cleared: the only comment of row 1, "Return 2/5", is held back
        // when the entry opens.
        QCOMPARE(memEDIT->toPlainText(), QString());
        QVERIFY(!stgAC->isEnabled());
    }

    void noToTheQuestionSendsNothing() {
        open(0);
        edtEditINR->setText("2.9");
        boxes->answer(MessageButton::No, ApplyQuestion);
        btnEditOK->click();
        QVERIFY(confirmed.isEmpty());
        // Answering No returns the user to the open box with the typed value, so the change can be
        // corrected or cancelled.
        QVERIFY(gbxEdit->isVisible());
        QCOMPARE(edtEditINR->text(), QStringLiteral("2.9"));
    }

    void removingComplicationsClearsTheMark() {
        open(1);
        ckbEditCompR->click();
        boxes->answer(MessageButton::Yes, ApplyQuestion);
        btnEditOK->click();
        QCOMPARE(confirmed.size(), 1);
        QVERIFY(confirmed[0].RemoveComplications);
        QCOMPARE(cell(1, 4), QString());
        // The click goes to the mark's own column, where complications would be shown; with them
        // gone the label announces plain comments.
        click(1, 4);
        QCOMPARE(lblFlowComments->text(), QStringLiteral("Comments:"));
    }

    // Deleting asks two questions in a row, first about the deletion and then about the change. An
    // applyAnswer of 0 means that the second question is not expected, so no answer is queued for
    // it.
    void deletingTheEntry_data() {
        QTest::addColumn<int>("deleteAnswer");
        QTest::addColumn<int>("applyAnswer");
        QTest::addColumn<bool>("filed");
        QTest::newRow("filed") << MessageButton::Yes << MessageButton::Yes << true;
        QTest::newRow("refused by the server") << MessageButton::Yes << MessageButton::Yes << false;
        QTest::newRow("no to the change") << MessageButton::Yes << MessageButton::No << false;
        QTest::newRow("no to the deletion") << MessageButton::No << 0 << false;
    }
    void deletingTheEntry() {
        QFETCH(int, deleteAnswer);
        QFETCH(int, applyAnswer);
        QFETCH(bool, filed);
        // The refusal is chosen by the name of the data row. If that row is renamed without this
        // string, the default window files the deletion and the check on gbxEdit fails.
        const bool refused = QByteArray(QTest::currentDataTag()) == "refused by the server";
        if (refused)
            window = [](const TEntryEdit &) {};
        open(0);
        // Typed values that differ from the stored ones, to tell them apart later: a deletion must
        // carry the stored 8 January, not this 3 January, and a deletion that is not filed must
        // bring the typed ones back.
        dtpEdit->setDate(QDate(2026, 1, 3));
        edtEditINR->setText("2.2");
        boxes->answer(deleteAnswer, DeleteQuestion);
        if (applyAnswer)
            boxes->answer(applyAnswer, ApplyQuestion);
        ckbEditDel->click();
        // The checkbox works like a button: it starts the questions and is unticked again whatever
        // the answers were.
        QVERIFY(!ckbEditDel->isChecked());
        QCOMPARE(confirmed.size(), applyAnswer == MessageButton::Yes ? 1 : 0);
        if (!confirmed.isEmpty()) {
            // The stored date, every field and the comments empty, the entry marked deleted.
            const TEntryEdit &edit = confirmed[0];
            QCOMPARE(edit.Date, QDate(2026, 1, 8));
            // QStringList(3) is a list of three empty strings, one for each field.
            QCOMPARE((QStringList{edit.Inr, edit.PatientNotice, edit.WeeklyDose}), QStringList(3));
            QVERIFY(edit.Comments.isEmpty());
            QVERIFY(edit.DeleteEntry);
        }
        QCOMPARE(gbxEdit->isVisible(), !filed);
        if (filed) {
            // The row itself stays in the grid with its date; only its contents are blanked.
            QCOMPARE(cell(0, 1), QString());
            QCOMPARE(cell(0, 0), QStringLiteral("01/08/26"));
            return;
        }
        // What the user had in the gbxEdit is there again.
        QCOMPARE(dtpEdit->date(), QDate(2026, 1, 3));
        QCOMPARE(edtEditINR->text(), QStringLiteral("2.2"));
        QCOMPARE(edtTWD->text(), QStringLiteral("35"));
        QCOMPARE(memEDIT->toPlainText(), QStringLiteral("Doing well"));
        QCOMPARE(cell(0, 1), QStringLiteral("2.1"));
    }

    void cancellingLeavesTheCommentsAndForgetsTheChoices() {
        open(1);
        memEDIT->setPlainText("typed and dropped");
        ckbEditCompR->click();
        btnEditCan->click();
        QVERIFY(confirmed.isEmpty());
        QVERIFY(gbxEdit->isHidden());
        QVERIFY(!page->InEditMode());
        QVERIFY(stgAC->isEnabled());
        click(1, 0);
        QCOMPARE(memFlowComments->toPlainText(), QStringLiteral("Return 2/5"));
        // Opening the row again shows whether anything survived the cancelling: neither the typed
        // comment nor the tick may come back, and the held-back line must still be split off as it
        // was the first time.
        open(1);
        QCOMPARE(memEDIT->toPlainText(), QString());
        QVERIFY(!ckbEditCompR->isChecked());
        boxes->answer(MessageButton::Yes, ApplyQuestion);
        btnEditOK->click();
        QCOMPARE(confirmed.value(0).KeptNextDrawLine, QStringLiteral("Next draw: Return 2/5"));
    }

    // Moving across rows with the keyboard does not open each one; Enter opens the current row.
    void theKeyboardOpensARowWithEnter() {
        enterEditMode();
        stgAC->setFocus();
        // Placing the current cell from code is not enough to open a row either; the box is still
        // hidden after this and the arrow key.
        stgAC->setCurrentCell(0, 0);
        QTest::keyClick(stgAC, Qt::Key_Down);
        QCOMPARE(stgAC->currentRow(), 1);
        QVERIFY(gbxEdit->isHidden());
        QTest::keyClick(stgAC, Qt::Key_Return);
        QVERIFY(gbxEdit->isVisible());
        QCOMPARE(edtEditINR->text(), QStringLiteral("3.4"));
    }

    // A decimal-comma workstation reads and corrects the numbers with a comma; the change goes on
    // in the record's form, and a stray point is left for the server to judge, not read as a
    // thousands separator.
    void aDecimalCommaWorkstationEditsInItsOwnFormat() {
        const WorkstationLocale comma(WorkstationLocale::decimalComma());
        // init() filled the grid before this locale was set, so the flowsheet is loaded again to
        // have its numbers written with a comma.
        page->ShowFlowsheet(ParseFlowsheet(flowsheetLines()));
        QCOMPARE((QStringList{cell(1, 1), cell(1, 3)}), (QStringList{"3,4", "35"}));
        open(1);
        QCOMPARE(edtEditINR->text(), QStringLiteral("3,4"));
        edtEditINR->setText("3,1");
        // With the point read as a thousands separator this would go on as 325. It is passed on
        // unchanged as "3.25", and the grid then shows "3,25".
        edtTWD->setText("3.25");
        boxes->answer(MessageButton::Yes, ApplyQuestion);
        btnEditOK->click();
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed[0].Inr, QStringLiteral("3.1"));
        QCOMPARE(confirmed[0].WeeklyDose, QStringLiteral("3.25"));
        QCOMPARE((QStringList{cell(1, 1), cell(1, 3)}), (QStringList{"3,1", "3,25"}));
    }

    void aRowWithoutAnEntryOpensNothing() {
        enterEditMode();
        // Queued after enterEditMode() has used up its own answer, so the two boxes are answered
        // in the order in which they appear.
        boxes->answer(MessageButton::Ok, "No results for this entry");
        // The four entries fill rows 0 to 3, so row 6 is an empty line of the grid.
        click(6);
        QVERIFY(gbxEdit->isHidden());
        QVERIFY(stgAC->isEnabled());
    }
};

QTEST_MAIN(TestFlowsheetPageEdit)
#include "tst_flowsheetpage_edit.moc"
