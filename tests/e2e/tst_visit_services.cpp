// The services around a visit against a live anticoag-server: the reminder set, shown at the next
// start and due on its day, or cleared; pending consults resolved with the signed intake note;
// local lab orders with the provider rule, each order standing alone; and complications filed on
// their own, which closes the window and gives the record lock back.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "LabOrderSteps.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXNet.h"
#include "RecordCalls.h"
#include "ScreenReader.h"
#include "Screenshot.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"
#include "fCosign.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

// The two sign-on codes in one string, parted by a semicolon, in the form startWindow() takes
// them.
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
// Handed to the responder as the text expected of the box "&Save/Exit" opens, so a change of the
// wording in the window must be made here too.
const QString saveQuestion = QStringLiteral(
    "This will update heading information in the file and exit the program. No flow sheet entry will be "
    "made. OK?");

} // namespace

// Each test drives the real window with clicks and then reads the server's tables to see what was
// filed. Answers to message boxes are queued before the click that opens them, because the click
// does not return until the box has been answered.
class TestVisitServices : public QObject {
    Q_OBJECT
    DemoChartServer server;
    // Starts the window for the patient and shows it. Showing matters: the tests tell an open
    // window from a closed one by isVisible(), which is false for any window not yet shown. On a
    // failed start it returns false and the window is not shown.
    bool start(TfrmAnticoagulate &w, const QString &patient) {
        if (!server.startWindow(w, patient, provider))
            return false;
        w.show();
        return true;
    }
    QString orders(const QString &patient) { return listedOrders(server, patient); }
    // A parameter of the clinic the patient's profile is kept in.
    QString clinicParameter(const QString &patient, const QString &name) {
        // The patient number goes into the query bare and the name in quotes. With no matching row
        // value(0) gives an empty string and not an error.
        return server
            .rows("SELECT p.value FROM clinic_parameters p JOIN profiles f ON f.clinic_ien = p.clinic_ien "
                  "WHERE f.patient_ien = " +
                  patient + " AND p.name = '" + name + "'")
            .value(0);
    }
    // The window made the active one, as the user's first click makes it: a reminder due is shown.
    static bool activate(TfrmAnticoagulate &w) {
        // Activation is only requested here; it arrives later through the event loop. qWaitFor()
        // keeps events running until the window is active and returns false if that does not
        // happen in time.
        QApplication::setActiveWindow(&w);
        return QTest::qWaitFor([&w] { return w.isActiveWindow(); });
    }
    // The text of the box the window shows as it becomes the active one: the reminder due.
    static QString reminderShown(TfrmAnticoagulate &w, MessageBoxResponder &boxes) {
        // The Ok must be queued first, since the box opens while activate() is still waiting. The
        // last box is the one examined, so the responder may already hold boxes from earlier
        // steps. Without a reminder a plain sentence is returned, which fails the caller's
        // comparison and explains itself in the output.
        boxes.answer(MessageButton::Ok);
        if (!activate(w) || boxes.boxes().isEmpty() || boxes.boxes().last().caption != u"Reminder")
            return QStringLiteral("no reminder was shown");
        return boxes.boxes().last().text;
    }
    // A clinic day: the visit's own INR drawn this morning, so that completing it files a new one.
    void drawnThisMorning(const QString &patient) {
        // exec() is compared with an empty string, so an error text from the database shows up as
        // the failure. The tests call this before they start the window, so the result is already
        // there when the chart is read.
        QCOMPARE(server.exec("INSERT INTO lab_results (patient_ien, test, value, collected) VALUES (" +
                             patient + ", 'INR', '2.3', '" +
                             QDateTime(Clock::today(), QTime(8, 5)).toString(Qt::ISODate) + "')"),
                 QString());
    }
    // An office visit as a user enters it: a comment, the next draw in two weeks, the visit type.
    static void enterVisit(TfrmAnticoagulate &w) {
        // The chart is worked on once the window is the active one.
        QVERIFY(activate(w));
        // These checks and clicks are in a helper: a failed QVERIFY marks the test as failed but
        // returns from the helper alone.
        control<QPlainTextEdit>(w, QStringLiteral("memNewComments"))
            ->setPlainText(QStringLiteral("Doing well"));
        control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->setDate(Clock::today().addDays(14));
        control<QRadioButton>(w, QStringLiteral("rbSubsequentOffice"))->setChecked(true);
        // The window is left on this page for complete(), which presses its button without
        // choosing a page first.
        showPage(w, QStringLiteral("tsExit"));
    }
    static void complete(TfrmAnticoagulate &w) {
        // The click runs the whole completion before it returns, so the answers to all boxes and
        // dialogs it may open have to be set up beforehand.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnComplete")), Qt::LeftButton);
    }
    static void openReminder(TfrmAnticoagulate &w) {
        // The reminder button is pressed on its own page, and the panel is checked at once so that
        // later steps do not type into a hidden one.
        showPage(w, QStringLiteral("tsDem"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemind")), Qt::LeftButton);
        QVERIFY(control<QWidget>(w, QStringLiteral("pnlRemind"))->isVisible());
    }
    // The intake note written and submitted with the signature code, then the visit completed, which
    // files it.
    void signIntakeNote(TfrmAnticoagulate &w) {
        // Works for patients 1004 and 1005, the two its query looks at. It goes through to the
        // completion of the visit, so a caller that expects the consult question must queue its
        // answer before calling.
        showPage(w, QStringLiteral("tsExit"));
        control<QRadioButton>(w, QStringLiteral("rbSubsequentOffice"))->setChecked(true);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnIntakeNote")), Qt::LeftButton);
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("PROVSIG1"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        // The signature code alone leaves the note unsigned. It turns to signed later, as the
        // consult tests see once the panel is answered. One row is expected because each test
        // starts from a database without notes for these two patients.
        QCOMPARE(
            server.rows("SELECT title, status FROM notes WHERE patient_ien = 1005 OR patient_ien = 1004"),
            QStringList{"ANTICOAGULATION INTAKE NOTE|unsigned"});
        enterVisit(w);
        complete(w);
    }
    // A visit whose completion places orders: an office visit, a draw on a weekday in two weeks.
    static void orderForNextWeek(TfrmAnticoagulate &w, bool inr, bool cbc) {
        enterVisit(w);
        // Fourteen days on is the same weekday as today, so a run at the weekend would ask for a
        // weekend draw. Qt counts Monday as 1 and Sunday as 7: a Saturday (6) moves on two days
        // and a Sunday (7) one, both to Monday.
        QDate draw = Clock::today().addDays(14);
        while (draw.dayOfWeek() > 5)
            draw = draw.addDays(1);
        // Replaces the plain two-week date that enterVisit() has just set.
        control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->setDate(draw);
        control<QCheckBox>(w, QStringLiteral("ckbINROrder"))->setChecked(inr);
        control<QCheckBox>(w, QStringLiteral("ckbCBC"))->setChecked(cbc);
    }

private slots:
    // Runs once. The copy taken here is what init() puts back, so it must be made before any test
    // has changed the data.
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    // Runs before each test function and again before each data row, so a row never sees what the
    // row before it filed.
    void init() { QVERIFY2(server.restorePristineCopy(), qPrintable(server.error())); }
    // Runs after failed tests as well. It puts back what is shared by the whole process: the clock
    // one test moves to tomorrow, and the screen reader listener, which holds a reference to a
    // list local to that test.
    void cleanup() {
        Clock::resetNow();
        ScreenReader::setListener({});
        DemoChartServer::signOff();
    }

    // Follows one reminder through three windows: set in the first, read back but not due in the
    // second, shown as due in the third. The windows share nothing but the server's data, so each
    // step proves the one before was filed.
    void aReminderForTomorrowIsSetShownAgainAndDueOnItsDay() {
        MessageBoxResponder boxes;
        const QDate tomorrow = Clock::today().addDays(1);
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1005"));
            QCOMPARE(control<QPushButton>(w, QStringLiteral("btnRemind"))->text(),
                     QStringLiteral("Set &Reminder"));
            QStringList spoken;
            // The listener is attached for the opening of the panel alone, so the list holds just
            // what is spoken there and nothing from the start or the later typing.
            ScreenReader::setListener([&spoken](const QString &text) { spoken << text; });
            openReminder(w);
            ScreenReader::setListener({});
            QCOMPARE(spoken, QStringList{"Enter the date of the Reminder."});
            QCOMPARE(control<QDateEdit>(w, QStringLiteral("dtpRemind"))->date(), Clock::today());
            QCOMPARE(w.focusWidget(), control<QDateEdit>(w, QStringLiteral("dtpRemind")));
            saveScreenshot(&w, QStringLiteral("reminder_panel"));

            // The first press finds no text and today's date, and the box is about the text: the
            // text is checked before the date. Once the text is typed, the second press gets as
            // far as the date.
            boxes.answer(MessageButton::Ok, QStringLiteral("Please enter the reminder text"));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemOK")), Qt::LeftButton);
            QTest::keyClicks(control<QPlainTextEdit>(w, QStringLiteral("memRemind")),
                             QStringLiteral("Ask about the knee surgery date"));
            // Today does not count as the future. The panel still shows the date it opened with,
            // so this press tests the nearest date that is refused.
            boxes.answer(MessageButton::Ok, QStringLiteral("Reminder date must be in the future"));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemOK")), Qt::LeftButton);
            QVERIFY(control<QWidget>(w, QStringLiteral("pnlRemind"))->isVisible());
            // The responder keeps the boxes in the order they appeared, so the captions are looked
            // up by position: 0 and 1 for the two refusals, then 2 and 3 for the accepted reminder
            // and the question about leaving.
            QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Reminder Text Needed"));
            QCOMPARE(boxes.boxes().value(1).caption, QStringLiteral("Future Dates Only"));

            // One day ahead is the earliest date accepted. The Yes to the exit question closes the
            // window, which is why it is no longer visible afterwards.
            control<QDateEdit>(w, QStringLiteral("dtpRemind"))->setDate(tomorrow);
            boxes.answer(MessageButton::Ok, QStringLiteral("Reminder Set"));
            boxes.answer(MessageButton::Yes, QStringLiteral("Do you want to EXIT the program at this time?"));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemOK")), Qt::LeftButton);
            QCOMPARE(boxes.boxes().value(2).caption, QStringLiteral("Reminder Complete"));
            QCOMPARE(boxes.boxes().value(3).caption, QStringLiteral("Exit Now?"));
            QVERIFY(!w.isVisible());
            QVERIFY(boxes.allAnswersUsed());
        }
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1005"));
            QCOMPARE(control<QPushButton>(w, QStringLiteral("btnRemind"))->text(),
                     QStringLiteral("View &Reminder"));
            // Set for tomorrow, not due: becoming the active window shows no reminder.
            QVERIFY(activate(w));
            openReminder(w);
            // The panel opens with the filed date and text, where a chart without a reminder opens
            // it on today with no text.
            QCOMPARE(control<QDateEdit>(w, QStringLiteral("dtpRemind"))->date(), tomorrow);
            QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memRemind"))->toPlainText(),
                     QStringLiteral("Ask about the knee surgery date"));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemCancel")), Qt::LeftButton);
            QVERIFY(control<QWidget>(w, QStringLiteral("pnlRemind"))->isHidden());
            w.close();
        }
        // The day it falls due, on the server and the workstation alike.
        server.stop();
        // The server is started again with its day moved on, and its data must survive the restart
        // for the reminder to be found.
        QVERIFY2(server.start({"--today", tomorrow.toString(Qt::ISODate)}), qPrintable(server.error()));
        // Set before the window is created, so that the window and the server agree on the day
        // from its first request. cleanup() puts the clock back.
        Clock::setNow(QDateTime(tomorrow, QTime(9, 0)));
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // The reminder's text is compared by its ending, which leaves the box free to put words of
        // its own in front.
        const QString shown = reminderShown(w, boxes);
        QVERIFY2(shown.endsWith(QStringLiteral("Ask about the knee surgery date")), qPrintable(shown));
        w.close();
    }

    // Clearing happens in the window first and reaches the server with the next filing. The test
    // therefore checks the button and panel right after the clear, and the tables after
    // "&Save/Exit".
    void aClearedReminderIsNotFiledWithTheProfile() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001")); // her reminder is due today
        QCOMPARE(control<QPushButton>(w, QStringLiteral("btnRemind"))->text(),
                 QStringLiteral("View &Reminder"));
        openReminder(w);
        QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memRemind"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Ask about the dental")));
        // The box says the reminder goes upon completion: the clear changes the window at once,
        // while the tables are looked at after the save below.
        boxes.answer(MessageButton::Ok, QStringLiteral("Reminder will be eliminated upon completion."));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemClear")), Qt::LeftButton);
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Reminder Cleared"));
        QVERIFY(control<QWidget>(w, QStringLiteral("pnlRemind"))->isHidden());
        QCOMPARE(control<QPushButton>(w, QStringLiteral("btnRemind"))->text(),
                 QStringLiteral("Set &Reminder"));
        // Cleared, nothing is due to be shown any more.
        QVERIFY(activate(w));
        // Opening it again starts a new reminder from today.
        openReminder(w);
        // The cleared date and text must not come back when the panel is opened again. Cancelling
        // it then leaves the reminder cleared, as the save that follows shows.
        QCOMPARE(control<QDateEdit>(w, QStringLiteral("dtpRemind"))->date(), Clock::today());
        QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memRemind"))->toPlainText().isEmpty());
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemCancel")), Qt::LeftButton);

        boxes.answer(MessageButton::Yes, saveQuestion);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnSExit")), Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        // A reminder is kept in two places, its text as profile lines and its date in the profile
        // itself. Both have to be empty, or a date without text or a text without date would
        // remain.
        QCOMPARE(
            server.rows("SELECT count(*) FROM profile_lines WHERE patient_ien = 1001 AND kind = 'reminder'"),
            QStringList{"0"});
        QCOMPARE(server.rows("SELECT reminder_date IS NULL FROM profiles WHERE patient_ien = 1001"),
                 QStringList{"1"});
        w.close();
    }

    // "&Save/Exit" on the day a reminder is due files the profile without it, which deletes it: the
    // user is told first and may keep it.
    void saveExitTellsOfTheDueReminder_data() {
        // One column decides the answer to the last question, and the expected table contents
        // follow from it.
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("cleared") << false;
    }
    void saveExitTellsOfTheDueReminder() {
        QFETCH(bool, keep);
        MessageBoxResponder boxes;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1001")); // her reminder is due today
            // The due reminder is answered first, so it becomes box 0. The save question is then
            // box 1 and the question about keeping the reminder box 2, the position checked below.
            QVERIFY(reminderShown(w, boxes).endsWith(QStringLiteral("may need a bridging plan.")));
            boxes.answer(MessageButton::Yes);
            // Yes keeps the reminder and No lets it be cleared. The expected text makes sure the
            // answer goes to this question and not to another box.
            boxes.answer(keep ? MessageButton::Yes : MessageButton::No,
                         QStringLiteral("The reminder due today will be cleared.\r\nKeep it instead?"));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnSExit")), Qt::LeftButton);
            QVERIFY(boxes.allAnswersUsed());
            QCOMPARE(boxes.boxes().value(2).caption, QStringLiteral("Reminder Due Today"));
            QVERIFY(!w.isVisible());
        }
        // Kept, the two lines of the reminder's text are still there; cleared, none is. The date
        // follows the same way: IS NULL gives 0 when it is kept and 1 when it is cleared.
        QCOMPARE(
            server.rows("SELECT count(*) FROM profile_lines WHERE patient_ien = 1001 AND kind = 'reminder'"),
            QStringList{keep ? "2" : "0"});
        QCOMPARE(server.rows("SELECT reminder_date IS NULL FROM profiles WHERE patient_ien = 1001"),
                 QStringList{keep ? "0" : "1"});
        if (!keep)
            return;
        // Kept, it is due again at the next start.
        TfrmAnticoagulate again;
        // The same responder serves the second window. Its list goes on growing, which does no
        // harm because reminderShown() looks at the last box.
        QVERIFY(start(again, "1001"));
        const QString shown = reminderShown(again, boxes);
        QVERIFY2(shown.endsWith(QStringLiteral("may need a bridging plan.")), qPrintable(shown));
        again.close();
    }

    // A refused filing is shown with the server's reason and the window stays as the user left it.
    void aRefusedFilingKeepsTheWindowOpen_data() {
        // The rows choose which of the two filings is tried; the caption is the title the refusal
        // is expected to carry.
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<QString>("caption");
        QTest::newRow("reminder") << true << "Reminder Not Saved";
        QTest::newRow("complication") << false << "Complications Not Filed";
    }
    void aRefusedFilingKeepsTheWindowOpen() {
        QFETCH(bool, reminder);
        QFETCH(QString, caption);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // Another workstation took the chart over after it was unlocked on "Utilities".
        ReleaseRecordLock(QStringLiteral("1005"));
        // One text serves both rows: the server refuses either filing for the same reason, and the
        // caption tells which filing it was.
        const QString reason =
            QStringLiteral("This workstation no longer holds the lock on the chart; nothing was "
                           "filed.");
        if (reminder) {
            openReminder(w);
            QTest::keyClicks(control<QPlainTextEdit>(w, QStringLiteral("memRemind")),
                             QStringLiteral("Recheck"));
            control<QDateEdit>(w, QStringLiteral("dtpRemind"))->setDate(Clock::today().addDays(3));
            // Three boxes in a row: the reminder is confirmed, leaving is agreed to, and then the
            // filing is refused. The refusal has to stop the exit that was already answered with
            // Yes.
            boxes.answer(MessageButton::Ok, QStringLiteral("Reminder Set"));
            boxes.answer(MessageButton::Yes, QStringLiteral("Do you want to EXIT the program at this time?"));
            boxes.answer(MessageButton::Ok, reason);
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnRemOK")), Qt::LeftButton);
            // The reminder stays set, to be filed with the profile or tried again.
            QCOMPARE(control<QPushButton>(w, QStringLiteral("btnRemind"))->text(),
                     QStringLiteral("View &Reminder"));
        } else {
            // Two boxes here: the warning that complications are filed alone, then the refusal.
            // The tick must still be there afterwards, so the user need not enter it again.
            showPage(w, QStringLiteral("tsComplications"));
            control<QCheckBox>(w, QStringLiteral("ckbMinorC"))->setChecked(true);
            boxes.answer(MessageButton::Ok, QStringLiteral("This will file JUST the complications report and "
                                                           "exit.\r\nNo other information will be saved."));
            boxes.answer(MessageButton::Ok, reason);
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnCompExit")), Qt::LeftButton);
            QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbMinorC"))->isChecked());
        }
        QCOMPARE(boxes.boxes().last().caption, caption);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(w.isVisible());
        // Both tables are counted for both rows, so a refused reminder may not leave a
        // complication report behind, nor the other way round.
        QCOMPARE(server.rows("SELECT count(*) FROM profile_versions"), QStringList{"0"});
        QCOMPARE(server.rows("SELECT count(*) FROM complication_reports"), QStringList{"0"});
        w.close();
    }

    // Presses the same button three times: with nothing ticked, with ticks but the warning
    // cancelled, and with the warning accepted. The first two must leave the table empty, and the
    // third must close the window.
    void complicationsAloneAreFiledAndTheWindowCloses() {
        MessageBoxResponder boxes;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1005"));
            showPage(w, QStringLiteral("tsComplications"));
            boxes.answer(MessageButton::Ok, QStringLiteral("Nothing to file."));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnCompExit")), Qt::LeftButton);
            QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("No Changes Made"));

            control<QCheckBox>(w, QStringLiteral("ckbMCH"))->setChecked(true);
            control<QCheckBox>(w, QStringLiteral("ckbMinorC"))->setChecked(true);
            boxes.answer(MessageButton::Cancel);
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnCompExit")), Qt::LeftButton);
            QCOMPARE(boxes.boxes().value(1).caption, QStringLiteral("File Complications Only"));
            QVERIFY(w.isVisible());
            QCOMPARE(server.rows("SELECT count(*) FROM complication_reports"), QStringList{"0"});

            boxes.answer(MessageButton::Ok);
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnCompExit")), Qt::LeftButton);
            QVERIFY(!w.isVisible());
            // The list of locked records is asked for after the window has closed but while its
            // object still exists, so the lock has to go with the closing and not with the
            // destructor.
            QVERIFY(!FetchLockedRecords().join(u'\n').contains(QStringLiteral("HOLLOWAY")));
        }
        // Two boxes were ticked, yet one row is expected: a report holds the complications
        // together.
        QCOMPARE(server.rows("SELECT code FROM complication_reports"), QStringList{"11"});
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // The grid marks the newest entry's complications; choosing the mark shows them.
        showPage(w, QStringLiteral("tsFlow"));
        QTableWidget *grid = control<QTableWidget>(w, QStringLiteral("stgAC"));
        // Rows at the end of the grid may have no cells set, and item() returns null for those.
        // The search goes backwards from the last row to the first one that has an item in column
        // 0, which is the newest entry; -1 means the grid is empty.
        int newest = grid->rowCount() - 1;
        while (newest >= 0 && !grid->item(newest, 0))
            --newest;
        QVERIFY(newest >= 0);
        // The same search along the row: the mark is in the last cell that has an item, so the
        // test does not depend on the number of columns.
        int lastCell = grid->columnCount() - 1;
        while (lastCell >= 0 && !grid->item(newest, lastCell))
            --lastCell;
        QVERIFY(lastCell >= 0);
        QCOMPARE(grid->item(newest, lastCell)->text(), QStringLiteral(" *"));
        // Making the cell current is what fills the label and the text below the grid.
        grid->setCurrentCell(newest, lastCell);
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblFlowComments"))->text(),
                 QStringLiteral("Complications Noted:"));
        const QStringList complications =
            control<QPlainTextEdit>(w, QStringLiteral("memFlowComments"))->toPlainText().split(u'\n');
        QCOMPARE(complications.value(0), QStringLiteral("MB:Resulting in hospitalization"));
        QCOMPARE(complications.value(1), QStringLiteral("Minor Bleed"));
        // The third line is checked at its beginning and its end. What stands between is left
        // unchecked, since it can differ from run to run. value() gives an empty string for a
        // missing line, so a short text fails the check and does not crash.
        QVERIFY2(complications.value(2).trimmed().startsWith(QStringLiteral("entered: ")),
                 qPrintable(complications.join(u'|')));
        QVERIFY(complications.value(2).endsWith(QStringLiteral(" -DP")));
        w.close();
    }

    void onePendingConsultIsResolvedWithoutAHighlight() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        drawnThisMorning("1005");
        QVERIFY(start(w, "1005"));
        // Queued before signIntakeNote(), because the question comes up while that helper
        // completes the visit.
        boxes.answer(
            MessageButton::Yes,
            QStringLiteral("There are pending anticoagulation consults.\r\nDo you want to resolve with the "
                           "same note?"));
        signIntakeNote(w);
        // The consult waits: the window stays open with its panel.
        QVERIFY(w.isVisible());
        QVERIFY(control<QWidget>(w, QStringLiteral("pnlConsult"))->isVisible());
        QCOMPARE(control<QListWidget>(w, QStringLiteral("lbxConsult"))->count(), 1);
        // A caret would mean that the server's delimited line was put in the list as it came.
        QVERIFY(!control<QListWidget>(w, QStringLiteral("lbxConsult"))->item(0)->text().contains(u'^'));
        saveScreenshot(&w, QStringLiteral("consult_panel"));
        boxes.answer(MessageButton::Ok, QStringLiteral("Consult completed; alert sent."));
        // No row has been clicked: with a single consult in the list, OK takes that one.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnConsultOK")), Qt::LeftButton);
        QCOMPARE(boxes.boxes().last().caption, QStringLiteral("Consult Complete"));
        // The note went with the consult, signed: closing asked nothing of it.
        QCOMPARE(server.rows("SELECT status FROM notes WHERE patient_ien = 1005"), QStringList{"signed"});
        QVERIFY(!w.isVisible());
        // The consult must be completed and also point to a note; completion without the note
        // would count as 0 here.
        QCOMPARE(
            server.rows("SELECT count(*) FROM consults WHERE patient_ien = 1005 AND completed_at IS NOT NULL "
                        "AND note_ien IS NOT NULL"),
            QStringList{"1"});
    }

    void twoPendingConsultsNeedAHighlightedOne() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        // This box opens as the chart is loaded, so its answer is queued before start().
        boxes.answer(MessageButton::Ok); // her bad-address flag
        drawnThisMorning("1004");
        QVERIFY(start(w, "1004"));
        boxes.answer(MessageButton::Yes);
        signIntakeNote(w);
        QCOMPARE(control<QListWidget>(w, QStringLiteral("lbxConsult"))->count(), 2);
        // With two consults and none highlighted, OK resolves nothing and the panel stays, so the
        // user can choose and press it again.
        boxes.answer(MessageButton::Ok, QStringLiteral("Please highlight consult to complete"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnConsultOK")), Qt::LeftButton);
        QCOMPARE(boxes.boxes().last().caption, QStringLiteral("Choose Consult"));
        QVERIFY(control<QWidget>(w, QStringLiteral("pnlConsult"))->isVisible());
        QVERIFY(w.isVisible());

        QListWidget *list = control<QListWidget>(w, QStringLiteral("lbxConsult"));
        // The click goes to the viewport, the part of a list that takes mouse events and whose
        // coordinates visualItemRect() uses. Index 1 is the second row, which shows that the
        // highlighted row is taken and not simply the first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        boxes.answer(MessageButton::Ok, QStringLiteral("Consult completed; alert sent."));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnConsultOK")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // The highlighted one (the later request) is resolved, the other still waits.
        QCOMPARE(server.rows("SELECT reason FROM consults WHERE patient_ien = 1004 AND completed_at IS NULL"),
                 QStringList{"Peri-operative anticoagulation plan for knee replacement"});
    }

    void consultsLeftUnresolved_data() {
        // The button is carried as an int, a type QTest can hold in a data column without further
        // registration.
        QTest::addColumn<int>("answer");
        QTest::newRow("not resolved now") << int(MessageButton::No);
        QTest::newRow("cancelled on the panel") << int(MessageButton::Yes);
    }
    void consultsLeftUnresolved() {
        QFETCH(int, answer);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        drawnThisMorning("1005");
        QVERIFY(start(w, "1005"));
        boxes.answer(answer);
        signIntakeNote(w);
        // No ends the matter and the window closes with the visit. Yes opens the panel and holds
        // the window until it is cancelled; the note is signed all the same, though no consult
        // takes it.
        if (answer == MessageButton::No) {
            // Nothing holds the window open once the visit is filed.
            QVERIFY(!w.isVisible());
            QVERIFY(control<QWidget>(w, QStringLiteral("pnlConsult"))->isHidden());
        } else {
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnConsultCancel")), Qt::LeftButton);
            QCOMPARE(server.rows("SELECT status FROM notes WHERE patient_ien = 1005"), QStringList{"signed"});
            QVERIFY(!w.isVisible());
        }
        QVERIFY(boxes.allAnswersUsed());
        // Counted over all patients, so a consult completed by mistake on another chart would be
        // noticed too.
        QCOMPARE(server.rows("SELECT count(*) FROM consults WHERE completed_at IS NOT NULL"),
                 QStringList{"0"});
    }

    void aClinicThatDoesNotResolveConsultsIsNotAsked() {
        // The update names no clinic, so it holds for whichever clinic keeps this patient's
        // profile. It is made before the window starts.
        QCOMPARE(server.exec("UPDATE clinic_parameters SET value = '0' WHERE name = 'consults_enabled'"),
                 QString());
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        drawnThisMorning("1005");
        QVERIFY(start(w, "1005"));
        signIntakeNote(w);
        // No answer was queued and no box may have opened, so the consult question was not asked
        // at all.
        QVERIFY(boxes.boxes().isEmpty());
        // No consult holds the window open.
        QVERIFY(!w.isVisible());
    }

    void bothOrdersArePlacedByTheChosenProvider() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        drawnThisMorning("1005");
        QVERIFY(start(w, "1005"));
        orderForNextWeek(w, true, true);
        // Called before complete(), because the choice of provider is made in a dialog that comes
        // up during the completion.
        chooseDemoProvider();
        complete(w);
        QVERIFY(boxes.boxes().isEmpty());
        const QString listed = orders("1005");
        QVERIFY2(listed.contains("PROTIME/INR (item 4821)") &&
                     listed.contains("CBC WITH DIFFERENTIAL (item 4822)"),
                 qPrintable(listed));
        // The expected date is read from the window, as orderForNextWeek() may have moved it past
        // a weekend.
        QVERIFY2(listed.contains(
                     "collect " +
                     control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->date().toString(Qt::ISODate)),
                 qPrintable(listed));
        // The count of 2 shows that each of the two orders carries the chosen provider and the
        // clinic's own office location. The location is read from the clinic's parameters, so the
        // test does not repeat its value.
        QCOMPARE(
            listed.count("provider PROVIDER,DEMO   location " + clinicParameter("1005", "office_location")),
            2);
        w.close();
    }

    void aRefusedOrderShowsItsReasonAndTheOtherIsPlaced() {
        // The north clinic names a blood count the laboratory does not offer.
        QCOMPARE(
            server.exec(
                "UPDATE clinic_parameters SET value = '9999' WHERE name = 'cbc_order_item' AND clinic_ien = "
                "(SELECT ien FROM clinics WHERE name = 'ANTICOAGULATION NORTH')"),
            QString());
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        drawnThisMorning("1005");
        QVERIFY(start(w, "1005"));
        orderForNextWeek(w, true, true);
        chooseDemoProvider();
        boxes.answer(MessageButton::Ok, QStringLiteral("The laboratory has no orderable item 9999."));
        complete(w);
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Order Failed!"));
        // The reason comes from the server, while the caption and the buttons are the window's
        // own. Box 0 means that nothing else was shown before it.
        QCOMPARE(boxes.boxes().value(0).flags, MessageFlags::OkCancel | MessageFlags::IconError);
        const QString listed = orders("1005");
        // Both halves matter: the blood count is absent, and its refusal did not take the INR
        // order with it.
        QVERIFY2(listed.contains("PROTIME/INR") && !listed.contains("CBC"), qPrintable(listed));
        w.close();
    }

    void aCancelledProviderChoicePlacesNothing() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        drawnThisMorning("1005");
        QVERIFY(start(w, "1005"));
        orderForNextWeek(w, true, false);
        // The handler is set up before complete(), since the dialog blocks there until it is
        // answered. It presses the dialog's cancel button in place of choosing a provider.
        answerModal<TfrmCosign>([](TfrmCosign *dialog) {
            QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butXCoSign")), Qt::LeftButton);
        });
        complete(w);
        // The listing says in words that there are no orders, so this also shows that the listing
        // itself worked and was not just empty.
        QVERIFY(orders("1005").contains("Patient 1005 has no lab orders"));
        w.close();
    }
};

// Supplies main() with the application object the widgets need; the moc file follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestVisitServices)
#include "tst_visit_services.moc"
