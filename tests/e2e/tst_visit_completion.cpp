// Completing a visit against a live anticoag-server: the checks that stop before anything is
// filed, the service-connection questions, the entry filed and shown at the next start, the
// temporary save, a refused filing that leaves the window open with everything entered, and what
// goes with the visit: the local lab orders, the note signed, the pending consult and the reminder.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "LabOrderSteps.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "RecordCalls.h"
#include "Screenshot.h"
#include "ServerSession.h"
#include "Trpcb.h"
#include "VisitFilingLines.h"
#include "VisitLetters.h"
#include "VisitNote.h"
#include "WorkstationFormats.h"
#include "WorkstationLocale.h"
#include "fAnticoagulator.h"
#include "fGVX.h"
#include "fGVXVisitRelated.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// The calls that would put anything of the visit on the server.
const QStringList FilingCalls{"QXAM ORDER",    "QXAMX GVXSET", "QXAM1 TERASE",
                              "QXAM1 PTENTER", "QXAM1 ADDTOP", "QXAM1 COMPTEST"};

QString thisMorning() {
    return QDateTime(Clock::today(), QTime(8, 5)).toString(Qt::ISODate);
}

QStringList captions(const MessageBoxResponder &boxes) {
    QStringList shown;
    for (const MessageBoxResponder::Box &box : boxes.boxes())
        shown << box.caption;
    return shown;
}

// The filing calls logged from index `from` on, in order.
QStringList filingCallsFrom(int from) {
    QStringList names;
    for (int i = from; i < LoggedCallCount(); ++i) {
        QStringList lines;
        LoadLoggedCall(i, lines);
        if (FilingCalls.contains(lines.value(0)))
            names << lines.value(0);
    }
    return names;
}

// The rows of the flowsheet grid that show an entry; the rows after the last have no cells.
int shownEntries(const QWidget &window) {
    const QTableWidget *grid = control<QTableWidget>(window, "stgAC");
    int rows = 0;
    while (grid->item(rows, 0))
        ++rows;
    return rows;
}
// The comments of the grid's last entry, as the comment box shows them when the row is chosen.
QStringList lastEntryComments(QWidget &window) {
    const int last = shownEntries(window) - 1;
    if (last < 0)
        return {QStringLiteral("no entry shown")};
    control<QTableWidget>(window, "stgAC")->setCurrentCell(last, 0);
    return control<QPlainTextEdit>(window, "memFlowComments")->toPlainText().split(u'\n');
}
QString lastEntryCell(const QWidget &window, int column) {
    const QTableWidgetItem *item =
        control<QTableWidget>(window, "stgAC")->item(shownEntries(window) - 1, column);
    return item ? item->text() : QString();
}

// The signed-on user's line as the server gives it: ien^name^short name.
QString providerPiece(int piece) {
    return CallRpcValue(QStringLiteral("QXAM PROVIDER")).section(u'^', piece - 1, piece - 1);
}

QString shortDate(QDate date) {
    return WorkstationFormats::shortDate(date);
}

// Receives the name of every call the window makes (the SHOWRPCS option) before it is made.
class CallWatcher : public QObject {
public:
    std::function<void(const QString &)> before;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == TShowRpcEvent::eventType() && before &&
            !static_cast<TShowRpcEvent *>(event)->rpcName.isEmpty())
            before(static_cast<TShowRpcEvent *>(event)->rpcName);
        return false;
    }
};

// While it lives, cancels the provider dialog of lab orders whenever it comes up and remembers that
// it did, so that a test where it must not come up fails instead of waiting on it.
class ProviderDialogWatch {
public:
    ProviderDialogWatch() {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<TfrmCosign *>(QApplication::activeModalWidget())) {
                FAsked = true;
                control<QPushButton>(*dialog, "butXCoSign")->click();
            }
        });
        poll.start();
    }
    bool asked() const { return FAsked; }

private:
    QTimer poll;
    bool FAsked = false;
};

} // namespace

class TestMainWindowCompletion : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // Raymond Holloway by default, followed by the north clinic, which files encounter data; the
    // demo provider by default.
    bool open(TfrmAnticoagulate &w, const QStringList &options = {}, const QString &patient = "1005",
              const QString &codes = QStringLiteral("DEMOPROV1;PROVIDER#1")) {
        if (!server.startWindow(w, patient, codes, options))
            return false;
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    // What a user enters for an ordinary office visit: a comment, the next draw in two weeks and
    // the visit type.
    static void enterVisit(TfrmAnticoagulate &w) {
        control<QPlainTextEdit>(w, "memNewComments")->setPlainText(QStringLiteral("Doing well"));
        control<QDateEdit>(w, "dtpNextDraw")->setDate(Clock::today().addDays(14));
        control<QRadioButton>(w, "rbSubsequentOffice")->setChecked(true);
        showPage(w, "tsExit");
    }
    static void complete(TfrmAnticoagulate &w) {
        QTest::mouseClick(control<QPushButton>(w, "btnComplete"), Qt::LeftButton);
    }
    // The note open in the editor submitted with the demo provider's signature code.
    // The note created on the server is the patient's newest.
    QString submitNote(TfrmAnticoagulate &w, const QString &patient = "1005") {
        const QString before = newestNote(patient);
        auto *editor = control<QWidget>(w, "gbxDC");
        if (!editor || !editor->isVisible()) {
            QTest::qFail("the note editor is not shown", __FILE__, __LINE__);
            return QString();
        }
        control<QLineEdit>(*editor, "edtSigDC")->setText(QStringLiteral("PROVSIG1"));
        QTest::mouseClick(control<QPushButton>(*editor, "btnDCsign"), Qt::LeftButton);
        const QString note = newestNote(patient);
        if (note == before)
            QTest::qFail("no note was created", __FILE__, __LINE__);
        return note;
    }
    QString newestNote(const QString &patient = "1005") {
        return server.rows("SELECT max(ien) FROM notes WHERE patient_ien = " + patient).value(0);
    }
    QString noteCount(const QString &patient = "1005") {
        return server.rows("SELECT count(*) FROM notes WHERE patient_ien = " + patient).value(0);
    }
    // A parameter of the north clinic as the store holds it.
    QString northParameter(const char *name) {
        return server
            .rows(QStringLiteral(
                      "SELECT p.value FROM clinic_parameters p JOIN clinics c ON c.ien = p.clinic_ien "
                      "WHERE c.name = 'ANTICOAGULATION NORTH' AND p.name = '%1'")
                      .arg(QLatin1String(name)))
            .value(0);
    }
    QString tempSaveMarker(const QString &patient = "1005") {
        return server.rows("SELECT temp_save_marker FROM profiles WHERE patient_ien = " + patient).value(0);
    }
    static void openReminder(TfrmAnticoagulate &w) {
        showPage(w, "tsDem");
        QTest::mouseClick(control<QPushButton>(w, "btnRemind"), Qt::LeftButton);
        QVERIFY(control<QWidget>(w, "pnlRemind")->isVisible());
    }
    // The patient's flowsheet entries on file, in progress or not.
    int entryCount() {
        return server.rows("SELECT count(*) FROM flowsheet_entries WHERE patient_ien = 1005")
            .value(0)
            .toInt();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pastDrawDateAsksAboutANoShowFirst_data();
    void pastDrawDateAsksAboutANoShowFirst();
    void unchangedDrawDateIsConfirmed_data();
    void unchangedDrawDateIsConfirmed();
    void encounterInformationIsRequired_data();
    void encounterInformationIsRequired();
    void noCommentsAreConfirmed();
    void aGoalThatIsNoGoalIsNotFiled();
    void anInrAlreadyOnTheFlowsheetIsAskedAbout_data();
    void anInrAlreadyOnTheFlowsheetIsAskedAbout();

    void completedVisitIsTheNewestEntryAtTheNextStart();
    void temporarySaveIsRestoredAtTheNextStart();
    void refusedEntryKeepsTheWindowOpen();
    void visitWithServiceConnectionQuestions();
    void cancelledServiceConnectionFilesNothing();
    void noteWrittenDuringTheVisitIsSignedWithIt();
    void localOrdersArePlacedWithTheVisit_data();
    void localOrdersArePlacedWithTheVisit();
    void retryAfterARefusedEntryOrdersNothingAgain();
    void nursesVisitNamesTheProviderEverywhere();
    void intakeNoteWithAPendingConsult_data();
    void intakeNoteWithAPendingConsult();
    void reminderIsFiledAsTheUserLeftIt_data();
    void reminderIsFiledAsTheUserLeftIt();
    void newPatientIsEnrolledWithTheFirstVisit();
    void lostConnectionTellsWhatWasNotFiled_data();
    void lostConnectionTellsWhatWasNotFiled();
    void visitTypeGivesTheEncounterLocation_data();
    void visitTypeGivesTheEncounterLocation();
    void dischargedPatientLeavesTheTeamList();
    void decimalCommaWorkstationFilesTheRecordsPoints();
};

void TestMainWindowCompletion::initTestCase() {
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
}

void TestMainWindowCompletion::init() {
    QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
    // A clinic day: the visit's own INR was drawn this morning. (The demo's last INR is on the
    // flowsheet already, and filing it again is asked about.)
    QCOMPARE(server.exec("INSERT INTO lab_results (patient_ien, test, value, collected) VALUES (1005, 'INR', "
                         "'2.3', '" +
                         thisMorning() + "')"),
             QString());
    CallLog().Clear();
}

void TestMainWindowCompletion::cleanup() {
    DemoChartServer::signOff();
}

void TestMainWindowCompletion::pastDrawDateAsksAboutANoShowFirst_data() {
    QTest::addColumn<bool>("inrDrawn");
    QTest::addColumn<int>("answer"); // to "Record as missed appointment?"
    QTest::addColumn<int>("showCode");
    QTest::newRow("no INR, a no-show") << false << MessageButton::Yes << 3;
    QTest::newRow("no INR, not a no-show") << false << MessageButton::No << 0;
    QTest::newRow("an INR drawn: no question") << true << 0 << 0;
}

void TestMainWindowCompletion::pastDrawDateAsksAboutANoShowFirst() {
    QFETCH(bool, inrDrawn);
    QFETCH(int, answer);
    QFETCH(int, showCode);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    // This morning's INR is in the banner; without it the visit has no INR.
    QCOMPARE(control<QLabel>(w, "lblINRdate")->text(), shortDate(Clock::today()));
    if (!inrDrawn)
        control<QPushButton>(w, "btnClearINR")->click();
    const QDate yesterday = Clock::today().addDays(-1);
    control<QDateEdit>(w, "dtpNextDraw")->setDate(yesterday);
    const int before = LoggedCallCount();
    if (!inrDrawn)
        boxes.answer(answer, QStringLiteral("Record as missed appointment?"));
    boxes.answer(MessageButton::Ok, QStringLiteral("The next lab draw date of ") + shortDate(yesterday) +
                                        QStringLiteral(" is NOT a future date.\r\nPlease adjust it to "
                                                       "complete the update."));
    complete(w);
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(captions(boxes).last(), QStringLiteral("Invalid Date"));
    QCOMPARE(filingCallsFrom(before), QStringList());
    QVERIFY(w.isVisible());
    QCOMPARE(control<QDateEdit>(w, "dtpNextDraw")->date(), yesterday);
    // Once the date is put right the answer stands: the entry is filed with it.
    control<QDateEdit>(w, "dtpNextDraw")->setDate(Clock::today().addDays(14));
    control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
    complete(w);
    QVERIFY2(boxes.allAnswersUsed(), qPrintable(captions(boxes).join(u',')));
    QVERIFY(!w.isVisible());
    const QString filed =
        server
            .rows("SELECT show_code FROM flowsheet_entries WHERE patient_ien = 1005 ORDER BY "
                  "entry_number DESC LIMIT 1")
            .value(0);
    // Without the question there is no answer to keep: the completion finds the code from the dates,
    // and it is no no-show.
    if (inrDrawn)
        QVERIFY2(filed != QLatin1String("3"), qPrintable(filed));
    else
        QCOMPARE(filed, QString::number(showCode));
}

void TestMainWindowCompletion::unchangedDrawDateIsConfirmed_data() {
    QTest::addColumn<bool>("temporary");
    QTest::newRow("completing") << false;
    QTest::newRow("a temporary save does not ask") << true;
}

void TestMainWindowCompletion::unchangedDrawDateIsConfirmed() {
    QFETCH(bool, temporary);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    const std::optional<QDate> stored = QDate::fromString(
        server.rows("SELECT next_draw_date FROM profiles WHERE patient_ien = 1005").value(0), Qt::ISODate);
    QVERIFY(stored->isValid());
    // The demo books the patient's next draw after today.
    QVERIFY(*stored > Clock::today());
    control<QDateEdit>(w, "dtpNextDraw")->setDate(*stored);
    control<QRadioButton>(w, "rbSubsequentOffice")->setChecked(false);
    const int before = LoggedCallCount();
    if (temporary) {
        // Nothing asks about the date; the comments question is the first the save meets.
        boxes.answer(MessageButton::Ok,
                     QStringLiteral("Next appointment date is set to TODAY on a temporary save."));
        control<QPlainTextEdit>(w, "memNewComments")->clear();
        boxes.answer(MessageButton::No);
        QTest::mouseClick(control<QPushButton>(w, "btnTempSave"), Qt::LeftButton);
        QCOMPARE(captions(boxes).last(), QStringLiteral("No Comments Listed"));
        // The temporary save stopped: the user's own choices are back.
        QCOMPARE(control<QDateEdit>(w, "dtpNextDraw")->date(), *stored);
        QCOMPARE(control<QCheckBox>(w, "ckbNoGVX")->isChecked(), false);
        // And the visit is back to being completed: completing asks what only completing asks.
        boxes.answer(MessageButton::No,
                     QStringLiteral("The next lab draw date of ") + shortDate(*stored) +
                         QStringLiteral(" has not been changed.\r\nIf it is incorrect, click NO and change "
                                        "the date\r\nbefore completing the visit."));
        complete(w);
        QCOMPARE(captions(boxes).last(), QStringLiteral("Draw Date Not Changed"));
    } else {
        boxes.answer(MessageButton::No,
                     QStringLiteral("The next lab draw date of ") + shortDate(*stored) +
                         QStringLiteral(" has not been changed.\r\nIf it is incorrect, click NO and change "
                                        "the date\r\nbefore completing the visit."));
        complete(w);
        QCOMPARE(captions(boxes), QStringList{QStringLiteral("Draw Date Not Changed")});
    }
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(filingCallsFrom(before), QStringList());
    QVERIFY(w.isVisible());
}

void TestMainWindowCompletion::encounterInformationIsRequired_data() {
    QTest::addColumn<bool>("indicationCode");
    QTest::addColumn<bool>("visitType");
    QTest::addColumn<QString>("text");
    QTest::newRow("no indication code")
        << false << true << "Please choose a valid ICD-10-CM indication before proceeding";
    QTest::newRow("no visit type") << true << false << "Please complete GVX Data before proceeding";
}

void TestMainWindowCompletion::encounterInformationIsRequired() {
    QFETCH(bool, indicationCode);
    QFETCH(bool, visitType);
    QFETCH(QString, text);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    if (!indicationCode)
        control<QLineEdit>(w, "edtICD9")->clear();
    control<QRadioButton>(w, "rbSubsequentOffice")->setAutoExclusive(false);
    control<QRadioButton>(w, "rbSubsequentOffice")->setChecked(visitType);
    const int before = LoggedCallCount();
    boxes.answer(MessageButton::Ok, text);
    complete(w);
    QCOMPARE(captions(boxes), QStringList{QStringLiteral("Incomplete Encounter Information")});
    QCOMPARE(filingCallsFrom(before), QStringList());
    QCOMPARE(currentPage(w), indicationCode ? QStringLiteral("tsExit") : QStringLiteral("tsUp"));
}

void TestMainWindowCompletion::noCommentsAreConfirmed() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    control<QPlainTextEdit>(w, "memNewComments")->setPlainText(QStringLiteral("\n"));
    const int before = LoggedCallCount();
    boxes.answer(MessageButton::No, QStringLiteral("There are no comments listed.  Do you want to file "
                                                   "remaining flowsheet data?"));
    complete(w);
    QCOMPARE(captions(boxes), QStringList{QStringLiteral("No Comments Listed")});
    QCOMPARE(filingCallsFrom(before), QStringList());
    QVERIFY(w.isVisible());
}

void TestMainWindowCompletion::aGoalThatIsNoGoalIsNotFiled() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
    // Typed, and another page chosen before the goal box was left.
    control<TQXComboBox>(w, "cbxINRGoal")->setText(QStringLiteral("25"));
    const int before = LoggedCallCount();
    boxes.answer(MessageButton::Ok);
    complete(w);
    QCOMPARE(captions(boxes), QStringList{QStringLiteral("Invalid INR Goal")});
    QVERIFY(boxes.boxes().value(0).text.startsWith("INR Goal 25 is not a goal range."));
    QCOMPARE(filingCallsFrom(before), QStringList());
    QCOMPARE(currentPage(w), QStringLiteral("tsUp"));
    QCOMPARE(control<TQXComboBox>(w, "cbxINRGoal")->Text(), QStringLiteral("25"));
}

// Without this morning's INR, Raymond Holloway's last laboratory INR is his last entry's:
// completing the visit would file it a second time.
void TestMainWindowCompletion::anInrAlreadyOnTheFlowsheetIsAskedAbout_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("filed again") << int(MessageButton::Yes);
    QTest::newRow("not filed") << int(MessageButton::No);
}

void TestMainWindowCompletion::anInrAlreadyOnTheFlowsheetIsAskedAbout() {
    QFETCH(int, answer);
    QCOMPARE(server.exec("DELETE FROM lab_results WHERE patient_ien = 1005 AND collected = '" +
                         thisMorning() + "'"),
             QString());
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    const QString lastDate = lastEntryCell(w, 0);
    QVERIFY(!lastDate.isEmpty());
    QCOMPARE(control<QLabel>(w, "lblINRval")->text(), lastEntryCell(w, 1));
    QCOMPARE(control<QLabel>(w, "lblINRdate")->text(), lastDate);
    enterVisit(w);
    control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
    const int entries = entryCount();
    const int before = LoggedCallCount();
    boxes.answer(answer, "This INR of " + lastDate + " is already on the flowsheet. File it again?");
    complete(w);
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("INR Already Filed"));
    QCOMPARE(boxes.boxes().value(0).flags,
             MessageFlags::YesNo | MessageFlags::IconQuestion | MessageFlags::DefaultSecond);
    if (answer == MessageButton::No) {
        QCOMPARE(filingCallsFrom(before), QStringList());
        QCOMPARE(entryCount(), entries);
        QVERIFY(w.isVisible());
        return;
    }
    QCOMPARE(entryCount(), entries + 1);
    QVERIFY(!w.isVisible());
}

void TestMainWindowCompletion::completedVisitIsTheNewestEntryAtTheNextStart() {
    MessageBoxResponder boxes;
    const QDate nextDraw = Clock::today().addDays(14);
    QString shortName;
    {
        TfrmAnticoagulate w;
        QVERIFY(open(w));
        shortName = providerPiece(3);
        enterVisit(w);
        control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
        saveScreenshot(&w, QStringLiteral("exit_page_completing"));
        const int before = LoggedCallCount();
        complete(w);
        QCOMPARE(captions(boxes), QStringList());
        QCOMPARE(filingCallsFrom(before), (QStringList{"QXAM1 TERASE", "QXAM1 ADDTOP", "QXAM1 COMPTEST"}));
        QVERIFY(!w.isVisible());
    }
    TfrmAnticoagulate again;
    QVERIFY(open(again));
    // The north clinic books draws at a time (the demo's at 10:15), and the patient is called back
    // the day after.
    QCOMPARE(lastEntryComments(again),
             (QStringList{"Doing well", "Next draw: " + shortDate(nextDraw) + "@10:15 AM",
                          "Callback: " + shortDate(nextDraw.addDays(1)) + " -" + shortName}));
    QCOMPARE(control<QDateEdit>(again, "dtpNextDraw")->date(), nextDraw);
    QVERIFY(tempSaveMarker().isEmpty());
    QVERIFY(control<QLabel>(again, "lblIncomplete")->isHidden());
}

void TestMainWindowCompletion::temporarySaveIsRestoredAtTheNextStart() {
    MessageBoxResponder boxes;
    QString shortName;
    int entries = 0;
    {
        TfrmAnticoagulate w;
        QVERIFY(open(w));
        entries = entryCount();
        shortName = providerPiece(3);
        enterVisit(w);
        control<QLineEdit>(w, "tsNewFSEntry/edtPN")->setText(QStringLiteral("phone"));
        control<QCheckBox>(w, "ckbINROrder")->setChecked(true);
        control<QCheckBox>(w, "ckbCBC")->setChecked(true);
        const ProviderDialogWatch providerDialog;
        const int before = LoggedCallCount();
        boxes.answer(MessageButton::Ok,
                     QStringLiteral("Next appointment date is set to TODAY on a temporary save."));
        QTest::mouseClick(control<QPushButton>(w, "btnTempSave"), Qt::LeftButton);
        QCOMPARE(captions(boxes), QStringList{QStringLiteral("Next Appointment Date")});
        // No encounter, no orders, no team list: only the profile and the entry.
        QCOMPARE(filingCallsFrom(before), (QStringList{"QXAM1 ADDTOP", "QXAM1 COMPTEST"}));
        QVERIFY(!providerDialog.asked());
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(entryCount(), entries + 1);
    QVERIFY(listedOrders(server, "1005").contains("Patient 1005 has no lab orders"));
    TfrmAnticoagulate again;
    QVERIFY(open(again));
    QCOMPARE(tempSaveMarker(), QStringLiteral("TEMPSAVE"));
    QCOMPARE(
        server.rows("SELECT l.text FROM flowsheet_lines l JOIN flowsheet_entries e USING (entry_number) "
                    "WHERE e.patient_ien = 1005 AND e.in_progress = 1 AND l.kind = 'comment' ORDER BY l.seq"),
        (QStringList{"Doing well", "ENTRY IN PROGRESS - " + shortName.toLower()}));
    QCOMPARE(control<QDateEdit>(again, "dtpNextDraw")->date(), Clock::today());
    QWidget *entry = control<QWidget>(again, "tsNewFSEntry");
    QCOMPARE(control<QPlainTextEdit>(*entry, "memNewComments")->toPlainText(),
             QStringLiteral("Doing well\n"));
    QCOMPARE(control<QLineEdit>(*entry, "edtPN")->text(), QStringLiteral("phone"));
    QVERIFY(!control<QLabel>(again, "lblIncomplete")->isHidden());

    // Completing it files the entry in place of the one in progress.
    control<QCheckBox>(again, "ckbNoGVX")->setChecked(true);
    control<QDateEdit>(again, "dtpNextDraw")->setDate(Clock::today().addDays(7));
    complete(again);
    QVERIFY(boxes.allAnswersUsed());
    QVERIFY(!again.isVisible());
    TfrmAnticoagulate third;
    QVERIFY(open(third));
    QVERIFY(tempSaveMarker().isEmpty());
    const QStringList comments = lastEntryComments(third);
    QCOMPARE(comments.value(0), QStringLiteral("Doing well"));
    QCOMPARE(comments.value(1).left(11), QStringLiteral("Next draw: "));
}

void TestMainWindowCompletion::refusedEntryKeepsTheWindowOpen() {
    // Another workstation takes the chart over just before the entry goes to the server, as a
    // Utilities unlock would allow.
    ServerSession other;
    QVERIFY2(other.open(server.port(), "DEMODIV1", "DIVISION#1"), qPrintable(other.error()));
    CallWatcher watcher;
    watcher.before = [&](const QString &rpc) {
        if (rpc == QLatin1String("QXAM1 COMPTEST")) {
            other.value("QXAM1 UNLOCK", {"1005"});
            other.value("QXAM1 LOCK", {"1005^103"});
        }
    };
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w, {QStringLiteral("SHOWRPCS")}));
    w.installEventFilter(&watcher);
    const int entries = entryCount();
    enterVisit(w);
    control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
    boxes.answer(MessageButton::Ok,
                 QStringLiteral("The chart is now open for PHARMACIST,TWODIV at another workstation; nothing "
                                "was filed."));
    complete(w);
    QCOMPARE(captions(boxes), QStringList{"Visit Not Filed"});
    QCOMPARE(boxes.boxes().last().flags, MessageFlags::IconError);
    QVERIFY(w.isVisible());
    QCOMPARE(entryCount(), entries);
    // Everything entered is still there to file again.
    QCOMPARE(control<QPlainTextEdit>(w, "memNewComments")->toPlainText(), QStringLiteral("Doing well"));
    QCOMPARE(control<QDateEdit>(w, "dtpNextDraw")->date(), Clock::today().addDays(14));
    QVERIFY(control<QRadioButton>(w, "rbSubsequentOffice")->isChecked());
    QVERIFY(control<QPushButton>(w, "btnComplete")->isEnabled());
}

void TestMainWindowCompletion::visitWithServiceConnectionQuestions() {
    // Margaret Brennan: today's laboratory INR is in the banner; the server asks about service
    // connection, Agent Orange, MST and combat.
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok); // her reminder, due today
    const QDate nextDraw = Clock::today().addDays(14);
    QString doseChanged;
    QString shortName;
    {
        TfrmAnticoagulate w;
        QVERIFY(open(w, {}, QStringLiteral("1001")));
        shortName = providerPiece(3);
        QCOMPARE(control<QLabel>(w, "lblINRval")->text(), QStringLiteral("2.4"));
        QWidget *entry = control<QWidget>(w, "tsNewFSEntry");
        control<QAction>(w, "mnuViewNewFS")->trigger();
        control<QPushButton>(*entry, "btnDD")->click();
        control<QLineEdit>(*entry, "edtCTMon")->setFocus(Qt::TabFocusReason);
        control<QLineEdit>(*entry, "edtCTMon")->selectAll();
        QTest::keyClicks(control<QLineEdit>(*entry, "edtCTMon"), "2");
        doseChanged = control<QLineEdit>(*entry, "edtCMMon")->text();
        control<QPushButton>(*entry, "btnDD")->click();
        enterVisit(w);
        saveScreenshot(&w, QStringLiteral("exit_page_office_visit"));
        QStringList seen;
        answerModal<TfrmGVX>([&](TfrmGVX *dialog) {
            seen << control<QPlainTextEdit>(*dialog, "memSvcConn")->toPlainText().section(u'\n', 0, 0);
            saveScreenshot(dialog, QStringLiteral("service-connection-visit"));
            for (TServiceQuestion question :
                 {TServiceQuestion::SC, TServiceQuestion::AO, TServiceQuestion::MST})
                dialog->fraVisitRelated->NoBox(question)->click();
            control<QPushButton>(*dialog, "btnOK")->click();
        });
        const int before = LoggedCallCount();
        complete(w);
        QVERIFY2(boxes.allAnswersUsed() && boxes.boxes().size() == 1, qPrintable(captions(boxes).join(u',')));
        QCOMPARE(seen, QStringList{QStringLiteral("Service Connected: 40%")});
        QCOMPARE(filingCallsFrom(before),
                 (QStringList{"QXAMX GVXSET", "QXAM1 TERASE", "QXAM1 ADDTOP", "QXAM1 COMPTEST"}));
        QVERIFY(!w.isVisible());
    }
    // The answers as the encounter keeps them: combat kept its default Yes.
    QCOMPARE(server.rows("SELECT sc, ao, ir, ec, mst, hnc, cv, shad, encounter_type FROM encounters WHERE "
                         "patient_ien = 1001 AND replaced_at IS NULL"),
             QStringList{QStringLiteral("0|0|-|-|0|-|1|-|A")});

    boxes.answer(MessageButton::Ok);
    TfrmAnticoagulate again;
    QVERIFY(open(again, {}, QStringLiteral("1001")));
    QCOMPARE(lastEntryCell(again, 1), QStringLiteral("2.4"));
    QCOMPARE(lastEntryCell(again, 0), shortDate(Clock::today()));
    QCOMPARE(
        server
            .rows("SELECT daily_doses FROM flowsheet_entries WHERE patient_ien = 1001 ORDER BY entry_number "
                  "DESC LIMIT 1")
            .value(0)
            .section(u'|', 1, 1),
        doseChanged);
    QCOMPARE(lastEntryComments(again),
             (QStringList{"Doing well", "Next draw: " + shortDate(nextDraw) + " -" + shortName}));
    QCOMPARE(control<QDateEdit>(again, "dtpNextDraw")->date(), nextDraw);
    // The last row of the grid, the one the page scrolls to.
    const QTableWidget *grid = control<QTableWidget>(again, "stgAC");
    const int newest = shownEntries(again) - 1;
    QCOMPARE(grid->item(newest, 0)->text(), shortDate(Clock::today()));
    QCOMPARE(grid->item(newest, 1)->text(), QStringLiteral("2.4"));
    showPage(again, "tsFlow");
    saveScreenshot(&again, QStringLiteral("flowsheet_after_completion"));
}

void TestMainWindowCompletion::cancelledServiceConnectionFilesNothing() {
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok); // the reminder
    TfrmAnticoagulate w;
    QVERIFY(open(w, {}, QStringLiteral("1001")));
    enterVisit(w);
    answerModal<TfrmGVX>([](TfrmGVX *dialog) { control<QPushButton>(*dialog, "btnCancel")->click(); });
    const int before = LoggedCallCount();
    complete(w);
    QCOMPARE(filingCallsFrom(before), QStringList());
    QVERIFY(w.isVisible());
    QCOMPARE(server.rows("SELECT count(*) FROM encounters WHERE patient_ien = 1001"), QStringList{"0"});
}

void TestMainWindowCompletion::noteWrittenDuringTheVisitIsSignedWithIt() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    QTest::mouseClick(control<QPushButton>(w, "btnInterimNote"), Qt::LeftButton);
    // The user rewrites the proposed first line before submitting.
    QTextCursor cursor = control<QPlainTextEdit>(w, "gbxDC/memDCnote")->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("Seen with his daughter; no bleeding or bruising."));
    const QString note = submitNote(w);
    QCOMPARE(server.rows("SELECT status FROM notes WHERE ien = " + note), QStringList{"unsigned"});

    complete(w);
    QVERIFY(boxes.allAnswersUsed());
    QVERIFY(!w.isVisible());
    // Signed at the visit's location, which the encounter was filed with too.
    QCOMPARE(server.rows(
                 "SELECT n.status, n.location = e.location FROM notes n, encounters e WHERE n.ien = " + note +
                 " AND e.patient_ien = 1005"),
             QStringList{"signed|1"});
    // What a site reads back: the note signed, with the user's line.
    QCOMPARE(server.run({"notes", "--db", server.databasePath(), "--patient", "1005"}), 0);
    QVERIFY2(server.lastOutput.contains(QStringLiteral("ANTICOAGULATION INTERIM NOTE  signed")),
             qPrintable(server.lastOutput));
    QVERIFY2(server.lastOutput.contains(QStringLiteral("| Seen with his daughter; no bleeding or bruising.")),
             qPrintable(server.lastOutput));
}

void TestMainWindowCompletion::localOrdersArePlacedWithTheVisit_data() {
    QTest::addColumn<bool>("bloodCountRefused");
    QTest::newRow("both placed") << false;
    // The north clinic names a blood count the laboratory does not offer.
    QTest::newRow("blood count refused") << true;
}

void TestMainWindowCompletion::localOrdersArePlacedWithTheVisit() {
    QFETCH(bool, bloodCountRefused);
    if (bloodCountRefused)
        QCOMPARE(server.exec("UPDATE clinic_parameters SET value = '9999' WHERE name = 'cbc_order_item' AND "
                             "clinic_ien = (SELECT ien FROM clinics WHERE name = 'ANTICOAGULATION NORTH')"),
                 QString());
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    const int entries = entryCount();
    enterVisit(w);
    control<QCheckBox>(w, "ckbINROrder")->setChecked(true);
    control<QCheckBox>(w, "ckbCBC")->setChecked(true);
    const QDate nextDraw = control<QDateEdit>(w, "dtpNextDraw")->date();
    chooseDemoProvider();
    if (bloodCountRefused)
        boxes.answer(MessageButton::Ok, QStringLiteral("The laboratory has no orderable item 9999."));
    const int before = LoggedCallCount();
    complete(w);
    QVERIFY(boxes.allAnswersUsed());
    if (bloodCountRefused) {
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Order Failed!"));
        QCOMPARE(boxes.boxes().value(0).flags, MessageFlags::OkCancel | MessageFlags::IconError);
    }
    // The orders go before anything else of the visit, and the visit is filed whatever they met.
    QCOMPARE(filingCallsFrom(before), (QStringList{"QXAM ORDER", "QXAM ORDER", "QXAMX GVXSET", "QXAM1 TERASE",
                                                   "QXAM1 ADDTOP", "QXAM1 COMPTEST"}));
    QVERIFY(!w.isVisible());
    QCOMPARE(entryCount(), entries + 1);
    const QString listed = listedOrders(server, "1005");
    // For the next draw at its booked time, at the visit's office location.
    QCOMPARE(listed.count("PROTIME/INR (item 4821)"), 1);
    QCOMPARE(listed.count("CBC WITH DIFFERENTIAL"), bloodCountRefused ? 0 : 1);
    QVERIFY2(listed.contains("collect " + nextDraw.toString(Qt::ISODate) + " 10:15"), qPrintable(listed));
    QCOMPARE(listed.count("location " + northParameter("office_location")), bloodCountRefused ? 1 : 2);
}

void TestMainWindowCompletion::retryAfterARefusedEntryOrdersNothingAgain() {
    // The chart is taken over by another workstation just as the entry is sent, then given back.
    ServerSession other;
    QVERIFY2(other.open(server.port(), "DEMODIV1", "DIVISION#1"), qPrintable(other.error()));
    bool takenOver = false;
    CallWatcher watcher;
    watcher.before = [&](const QString &rpc) {
        if (rpc == QLatin1String("QXAM1 COMPTEST") && !takenOver) {
            takenOver = true;
            other.value("QXAM1 UNLOCK", {"1005"});
            other.value("QXAM1 LOCK", {"1005^103"});
        }
    };
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w, {QStringLiteral("SHOWRPCS")}));
    w.installEventFilter(&watcher);
    const int entries = entryCount();
    enterVisit(w);
    control<QCheckBox>(w, "ckbINROrder")->setChecked(true);
    chooseDemoProvider();
    boxes.answer(MessageButton::Ok,
                 QStringLiteral("The chart is now open for PHARMACIST,TWODIV at another workstation; nothing "
                                "was filed."));
    complete(w);
    QVERIFY(boxes.allAnswersUsed());
    QVERIFY(w.isVisible());
    QCOMPARE(entryCount(), entries);
    QCOMPARE(listedOrders(server, "1005").count("PROTIME/INR"), 1);

    other.value("QXAM1 UNLOCK", {"1005"});
    QVERIFY(TakeRecordLock(QStringLiteral("1005"), providerPiece(1)).held);
    const ProviderDialogWatch providerDialog;
    const int before = LoggedCallCount();
    complete(w);
    QVERIFY(boxes.allAnswersUsed());
    QVERIFY(!providerDialog.asked());
    // Neither the order nor the encounter is filed a second time.
    QCOMPARE(filingCallsFrom(before), (QStringList{"QXAM1 TERASE", "QXAM1 ADDTOP", "QXAM1 COMPTEST"}));
    QVERIFY(!w.isVisible());
    QCOMPARE(entryCount(), entries + 1);
    QCOMPARE(listedOrders(server, "1005").count("PROTIME/INR"), 1);
}

// A nurse needs a provider twice, as the cosigner of her note and for the orders; one dialog serves
// both, and each filing keeps the provider chosen for it.
void TestMainWindowCompletion::nursesVisitNamesTheProviderEverywhere() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w, {}, "1005", QStringLiteral("DEMONURSE1;NURSE#1")));
    enterVisit(w);
    QTest::mouseClick(control<QPushButton>(w, "btnInterimNote"), Qt::LeftButton);
    control<QLineEdit>(w, "gbxDC/edtSigDC")->setText(QStringLiteral("NURSESIG2"));
    chooseDemoProvider(); // her note's cosigner
    const QString before = newestNote();
    QTest::mouseClick(control<QPushButton>(w, "gbxDC/btnDCsign"), Qt::LeftButton);
    const QString note = newestNote();
    QVERIFY(note != before);
    control<QCheckBox>(w, "ckbINROrder")->setChecked(true);
    chooseDemoProvider();
    complete(w);
    QVERIFY(boxes.allAnswersUsed());
    QVERIFY(!w.isVisible());
    QCOMPARE(server.rows("SELECT status, author_duz, cosigner_duz FROM notes WHERE ien = " + note),
             QStringList{"signed|105|101"});
    QCOMPARE(server.rows("SELECT provider_duz, cosigner_duz FROM encounters WHERE patient_ien = 1005"),
             QStringList{"105|101"});
    const QString listed = listedOrders(server, "1005");
    QVERIFY2(listed.contains("PROTIME/INR") && listed.contains("provider PROVIDER,DEMO ") &&
                 listed.contains("entered by NURSE,DEMO"),
             qPrintable(listed));
}

void TestMainWindowCompletion::intakeNoteWithAPendingConsult_data() {
    QTest::addColumn<int>("answer"); // to "Do you want to resolve with the same note?"
    QTest::newRow("resolved with the note") << int(MessageButton::Yes);
    QTest::newRow("left for another time") << int(MessageButton::No);
}

// Raymond Holloway has one pending anticoagulation consult.
void TestMainWindowCompletion::intakeNoteWithAPendingConsult() {
    QFETCH(int, answer);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    const int entries = entryCount();
    control<QCheckBox>(w, "ckbMinorC")->setChecked(true);
    enterVisit(w);
    QTest::mouseClick(control<QPushButton>(w, "btnIntakeNote"), Qt::LeftButton);
    const QString note = submitNote(w);
    boxes.answer(answer,
                 QStringLiteral("There are pending anticoagulation consults.\r\nDo you want to resolve "
                                "with the same note?"));
    complete(w);
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(entryCount(), entries + 1);
    QCOMPARE(server.rows("SELECT status FROM notes WHERE ien = " + note), QStringList{"signed"});
    if (answer == MessageButton::No) {
        QVERIFY(!w.isVisible());
        QCOMPARE(
            server.rows("SELECT count(*) FROM consults WHERE patient_ien = 1005 AND completed_at IS NULL"),
            QStringList{"1"});
        return;
    }
    // The visit is filed; the window waits on the consult panel.
    QVERIFY(w.isVisible());
    QCOMPARE(currentPage(w), QStringLiteral("tsExit"));
    QVERIFY(control<QWidget>(w, "pnlConsult")->isVisible());
    QCOMPARE(control<QListWidget>(w, "pnlConsult/lbxConsult")->count(), 1);
    saveScreenshot(&w, QStringLiteral("consult_panel_after_completion"));
    // Nothing files the visit, or its complications, a second time.
    const int before = LoggedCallCount();
    complete(w);
    QTest::mouseClick(control<QPushButton>(w, "btnTempSave"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(w, "btnCompExit"), Qt::LeftButton);
    // Leaving past-INR mode leaves both ways of filing shut: the visit cannot go twice.
    QVERIFY(!control<QPushButton>(w, "btnTempSave")->isEnabled());
    QVERIFY(!control<QPushButton>(w, "btnComplete")->isEnabled());
    QCOMPARE(filingCallsFrom(before), QStringList());
    QCOMPARE(entryCount(), entries + 1);
    QCOMPARE(server.rows("SELECT count(*) FROM complication_reports"), QStringList{"0"});
    QCOMPARE(boxes.boxes().size(), 1);

    boxes.answer(MessageButton::Ok, QStringLiteral("Consult completed; alert sent."));
    QTest::mouseClick(control<QPushButton>(w, "pnlConsult/btnConsultOK"), Qt::LeftButton);
    QVERIFY(boxes.allAnswersUsed());
    QVERIFY(!w.isVisible());
    QCOMPARE(
        server.rows("SELECT note_ien FROM consults WHERE patient_ien = 1005 AND completed_at IS NOT NULL"),
        QStringList{note});
}

void TestMainWindowCompletion::reminderIsFiledAsTheUserLeftIt_data() {
    QTest::addColumn<QString>("patient");
    QTest::addColumn<bool>("clear");
    // Margaret Brennan's reminder is due today.
    QTest::newRow("cleared") << "1001" << true;
    QTest::newRow("set for tomorrow") << "1005" << false;
}

void TestMainWindowCompletion::reminderIsFiledAsTheUserLeftIt() {
    QFETCH(QString, patient);
    QFETCH(bool, clear);
    const QString text = QStringLiteral("Bring the new pill bottle");
    const QDate tomorrow = Clock::today().addDays(1);
    MessageBoxResponder boxes;
    {
        if (clear)
            boxes.answer(MessageButton::Ok); // the reminder due today
        TfrmAnticoagulate w;
        QVERIFY(open(w, {}, patient));
        openReminder(w);
        if (clear) {
            boxes.answer(MessageButton::Ok, QStringLiteral("Reminder will be eliminated upon completion."));
            QTest::mouseClick(control<QPushButton>(w, "pnlRemind/btnRemClear"), Qt::LeftButton);
        } else {
            QTest::keyClicks(control<QPlainTextEdit>(w, "pnlRemind/memRemind"), text);
            control<QDateEdit>(w, "pnlRemind/dtpRemind")->setDate(tomorrow);
            boxes.answer(MessageButton::Ok, QStringLiteral("Reminder Set"));
            // Staying to complete the visit, which files the reminder with the profile.
            boxes.answer(MessageButton::No, QStringLiteral("Do you want to EXIT the program at this time?"));
            QTest::mouseClick(control<QPushButton>(w, "pnlRemind/btnRemOK"), Qt::LeftButton);
        }
        enterVisit(w);
        control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
        complete(w);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(!w.isVisible());
    }
    const int shown = boxes.boxes().size();
    TfrmAnticoagulate again;
    QVERIFY(open(again, {}, patient));
    // A cleared reminder is gone for good: nothing is due at the next start.
    QCOMPARE(boxes.boxes().size(), shown);
    QCOMPARE(control<QPushButton>(again, "btnRemind")->text(),
             clear ? QStringLiteral("Set &Reminder") : QStringLiteral("View &Reminder"));
    QCOMPARE(server.rows("SELECT text FROM profile_lines WHERE kind = 'reminder' AND patient_ien = " +
                         patient + " ORDER BY seq"),
             clear ? QStringList() : QStringList{text});
    QCOMPARE(server.rows("SELECT reminder_date FROM profiles WHERE patient_ien = " + patient),
             QStringList{clear ? QStringLiteral("-") : tomorrow.toString(Qt::ISODate)});
}

void TestMainWindowCompletion::newPatientIsEnrolledWithTheFirstVisit() {
    // Henrik Lindqvist is not yet in the anticoagulation file.
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Yes); // add the patient to the clinic
    {
        TfrmAnticoagulate w;
        QVERIFY(open(w, {}, QStringLiteral("1003")));
        QVERIFY(!control<QWidget>(w, "pnlNewPt")->isHidden());
        showPage(w, "tsUp");
        auto *site = control<TQXComboBox>(w, "cbxSite");
        // Two clinics: neither is his by itself, the user chooses one (a completion without one is
        // refused with "No Clinic Selected").
        QTest::keyClick(site->EditBox(), Qt::Key_Down);
        QVERIFY(!site->Text().isEmpty());
        control<TQXComboBox>(w, "cbxIndic")->setText(QStringLiteral("Atrial fibrillation"));
        control<QLineEdit>(w, "edtICD9")->setText(QStringLiteral("I48.91"));
        control<TQXComboBox>(w, "cbxINRGoal")->setText(QStringLiteral("2.0-3.0"));
        control<QLineEdit>(w, "edtDuration")->setText(QStringLiteral("indefinite"));
        control<QPlainTextEdit>(w, "memNewComments")->setPlainText(QStringLiteral("First visit"));
        control<QDateEdit>(w, "dtpNextDraw")->setDate(Clock::today().addDays(7));
        control<QRadioButton>(w, "rbInitialOffice")->setChecked(true);
        control<QCheckBox>(w, "ckbCallback")->setChecked(true);
        // The intake note opens with the Exit page; it is signed with the visit.
        showPage(w, "tsExit");
        auto *editor = control<QWidget>(w, "gbxDC");
        QVERIFY(editor->isVisible());
        QCOMPARE(noteCount("1003"), QStringLiteral("0"));
        control<QLineEdit>(*editor, "edtSigDC")->setText(QStringLiteral("PROVSIG1"));
        QTest::keyClick(control<QLineEdit>(*editor, "edtSigDC"), Qt::Key_Return);
        QCOMPARE(noteCount("1003"), QStringLiteral("1"));
        const int before = LoggedCallCount();
        complete(w);
        QVERIFY2(boxes.allAnswersUsed() && boxes.boxes().size() == 1, qPrintable(captions(boxes).join(u',')));
        // A new patient is on no team list yet; he is enrolled before his profile is filed.
        QCOMPARE(filingCallsFrom(before),
                 (QStringList{"QXAMX GVXSET", "QXAM1 PTENTER", "QXAM1 ADDTOP", "QXAM1 COMPTEST"}));
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(server.rows("SELECT status FROM notes WHERE patient_ien = 1003"), QStringList{"signed"});
    TfrmAnticoagulate again;
    QVERIFY(open(again, {}, QStringLiteral("1003")));
    QVERIFY(control<QWidget>(again, "pnlNewPt")->isHidden());
    QCOMPARE(control<TQXComboBox>(again, "cbxIndic")->Text(), QStringLiteral("Atrial fibrillation"));
    QVERIFY(shownEntries(again) > 0);
    QCOMPARE(lastEntryComments(again).value(0), QStringLiteral("First visit"));
    QVERIFY(control<QCheckBox>(again, "ckbCallback")->isChecked());
}

void TestMainWindowCompletion::lostConnectionTellsWhatWasNotFiled_data() {
    QTest::addColumn<QString>("lostAt"); // the call before which the server goes; empty: between calls
    QTest::newRow("filing the entry") << "QXAM1 COMPTEST";
    QTest::newRow("checking the signature code") << "QXAM SIGCHECK";
    QTest::newRow("found by the keep-alive") << "";
}

// The server goes down with a visit and a note typed: the session ends wherever that is found,
// the user is told what was not filed and saves what was typed to a file. No answer that did not
// come passes for a refusal or a wrong code, and nothing is filed.
void TestMainWindowCompletion::lostConnectionTellsWhatWasNotFiled() {
    QFETCH(QString, lostAt);
    bool ended = false;
    SetApplicationQuitHandler([&ended] { ended = true; });
    auto restoreQuit = qScopeGuard([] { SetApplicationQuitHandler({}); });
    CallWatcher watcher;
    watcher.before = [this, lostAt](const QString &rpc) {
        if (rpc == lostAt)
            ::kill(pid_t(server.processId()), SIGKILL);
    };
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w, {QStringLiteral("SHOWRPCS")}));
    w.installEventFilter(&watcher);
    const int entries = entryCount();
    enterVisit(w);
    control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
    // The visit's date is the server's date of the patient's answer.
    const QString visitDate =
        CallRpcValue(QStringLiteral("QXAM PATIENT"), {"1005"}).section(u'^', 6, 6).left(8);
    const QString notesBefore = noteCount();
    QTest::mouseClick(control<QPushButton>(w, "btnInterimNote"), Qt::LeftButton);
    control<QPlainTextEdit>(w, "gbxDC/memDCnote")
        ->setPlainText(QStringLiteral("Seen with his daughter; no bruising."));

    boxes.answer(MessageButton::Ok,
                 QStringLiteral("Application must shutdown due to lost Tarsa Connection."));
    boxes.answer(
        MessageButton::Yes,
        "The connection to the server was lost. Not filed:\r\n- the visit of " + visitDate +
            " (its flowsheet entry, dosing and profile)\r\n- the progress note typed in the editor\r\n\r\n"
            "Save what you typed (the note and the visit's values) to a file?");
    QTemporaryDir saved;
    const QString path = saved.filePath(QStringLiteral("typed.txt"));
    answerModal<QFileDialog>(
        [path](QFileDialog *files) {
            auto *name = files->findChild<QLineEdit *>("fileNameEdit");
            if (QTest::qWaitFor([name] { return name && !name->text().isEmpty(); }))
                name->setText(path);
            static_cast<QDialog *>(files)->accept();
        },
        30000);
    if (lostAt == u"QXAM1 COMPTEST") {
        complete(w);
    } else if (lostAt == u"QXAM SIGCHECK") {
        control<QLineEdit>(w, "gbxDC/edtSigDC")->setText(QStringLiteral("PROVSIG1"));
        QTest::mouseClick(control<QPushButton>(w, "gbxDC/btnDCsign"), Qt::LeftButton);
    } else {
        ::kill(pid_t(server.processId()), SIGKILL);
        SharedBroker()->SetKeepAliveInterval(50);
    }
    QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(captions(boxes), (QStringList{"Server Error", "Work Not Filed"}));
    QVERIFY(!w.isVisible());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString &expected :
         {QStringLiteral("Not filed for HOLLOWAY,RAYMOND"), QStringLiteral("  Comments: Doing well"),
          "  Next draw: " + shortDate(Clock::today().addDays(14)),
          QStringLiteral("Seen with his daughter; no bruising.")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
    server.stop();
    QCOMPARE(entryCount(), entries);
    QCOMPARE(noteCount(), notesBefore);
    QCOMPARE(server.rows("SELECT count(*) FROM notes WHERE patient_ien = 1005 AND status = 'unsigned'"),
             QStringList{"0"});
}

void TestMainWindowCompletion::visitTypeGivesTheEncounterLocation_data() {
    QTest::addColumn<QString>("visitType");
    QTest::addColumn<bool>("phone"); // filed at the clinic's phone location as a telephone encounter
    QTest::newRow("simple phone") << "rbPhoneSimple" << true;
    QTest::newRow("complex phone") << "rbPhoneComplex" << true;
    QTest::newRow("letter") << "rbLetterSent" << true;
    QTest::newRow("initial office") << "rbInitialOffice" << false;
    QTest::newRow("orientation class") << "rbOrientationClass" << false;
}

void TestMainWindowCompletion::visitTypeGivesTheEncounterLocation() {
    QFETCH(QString, visitType);
    QFETCH(bool, phone);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    auto *button = control<QRadioButton>(w, QStringLiteral("tsExit/") + visitType);
    QVERIFY(button);
    button->setChecked(true);
    const QString location = northParameter(phone ? "phone_location" : "office_location");
    QVERIFY(!location.isEmpty());
    complete(w);
    QVERIFY(!w.isVisible());
    QCOMPARE(server.rows("SELECT location, encounter_type FROM encounters WHERE patient_ien = 1005"),
             QStringList{location + (phone ? "|T" : "|A")});
}

void TestMainWindowCompletion::dischargedPatientLeavesTheTeamList() {
    // A discharge is filed whatever the date, and takes the patient off the team list.
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok); // the reminder
    QString shortName;
    {
        TfrmAnticoagulate w;
        QVERIFY(open(w, {}, QStringLiteral("1001")));
        shortName = providerPiece(3);
        enterVisit(w);
        control<QCheckBox>(w, "ckbDC")->setChecked(true);
        control<QDateEdit>(w, "dtpNextDraw")->setDate(Clock::today().addDays(-3));
        control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
        const int before = LoggedCallCount();
        complete(w);
        QVERIFY2(boxes.allAnswersUsed() && boxes.boxes().size() == 1, qPrintable(captions(boxes).join(u',')));
        QCOMPARE(filingCallsFrom(before), (QStringList{"QXAM1 TERASE", "QXAM1 ADDTOP", "QXAM1 COMPTEST"}));
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(
        server.rows(
            "SELECT count(*) FROM team_list_members m WHERE m.patient_ien = 1001 AND m.removed_at IS NULL"),
        QStringList{"0"});
    const QStringList comments = server.rows(
        "SELECT l.text FROM flowsheet_lines l JOIN flowsheet_entries e USING (entry_number) WHERE "
        "e.patient_ien = 1001 AND l.kind = 'comment' AND e.entry_number = (SELECT max(entry_number) FROM "
        "flowsheet_entries WHERE patient_ien = 1001) ORDER BY l.seq");
    QCOMPARE(comments, (QStringList{"Doing well", "Patient d/c'd from clinic - " + shortName}));
}

// A workstation that writes decimals with a comma shows the record's numbers with it, takes typed
// decimals only with it, and files what was typed with the record's point, as any other would.
void TestMainWindowCompletion::decimalCommaWorkstationFilesTheRecordsPoints() {
    const WorkstationLocale workstation(WorkstationLocale::decimalComma());
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok); // her reminder, due today
    QStringList served;
    {
        TfrmAnticoagulate w;
        QVERIFY(open(w, {}, QStringLiteral("1001")));
        QWidget *entry = control<QWidget>(w, "tsNewFSEntry");
        // Margaret Brennan's last week has half tablets: the server writes them with a point.
        served =
            server
                .rows(
                    "SELECT daily_doses FROM flowsheet_entries WHERE patient_ien = 1001 AND in_progress = 0 "
                    "ORDER BY inr_date DESC, entry_number DESC LIMIT 1")
                .value(0)
                .split(u'|');
        QVERIFY2(served.join(u'|').contains(u'.'), qPrintable(served.join(u'|')));
        QStringList shown;
        for (const char *day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
            shown << control<QLineEdit>(*entry, QStringLiteral("edtCM") + day)->text();
        QStringList withCommas = served;
        QCOMPARE(shown, withCommas.replaceInStrings(QStringLiteral("."), QStringLiteral(",")));
        QCOMPARE(control<TQXComboBox>(w, "cbxINRGoal")->Text(), QStringLiteral("2,0-3,0"));
        QCOMPARE(control<QLabel>(w, "lblBannerGoal")->text(), QStringLiteral("INR Goal: 2,0-3,0"));
        QCOMPARE(control<QLabel>(w, "lblINRval")->text(), QStringLiteral("2,4"));

        control<QAction>(w, "mnuViewNewFS")->trigger();
        control<QPushButton>(*entry, "btnDD")->click();
        control<QLineEdit>(*entry, "edtCTMon")->setFocus(Qt::TabFocusReason);
        control<QLineEdit>(*entry, "edtCTMon")->selectAll();
        // The point is refused, the comma taken.
        QTest::keyClicks(control<QLineEdit>(*entry, "edtCTMon"), "1.,5");
        QCOMPARE(control<QLineEdit>(*entry, "edtCTMon")->text(), QStringLiteral("1,5"));
        QCOMPARE(control<QLineEdit>(*entry, "edtCMMon")->text(), QStringLiteral("7,5"));
        control<QPushButton>(*entry, "btnDD")->click();
        saveScreenshot(&w, QStringLiteral("visit_entry_decimal_comma"));
        // The note and the letter are the clinic's documents: written the same from any workstation.
        // The note as the editor opens it; this visit prints no letter, so what the letter would
        // quote is read from the snapshot its step prints it from.
        control<QRadioButton>(w, "rbSubsequentOffice")->setChecked(true);
        showPage(w, "tsExit");
        QTest::mouseClick(control<QPushButton>(w, "btnInterimNote"), Qt::LeftButton);
        const QStringList note = control<QPlainTextEdit>(w, "gbxDC/memDCnote")->toPlainText().split(u'\n');
        const auto mondayOf = [&note](const QString &row) {
            for (const QString &line : note)
                if (line.startsWith(row + u' '))
                    return line.simplified().section(u' ', 2, 2);
            return QString();
        };
        QCOMPARE(mondayOf(QStringLiteral("tab")), QStringLiteral("1.5"));
        QCOMPARE(mondayOf(QStringLiteral("mgs")), QStringLiteral("7.5"));
        QCOMPARE(w.Letters->LetterSnapshot().dayTablets.value(1), QStringLiteral("1.5"));

        QWidget *lab = control<QWidget>(w, "tsOLD");
        control<QAction>(w, "mnuViewOLD")->trigger();
        QTest::keyClicks(control<QLineEdit>(*lab, "edtOLDINR"), "2.,45");
        QTest::keyClicks(control<QLineEdit>(*lab, "edtOLDHCT"), "41.,5");
        QCOMPARE(control<QLineEdit>(*lab, "edtOLDINR")->text(), QStringLiteral("2,45"));
        QCOMPARE(control<QLineEdit>(*lab, "edtOLDHCT")->text(), QStringLiteral("41,5"));
        control<QDateEdit>(*lab, "dtpOLD")->setDate(Clock::today());
        control<QLineEdit>(*lab, "edtOLDLoc")->setText(QStringLiteral("Lakeside Lab"));
        control<QPushButton>(*lab, "btnOLDOK")->click();
        QCOMPARE(control<QLabel>(w, "lblINRval")->text(), QStringLiteral("2,45"));
        QCOMPARE(control<QLabel>(*entry, "lblSumINR")->text(), QStringLiteral("2,45"));

        enterVisit(w);
        answerModal<TfrmGVX>([](TfrmGVX *dialog) {
            for (TServiceQuestion question :
                 {TServiceQuestion::SC, TServiceQuestion::AO, TServiceQuestion::MST})
                dialog->fraVisitRelated->NoBox(question)->click();
            control<QPushButton>(*dialog, "btnOK")->click();
        });
        complete(w);
        QVERIFY2(boxes.allAnswersUsed() && boxes.boxes().size() == 1, qPrintable(captions(boxes).join(u',')));
        QVERIFY(!w.isVisible());
    }
    QStringList filed = served;
    filed[1] = QStringLiteral("7.5");
    double weekly = 0;
    for (const QString &day : filed)
        weekly += day.toDouble();
    QCOMPARE(server.rows("SELECT inr, pill_strength, weekly_dose, daily_doses, inr_goal, hct_value FROM "
                         "flowsheet_entries WHERE patient_ien = 1001 ORDER BY entry_number DESC LIMIT 1"),
             QStringList{"2.45|5|" + QString::number(weekly) + u'|' + filed.join(u'|') + "|2.0-3.0|41.5"});
}

QTEST_MAIN(TestMainWindowCompletion)
#include "tst_visit_completion.moc"
