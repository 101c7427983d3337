// Editing past flowsheet entries against a live anticoag-server: a corrected INR and a deleted
// entry as the next start shows them and `anticoag-server history` keeps them, complications
// removed, a change the server does not take, and cancelling.
#include "Controls.h"
#include "DemoChartServer.h"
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
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <csignal>

#include <sqlite3.h>

namespace {

// All tests work on this one patient. The number goes to the window start, the RPC arguments and
// the SQL text alike.
const QString patient = QStringLiteral("1005");
const QString selectRow = QStringLiteral("Select row to edit any or all contents (including COMMENTS).");
const QString applyQuestion = QStringLiteral("This will change the file NOW.  OK?");

// Gives null when the window has no such table. The helpers below turn that into an empty text or
// zero rows, so a missing grid fails a comparison instead of crashing.
QTableWidget *grid(const TfrmAnticoagulate &w) {
    return findControl<QTableWidget>(w, "stgAC");
}

// A missing cell and a blank one both come back as an empty string, so comparing with QString()
// accepts either.
QString cell(const TfrmAnticoagulate &w, int row, int column) {
    const QTableWidgetItem *item = grid(w) ? grid(w)->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// The grid's rows that show an entry; the rows after the last entry have no cells.
int shownEntries(const TfrmAnticoagulate &w) {
    int rows = 0;
    while (grid(w) && grid(w)->item(rows, 0))
        ++rows;
    return rows;
}

// The first row whose complications are marked; -1 when none is.
int rowWithComplications(const TfrmAnticoagulate &w) {
    for (int i = 0; i < shownEntries(w); ++i)
        if (cell(w, i, 4) == QLatin1String(" *"))
            return i;
    return -1;
}

// What the comment box shows for the row.
QString shownComments(const TfrmAnticoagulate &w, int row) {
    // The box is filled by moving the grid's current cell, so calling this also changes the
    // selection in the window under test.
    auto *comments = findControl<QPlainTextEdit>(w, "memFlowComments");
    if (!grid(w) || !comments)
        return QString();
    grid(w)->setCurrentCell(row, 0);
    return comments->toPlainText();
}

// The signed-on user's line as the server gives it: ien^name^short name.
QString providerPiece(int piece) {
    // Pieces count from 1 while section() counts from 0: piece 3 of "ien^name^short name" is
    // section 2, the short name. The call needs a signed-on session.
    return CallRpcValue(QStringLiteral("QXAM PROVIDER")).section(u'^', piece - 1, piece - 1);
}

// Holds the database's write lock, as another writer in the middle of its work would.
class WriteLock {
public:
    explicit WriteLock(const QString &path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write.
        // Other connections can still read, but cannot write until release(). `held` tells the
        // test whether the lock was really obtained.
        held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { release(); }
    // Can be called early and again from the destructor: the pointer is cleared after closing, so
    // the second call does nothing. The rollback leaves the database contents as they were.
    void release() {
        if (db) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            db = nullptr;
        }
    }
    bool held = false;

private:
    sqlite3 *db = nullptr;
};

} // namespace

// Each test drives a real window and then checks the result twice: in the grid, and through what
// the store holds, read by SQL or the history command. Entries are picked by their position from
// the end of the flowsheet, so the tests depend on every run starting from the same restored
// chart.
class TestMainWindowPastEntries : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // The flowsheet page has to be the current tab of a shown window before anything is clicked:
    // isVisible() on the edit panel is false while any ancestor is hidden, and mouse clicks need
    // laid-out rows.
    bool start(TfrmAnticoagulate &w) {
        if (!server.startWindow(w, patient, QStringLiteral("DEMOPROV1;PROVIDER#1")))
            return false;
        w.resize(1000, 720);
        w.show();
        auto *pages = findControl<QTabWidget>(w, "pcMain");
        auto *flowsheet = findControl<QWidget>(w, "tsFlow");
        if (!pages || !flowsheet)
            return false;
        pages->setCurrentWidget(flowsheet);
        return QTest::qWaitForWindowExposed(&w);
    }
    // Runs the command against the database file, so it reports what was stored and not what the
    // window believes. A failed run returns its output as text, which makes the callers'
    // contains() checks fail.
    QString history() {
        if (server.run({"history", "--db", server.databasePath(), "--patient", patient}) != 0)
            return QStringLiteral("history failed: ") + server.lastOutput;
        return server.lastOutput;
    }
    // The entries' numbers in the order the flowsheet lists them, as the store holds them.
    QStringList entryNumbers() {
        // The order must match the grid's, because an index in this list is used as a grid row.
        // Entries in progress sort last. The tests rely on a corrected entry keeping its number
        // here and on a deleted one dropping out.
        return server.rows(
            QStringLiteral(
                "SELECT entry_number FROM flowsheet_entries WHERE patient_ien = %1 AND entry_number NOT IN "
                "(SELECT entry_number FROM entry_replacements) ORDER BY in_progress, inr_date, entry_number")
                .arg(patient));
    }
    // Edit mode, then a click on the row: the edit panel opens on it.
    static QWidget *openRow(TfrmAnticoagulate &w, MessageBoxResponder &boxes, int row) {
        QTableWidget *table = grid(w);
        auto *edit = findControl<QPushButton>(w, "btnEdit");
        auto *panel = findControl<QWidget>(w, "gbxEdit");
        if (!table || !edit || !panel)
            return nullptr;
        // The answer is queued before the click because the box comes up while the click is being
        // handled.
        boxes.answer(MessageButton::Ok, selectRow);
        edit->click();
        // visualRect() of a row scrolled out of view lies outside the viewport, and a click sent
        // there would miss the row.
        table->scrollTo(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 0)).center());
        // Null means the panel did not open, so callers check the result before looking for
        // controls inside it.
        return panel->isVisible() ? panel : nullptr;
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        // Taken once, before any test has written to the chart.
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    // Runs before every test and every data row, so an entry edited by one run is back in its
    // first state for the next.
    void init() { QVERIFY2(server.restorePristineCopy(), qPrintable(server.error())); }
    void cleanup() { DemoChartServer::signOff(); }

    void aCorrectionAndADeletionAtTheNextStartAndInTheHistory() {
        MessageBoxResponder boxes;
        QString corrected, deleted, oldInr, deletedInr, shortName;
        int entries = 0;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w));
            const QStringList numbers = entryNumbers();
            entries = shownEntries(w);
            QCOMPARE(entries, int(numbers.size()));
            shortName = providerPiece(3);
            // Two neighbouring rows near the end: with 12 entries, row 8 is corrected and row 9
            // deleted. Their entry numbers are kept because row positions can change once an entry
            // is gone.
            const int correctRow = entries - 4;
            const int deleteRow = entries - 3;
            corrected = numbers.value(correctRow);
            deleted = numbers.value(deleteRow);
            oldInr = cell(w, correctRow, 1);
            deletedInr = cell(w, deleteRow, 1);
            // If the entry already read 2.7, the later checks would pass without any change having
            // been made.
            QVERIFY(oldInr != "2.7");

            QWidget *panel = openRow(w, boxes, correctRow);
            QVERIFY(panel);
            REQUIRE_CONTROL(inr, QLineEdit, *panel, "edtEditINR");
            REQUIRE_CONTROL(ok, QPushButton, *panel, "btnEditOK");
            REQUIRE_CONTROL(deleteBox, QCheckBox, *panel, "ckbEditDel");
            // Typing replaces the selected text; without the selection the keys would be added to
            // the old value.
            inr->selectAll();
            QTest::keyClicks(inr, "2.7");
            QVERIFY(!saveScreenshot(&w, "pastentries_editmode").isEmpty());
            boxes.answer(MessageButton::Yes, applyQuestion);
            ok->click();
            QCOMPARE(cell(w, correctRow, 1), QStringLiteral("2.7"));
            QVERIFY(panel->isHidden());

            panel = openRow(w, boxes, deleteRow);
            QVERIFY(panel);
            // Ticking the delete box is enough to start the deletion: it raises this question and
            // then the general one, with no click on OK.
            boxes.answer(MessageButton::Yes, "This will delete the flow sheet entry associated with this "
                                             "specific date.  OK?");
            boxes.answer(MessageButton::Yes, applyQuestion);
            deleteBox->click();
            QCOMPARE(cell(w, deleteRow, 1), QString());
            // One box for each of the two row selections, one for filing the correction and two
            // for the deletion: 1 + 1 + 1 + 2 = 5.
            QCOMPARE(boxes.boxes().size(), 5);
            w.close();
        }
        // The first window has been closed and destroyed at the end of its scope, so what this one
        // shows has been loaded anew.
        TfrmAnticoagulate again;
        QVERIFY(start(again));
        const QStringList numbers = entryNumbers();
        QCOMPARE(shownEntries(again), entries - 1);
        QCOMPARE(int(numbers.size()), entries - 1);
        QVERIFY(!numbers.contains(deleted));
        // Looked up by entry number, since the row it had in the first window need not hold after
        // a deletion.
        const int row = int(numbers.indexOf(corrected));
        QVERIFY(row >= 0);
        QCOMPARE(cell(again, row, 1), QStringLiteral("2.7"));
        const QStringList comments = shownComments(again, row).split(u'\n');
        // The edit note stands just above the "Next draw: " line, which stays last. With a single
        // line the index is -1, for which value() gives an empty string, and the check fails
        // without reading out of range.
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
        // Exactly two: one for the correction and one for the deletion, both under the signed-on
        // user's full name.
        QCOMPARE(versions.count(" by " + providerPiece(2) + "; it was:"), 2);
        // The history keeps the values from before the change. The closing newline makes the match
        // exact: without it, "inr: 2" would also be found in "inr: 2.4".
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
            number = entryNumbers().value(row);
            QWidget *panel = openRow(w, boxes, row);
            QVERIFY(panel);
            REQUIRE_CONTROL(removeComplications, QCheckBox, *panel, "ckbEditCompR");
            REQUIRE_CONTROL(ok, QPushButton, *panel, "btnEditOK");
            QVERIFY(removeComplications->isVisible());
            removeComplications->click();
            boxes.answer(MessageButton::Yes, applyQuestion);
            ok->click();
            QCOMPARE(cell(w, row, 4), QString());
            w.close();
        }
        TfrmAnticoagulate again;
        QVERIFY(start(again));
        const int row = int(entryNumbers().indexOf(number));
        QVERIFY(row >= 0);
        QCOMPARE(cell(again, row, 4), QString());
        // Holds only if the chart has a single marked entry, the one just cleared; a second marked
        // row in the demo data would break this check.
        QCOMPARE(rowWithComplications(again), -1);
        // Removing the complication clears the flowsheet, while the earlier version in the history
        // still carries it.
        QVERIFY(history().contains("    complication | C:Epistaxis"));
    }

    // A refusal and a broker error alike: the reason shown, the row as the server has it, the
    // panel as the user left it; once the cause is gone the same "&OK" files it.
    void aChangeNotFiledKeepsTheRow_data() {
        // `busy` picks how the filing is made to fail, and `reason` is the part of the message
        // that must reach the user in that case.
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
        const int row = shownEntries(w) - 2;
        const QString inr = cell(w, row, 1);
        const QString providerIen = providerPiece(1);
        QWidget *panel = openRow(w, boxes, row);
        QVERIFY(panel);
        REQUIRE_CONTROL(inrBox, QLineEdit, *panel, "edtEditINR");
        REQUIRE_CONTROL(ok, QPushButton, *panel, "btnEditOK");
        REQUIRE_CONTROL(comments, QPlainTextEdit, *panel, "memEDIT");
        inrBox->setText("3.9");

        // Created only for the busy case. Should a check below end the test early, the destructor
        // still frees the database.
        std::unique_ptr<WriteLock> writer;
        if (busy) {
            writer = std::make_unique<WriteLock>(server.databasePath());
            QVERIFY(writer->held);
        } else {
            // Gives up the chart's lock directly through the broker, without using the window,
            // which still has its edit panel open.
            CallRpc("QXAM1 UNLOCK", {patient});
        }
        boxes.answer(MessageButton::Yes, applyQuestion);
        // No text is given for this box because the reason differs between the data rows; caption
        // and text are checked afterwards.
        boxes.answer(MessageButton::Ok);
        ok->click();
        const MessageBoxResponder::Box shown = boxes.boxes().last();
        QCOMPARE(shown.caption, QStringLiteral("Change Not Filed"));
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
        QCOMPARE(cell(w, row, 1), inr);
        QVERIFY(panel->isVisible());
        QCOMPARE(inrBox->text(), QStringLiteral("3.9"));
        QVERIFY(!comments->toPlainText().contains("Edited by"));
        // The failed attempt must leave nothing behind. In the busy case this runs while the write
        // lock is still held, which SQLite allows for a reader.
        QVERIFY(history().contains("no changed or deleted flowsheet entries"));

        if (busy)
            writer->release();
        else
            CallRpc("QXAM1 LOCK", {patient + u'^' + providerIen});
        // The panel still holds 3.9, so nothing is typed again: removing the cause and pressing
        // the same button must be enough.
        boxes.answer(MessageButton::Yes, applyQuestion);
        ok->click();
        QCOMPARE(cell(w, row, 1), QStringLiteral("3.9"));
        QVERIFY(panel->isHidden());
        // Row selection, first filing question, failure notice, second filing question: the
        // successful retry adds no further notice.
        QCOMPARE(boxes.boxes().size(), 4);
        QVERIFY(history().contains("    inr: " + inr + "\n"));
        w.close();
    }

    // The server gone before it answers: the user hears the connection was lost and that the
    // change is not filed, and the grid keeps the row as the server last sent it.
    void aChangeWhoseAnswerNeverCameIsNotShownAsFiled() {
        bool ended = false;
        // The handler records the shutdown that follows a lost connection. It refers to a local
        // variable, so the guard below removes it on every way out of the test, including a failed
        // check.
        SetApplicationQuitHandler([&ended] { ended = true; });
        auto restoreQuit = qScopeGuard([] { SetApplicationQuitHandler({}); });
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        const int row = shownEntries(w) - 2;
        const QString inr = cell(w, row, 1);
        QWidget *panel = openRow(w, boxes, row);
        QVERIFY(panel);
        REQUIRE_CONTROL(inrBox, QLineEdit, *panel, "edtEditINR");
        REQUIRE_CONTROL(ok, QPushButton, *panel, "btnEditOK");
        inrBox->setText("3.9");

        ::kill(pid_t(server.processId()), SIGKILL);
        // The server is already dead when OK is clicked, so the request can get no answer. The
        // answers are queued in the order the boxes appear, ending with the notice that the change
        // was not filed.
        boxes.answer(MessageButton::Yes, applyQuestion);
        boxes.answer(MessageButton::Ok,
                     QStringLiteral("Application must shutdown due to lost Tarsa Connection."));
        boxes.answer(MessageButton::No);
        boxes.answer(MessageButton::Ok);
        ok->click();
        // Waits with the event loop running, for up to 30 seconds, since the quit may come after
        // the click has returned.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
        // Shows that each expected box really came up; an answer left over would mean one was
        // missing.
        QVERIFY(boxes.allAnswersUsed());
        const MessageBoxResponder::Box shown = boxes.boxes().last();
        QCOMPARE(shown.caption, QStringLiteral("Change Not Filed"));
        QCOMPARE(shown.text, QStringLiteral("The connection to the server was lost before it answered."));
        QCOMPARE(cell(w, row, 1), inr);
    }

    void cancellingChangesNothingAndTheSameLineIsSplitOffAgain() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        const int row = shownEntries(w) - 1;
        const QString shown = shownComments(w, row);
        QWidget *panel = openRow(w, boxes, row);
        QVERIFY(panel);
        REQUIRE_CONTROL(comments, QPlainTextEdit, *panel, "memEDIT");
        REQUIRE_CONTROL(cancel, QPushButton, *panel, "btnEditCan");
        REQUIRE_CONTROL(flowComments, QPlainTextEdit, w, "memFlowComments");
        // The entry's last line is its next draw, which the panel keeps apart.
        const QString split = comments->toPlainText();
        // With "note\nNext draw: x" in the comment box, the panel shows "note". startsWith() would
        // also accept identical texts, so the check below that they differ proves a line was split
        // off.
        QVERIFY2(shown.startsWith(split) && shown.section(u'\n', -1).startsWith("Next draw: "),
                 qPrintable(shown));
        QVERIFY(split != shown);
        comments->setPlainText("typed, then cancelled");
        cancel->click();
        // The click that opened the panel left column 0 current. Choosing column 1 is a real
        // change of cell, whereas setting the same cell again would signal nothing.
        grid(w)->setCurrentCell(row, 1);
        QCOMPARE(flowComments->toPlainText(), shown);
        // Opening the row a second time shows that the cancelled text is gone and that the split
        // is made from the entry's full comment again, with no line lost.
        panel = openRow(w, boxes, row);
        QVERIFY(panel);
        QCOMPARE(comments->toPlainText(), split);
        cancel->click();
        QVERIFY(history().contains("no changed or deleted flowsheet entries"));
        w.close();
    }
};

QTEST_MAIN(TestMainWindowPastEntries)
#include "tst_visit_pastentries.moc"
