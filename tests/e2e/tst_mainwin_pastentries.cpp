// Editing past flowsheet entries against a live anticoag-server: a corrected INR and a deleted
// entry as the next start shows them and `anticoag-server history` keeps them, complications
// removed, a change the server does not take, and cancelling.
#include "DemoChartServer.h"
#include "FlowsheetPage.h"
#include "FlowsheetPageEditPanel.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <sqlite3.h>

namespace {

const QString patient = QStringLiteral("1005");
// The box texts handed to the responder along with the button to press; a changed wording in the
// application has to be followed here.
const QString selectRow = QStringLiteral("Select row to edit any or all contents (including COMMENTS).");
const QString applyQuestion = QStringLiteral("This will change the file NOW.  OK?");

// A missing item and an item without text both give an empty string, so a comparison with
// QString() accepts either as a blank cell.
QString cell(const TfrmAnticoagulate &w, int row, int column) {
    const QTableWidgetItem *item = w.FlowsheetPage->stgAC->item(row, column);
    return item ? item->text() : QString();
}

// The row of the entry with that number; -1 when the flowsheet has none.
int rowOf(const TfrmAnticoagulate &w, const QString &entryNumber) {
    // Rows shift when an entry is deleted, but its number stays. With 20 entries, deleting row 17
    // makes the former row 18 the new row 17, so entries are looked up by number after a restart.
    for (int i = 0; i < w.Flowsheet.entries.size(); ++i)
        if (w.Flowsheet.entries[i].piece(2) == entryNumber)
            return i;
    return -1;
}

// The index found also serves as the grid row, since the grid lists the entries in the same order.
int rowWithComplications(const TfrmAnticoagulate &w) {
    for (int i = 0; i < w.Flowsheet.entries.size(); ++i)
        if (!w.Flowsheet.entries[i].complications.isEmpty())
            return i;
    return -1;
}

// Holds the database's write lock, as another writer in the middle of its work would.
class WriteLock {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. Callers must check held, because a failed open or a lock already taken elsewhere is
    // reported only there.
    explicit WriteLock(const QString &path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { release(); }
    // Can be called early and again by the destructor: the null handle turns the second call into
    // a no-op. The transaction wrote nothing, so the rollback merely gives up the lock.
    void release() {
        if (db) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            db = nullptr;
        }
    }
    // Set once by the constructor and not cleared by release(), so it tells whether the lock was
    // obtained, not whether it is still held.
    bool held = false;

private:
    sqlite3 *db = nullptr;
};

} // namespace

// Each test opens an entry with openRow(), queues the answers to the coming message boxes, clicks
// a button of the panel and compares the grid. What the server really kept is then read through a
// second window, history(), or both.
class TestMainWindowPastEntries : public QObject {
    Q_OBJECT
    DemoChartServer server;

    bool start(TfrmAnticoagulate &w) {
        if (!server.startWindow(w, patient, QStringLiteral("DEMOPROV1;PROVIDER#1")))
            return false;
        w.resize(1000, 720);
        w.show();
        w.ShowPage(w.FlowsheetPage);
        // openRow() clicks at real positions in the grid, so the window has to be on screen with
        // its flowsheet page before a test goes on.
        return QTest::qWaitForWindowExposed(&w);
    }
    QString history() {
        // A failed command returns its error text in place of the history, so that the checks on
        // the contents fail and those that print the text show why.
        if (server.run({"history", "--db", server.databasePath(), "--patient", patient}) != 0)
            return QStringLiteral("history failed: ") + server.lastOutput;
        return server.lastOutput;
    }
    // Edit mode, then a click on the row: the edit panel opens on it.
    static TPastEntryPanel *openRow(TfrmAnticoagulate &w, MessageBoxResponder &boxes, int row) {
        QTableWidget *grid = w.FlowsheetPage->stgAC;
        // The answer is queued before the click that raises the box. Every call of openRow()
        // therefore adds one box to the totals the tests compare.
        boxes.answer(MessageButton::Ok, selectRow);
        w.FlowsheetPage->btnEdit->click();
        // The row may be scrolled out of view, and its rectangle would then lie outside the
        // viewport, which is the widget that receives an item view's mouse clicks.
        grid->scrollTo(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
        return w.FlowsheetPage->gbxEdit->isVisible() ? w.FlowsheetPage->gbxEdit : nullptr;
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    // Runs before each test and each data row, so all start from the same database. The checks for
    // an empty history and the rows counted from the end rely on this.
    void init() { QVERIFY2(server.restorePristineCopy(), qPrintable(server.error())); }
    void cleanup() { DemoChartServer::signOff(); }

    void aCorrectionAndADeletionAtTheNextStartAndInTheHistory() {
        MessageBoxResponder boxes;
        QString corrected, deleted, oldInr, deletedInr, shortName;
        int entries = 0;
        {
            // The inner block destroys this window before the second start, so the values compared
            // afterwards come from the server and not from this window's memory.
            TfrmAnticoagulate w;
            QVERIFY(start(w));
            entries = int(w.Flowsheet.entries.size());
            shortName = w.Session.ProviderShortName;
            const int correctRow = entries - 4;
            const int deleteRow = entries - 3;
            corrected = w.Flowsheet.entries[correctRow].piece(2);
            deleted = w.Flowsheet.entries[deleteRow].piece(2);
            oldInr = cell(w, correctRow, 1);
            deletedInr = cell(w, deleteRow, 1);
            // If the INR were 2.7 already, finding 2.7 later would prove nothing.
            QVERIFY(oldInr != "2.7");

            TPastEntryPanel *panel = openRow(w, boxes, correctRow);
            QVERIFY(panel);
            panel->edtEditINR->selectAll();
            QTest::keyClicks(panel->edtEditINR, "2.7");
            QVERIFY(!saveScreenshot(&w, "pastentries_editmode").isEmpty());
            boxes.answer(MessageButton::Yes, applyQuestion);
            panel->btnEditOK->click();
            QCOMPARE(cell(w, correctRow, 1), QStringLiteral("2.7"));
            QVERIFY(panel->isHidden());

            panel = openRow(w, boxes, deleteRow);
            QVERIFY(panel);
            boxes.answer(MessageButton::Yes, "This will delete the flow sheet entry associated with this "
                                             "specific date.  OK?");
            // One click on the delete box raises both questions, in this order, without "&OK"
            // being pressed.
            boxes.answer(MessageButton::Yes, applyQuestion);
            panel->ckbEditDel->click();
            // In the open window the row's INR just goes blank; the flowsheet is one entry shorter
            // only at the next start.
            QCOMPARE(cell(w, deleteRow, 1), QString());
            // Two boxes for the correction (select row, apply) and three for the deletion (select
            // row, delete, apply).
            QCOMPARE(boxes.boxes().size(), 5);
            w.close();
        }
        TfrmAnticoagulate again;
        QVERIFY(start(again));
        QCOMPARE(int(again.Flowsheet.entries.size()), entries - 1);
        QCOMPARE(rowOf(again, deleted), -1);
        const int row = rowOf(again, corrected);
        QVERIFY(row >= 0);
        QCOMPARE(cell(again, row, 1), QStringLiteral("2.7"));
        const QStringList comments = again.Flowsheet.entries[row].comments;
        // The edit stamp goes in ahead of the next draw, which stays last: of four comments, index
        // 2 is the stamp and index 3 the draw. value() returns an empty string for a list that is
        // too short, so the check fails instead of reading out of range.
        QVERIFY2(comments.value(comments.size() - 2).startsWith("Edited by: " + shortName + " - "),
                 qPrintable(comments.join('|')));
        QVERIFY(comments.last().startsWith("Next draw: "));

        const QString versions = history();
        QVERIFY2(versions.contains(QStringLiteral("Entry %1 (on the flowsheet)").arg(corrected)),
                 qPrintable(versions));
        QVERIFY2(versions.contains(QStringLiteral("Entry %1 (deleted from the flowsheet)").arg(deleted)),
                 qPrintable(versions));
        QVERIFY(versions.contains("changed "));
        QVERIFY(versions.contains("deleted "));
        // One superseded version from the correction and one from the deletion, each holding the
        // INR from before the change.
        QCOMPARE(versions.count(" by " + again.Session.ProviderName + "; it was:"), 2);
        QVERIFY(versions.contains("    inr: " + oldInr + "\n"));
        QVERIFY(versions.contains("    inr: " + deletedInr + "\n"));
    }

    void removedComplicationsAreGoneAtTheNextStart() {
        MessageBoxResponder boxes;
        QString number;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w));
            const int row = rowWithComplications(w);
            QVERIFY(row >= 0);
            QCOMPARE(cell(w, row, 4), QStringLiteral(" *"));
            number = w.Flowsheet.entries[row].piece(2);
            TPastEntryPanel *panel = openRow(w, boxes, row);
            QVERIFY(panel && panel->ckbEditCompR->isVisible());
            // No answer is queued for this click: unlike the delete box, it files nothing by
            // itself, and the question comes with "&OK".
            panel->ckbEditCompR->click();
            boxes.answer(MessageButton::Yes, applyQuestion);
            panel->btnEditOK->click();
            QCOMPARE(cell(w, row, 4), QString());
            w.close();
        }
        TfrmAnticoagulate again;
        QVERIFY(start(again));
        const int row = rowOf(again, number);
        QVERIFY(row >= 0);
        QCOMPARE(cell(again, row, 4), QString());
        QVERIFY(again.Flowsheet.entries[row].complications.isEmpty());
        // The complication is gone from the flowsheet, but the history still has it in the entry's
        // earlier version.
        QVERIFY(history().contains("    complication | C:Epistaxis"));
    }

    // A refusal and a broker error alike: the reason shown, the row as the server has it, the
    // panel as the user left it; once the cause is gone the same "&OK" files it.
    void aChangeNotFiledKeepsTheRow_data() {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the chart's lock given up") << false << "no longer holds the lock";
        QTest::newRow("the database busy") << true << "could not complete QXAM1 LOG";
    }
    void aChangeNotFiledKeepsTheRow() {
        QFETCH(bool, busy);
        QFETCH(QString, reason);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        const int row = int(w.Flowsheet.entries.size()) - 2;
        const QString inr = cell(w, row, 1);
        TPastEntryPanel *panel = openRow(w, boxes, row);
        QVERIFY(panel);
        panel->edtEditINR->setText("3.9");

        // Owned by a smart pointer because a failing check returns from the test early; the
        // database lock is then still released, and before the window is destroyed.
        std::unique_ptr<WriteLock> writer;
        if (busy) {
            writer = std::make_unique<WriteLock>(server.databasePath());
            QVERIFY(writer->held);
        } else {
            // Gives up the chart's lock by a direct call, not through the window, so the refusal
            // is met only when the change is filed.
            CallRpc("QXAM1 UNLOCK", {patient});
        }
        boxes.answer(MessageButton::Yes, applyQuestion);
        // Queued without a text, since the reason differs between the data rows; caption and
        // reason are checked on the recorded box instead.
        boxes.answer(MessageButton::Ok);
        panel->btnEditOK->click();
        const MessageBoxResponder::Box shown = boxes.boxes().last();
        QCOMPARE(shown.caption, QStringLiteral("Change Not Filed"));
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
        QCOMPARE(cell(w, row, 1), inr);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->edtEditINR->text(), QStringLiteral("3.9"));
        // A filed correction carries the "Edited by" line in its comments; the failed attempt must
        // not leave one behind in the memo for the second attempt to build on.
        QVERIFY(!panel->memEDIT->toPlainText().contains("Edited by"));
        QVERIFY(history().contains("no changed or deleted flowsheet entries"));

        // Removes the cause the data row set up: either the other writer lets go, or the chart's
        // lock is taken again for the same provider.
        if (busy)
            writer->release();
        else
            CallRpc("QXAM1 LOCK", {patient + u'^' + w.Session.ProviderIEN});
        boxes.answer(MessageButton::Yes, applyQuestion);
        panel->btnEditOK->click();
        QCOMPARE(cell(w, row, 1), QStringLiteral("3.9"));
        QVERIFY(panel->isHidden());
        // Select row, apply, "Change Not Filed", and apply again for the second attempt.
        QCOMPARE(boxes.boxes().size(), 4);
        QVERIFY(history().contains("    inr: " + inr + "\n"));
        w.close();
    }

    void cancellingChangesNothingAndTheSameLineIsSplitOffAgain() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        const int row = int(w.Flowsheet.entries.size()) - 1;
        w.FlowsheetPage->stgAC->setCurrentCell(row, 0);
        const QString shown = w.FlowsheetPage->memFlowComments->toPlainText();
        TPastEntryPanel *panel = openRow(w, boxes, row);
        QVERIFY(panel);
        // The entry's last line is its next draw, which the panel keeps apart.
        const QString split = panel->memEDIT->toPlainText();
        // If the grid's memo shows "A", "B" and "Next draw: x" on three lines, the panel must hold
        // just "A" and "B".
        QVERIFY2(shown.startsWith(split) && shown.section(u'\n', -1).startsWith("Next draw: "),
                 qPrintable(shown));
        QVERIFY(split != shown);
        panel->memEDIT->setPlainText("typed, then cancelled");
        panel->btnEditCan->click();
        // The click in openRow() left column 0 current. Moving to column 1 is a real change of
        // cell, whereas setting the same cell again would signal nothing and might leave the memo
        // as it was.
        w.FlowsheetPage->stgAC->setCurrentCell(row, 1);
        QCOMPARE(w.FlowsheetPage->memFlowComments->toPlainText(), shown);
        panel = openRow(w, boxes, row);
        QVERIFY(panel);
        // Opening the entry again must split off the same single line, neither losing another
        // comment nor bringing back the cancelled text.
        QCOMPARE(panel->memEDIT->toPlainText(), split);
        panel->btnEditCan->click();
        QVERIFY(history().contains("no changed or deleted flowsheet entries"));
        w.close();
    }
};

QTEST_MAIN(TestMainWindowPastEntries)
#include "tst_mainwin_pastentries.moc"
