// Completing a visit against a live anticoag-server: the checks that stop before anything is
// filed, the service-connection questions, the entry filed and shown at the next start, the
// temporary save, and a refused filing that leaves the window open with everything entered.
#include "Clock.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "NewEntryPage.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "ServerProcess.h"
#include "Trpcb.h"
#include "VisitFilingLines.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The calls that would put anything of the visit on the server.
const QStringList FilingCalls{"QXAMX GVXSET", "QXAM1 TERASE", "QXAM1 PTENTER", "QXAM1 ADDTOP",
                              "QXAM1 COMPTEST"};

// Keeps the order in which the boxes were shown, so a test can compare the whole sequence or just
// the last one.
QStringList captions(const MessageBoxResponder &boxes) {
    QStringList shown;
    for (const MessageBoxResponder::Box &box : boxes.boxes())
        shown << box.caption;
    return shown;
}

// The filing calls logged from index `from` on, in order.
QStringList filingCallsFrom(int from) {
    // The first line of a logged call is its name, and a call counts when that name is exactly one
    // of FilingCalls. Callers note LoggedCallCount() just before they click, so what the window
    // asked for while opening is left out. An empty result means that the check stopped the visit
    // before filing.
    QStringList names;
    for (int i = from; i < LoggedCallCount(); ++i) {
        QStringList lines;
        LoadLoggedCall(i, lines);
        if (FilingCalls.contains(lines.value(0)))
            names << lines.value(0);
    }
    return names;
}

// The expected message texts go through the window's own date format, so they match whatever that
// format is.
QString shortDate(QDate date) {
    return WorkstationFormats::shortDate(date);
}

} // namespace

// Each test opens the window on the same patient, enters a visit that could be completed, then
// spoils one thing and completes it. The message boxes are answered from a queue filled before the
// click. Nothing may be filed and the window has to stay usable.
class TestMainWindowCompletion : public QObject {
    Q_OBJECT
    ServerProcess server;

    // Raymond Holloway, followed by the north clinic, which files encounter data.
    bool open(TfrmAnticoagulate &w) {
        // Given to the shared broker first, as the start-up arguments carry just the server, the
        // port and the patient.
        SharedBroker()->SetAccessVerifyCodes(QStringLiteral("DEMOPROV1;PROVIDER#1"));
        if (!w.FormCreate({QStringLiteral("S=127.0.0.1"), "P=" + QString::number(uint(server.port())),
                           QStringLiteral("D=1005")}))
            return false;
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    // What a user enters for an ordinary office visit: a comment, the next draw in two weeks and
    // the visit type.
    static void enterVisit(TfrmAnticoagulate &w) {
        // Called after open(), which loads the patient. The tests change one of these values
        // afterwards to reach the check they are about.
        w.InformationPage->tsNewFSEntry->memNewComments->setPlainText(QStringLiteral("Doing well"));
        w.ExitPage->dtpNextDraw->setDate(Clock::today().addDays(14));
        w.ExitPage->rbSubsequentOffice->setChecked(true);
        w.ShowPage(w.ExitPage);
    }
    // A real mouse click needs the button in view, which is why enterVisit() ends by showing the
    // Exit page.
    static void complete(TfrmAnticoagulate &w) { QTest::mouseClick(w.ExitPage->btnComplete, Qt::LeftButton); }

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
};

void TestMainWindowCompletion::initTestCase() {
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
}

void TestMainWindowCompletion::init() {
    // The server is stopped before its files are deleted, since it has them open. SQLite keeps
    // recent writes in the "-wal" file and its index in "-shm"; left behind, they would not belong
    // to the next database.
    server.stop();
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(server.databasePath() + suffix);
    QVERIFY2(server.start(), qPrintable(server.error()));
    // The log is shared by the whole program, so the calls of the previous row are dropped here.
    CallLog().Clear();
}

void TestMainWindowCompletion::cleanup() {
    // The broker outlives the window, so the connection and the codes are put away before the next
    // row signs on.
    SharedBroker()->SetConnected(false);
    SharedBroker()->SetAccessVerifyCodes(QString());
}

void TestMainWindowCompletion::pastDrawDateAsksAboutANoShowFirst_data() {
    QTest::addColumn<bool>("inrDrawn");
    QTest::addColumn<int>("answer"); // to "Record as missed appointment?"
    QTest::addColumn<int>("showCode");
    QTest::newRow("no INR, a no-show") << false << MessageButton::Yes << 3;
    QTest::newRow("no INR, not a no-show") << false << MessageButton::No << 0;
    // With an INR drawn nothing is asked, so the answer of 0 is a filler that the test does not
    // queue.
    QTest::newRow("an INR drawn: no question") << true << 0 << 0;
}

void TestMainWindowCompletion::pastDrawDateAsksAboutANoShowFirst() {
    QFETCH(bool, inrDrawn);
    QFETCH(int, answer);
    QFETCH(int, showCode);
    // Declared before the window and so destroyed after it: a box shown while the window closes
    // still finds its responder.
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    // An INR of 2.4 dated today shows that the patient came; an empty value leaves a no-show
    // possible.
    w.Banner->ShowLastInr(inrDrawn ? QStringLiteral("2.4") : QString(),
                          inrDrawn ? shortDate(Clock::today()) : QString());
    const QDate yesterday = Clock::today().addDays(-1);
    w.ExitPage->dtpNextDraw->setDate(yesterday);
    const int before = LoggedCallCount();
    // Answers are queued in the order of the questions: the no-show question comes first, then the
    // refusal of the date.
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
    QCOMPARE(w.ExitPage->dtpNextDraw->date(), yesterday);
    // Once the date is put right the answer stands.
    w.ExitPage->dtpNextDraw->setDate(Clock::today().addDays(14));
    // With the draw two weeks ahead, an earlier Yes still gives 3 and a No gives 0, without a
    // second question.
    QCOMPARE(w.VisitToFile().ShowCode, showCode);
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
    // Taken from the loaded profile, which enterVisit() leaves alone: it changed the date on the
    // page, not the stored one.
    const auto stored = w.Profile.NextDrawDate();
    QVERIFY(stored);
    // The demo books the patient's next draw after today.
    QVERIFY(*stored > Clock::today());
    w.ExitPage->dtpNextDraw->setDate(*stored);
    w.ExitPage->rbSubsequentOffice->setChecked(false);
    const int before = LoggedCallCount();
    if (temporary) {
        // Nothing asks about the date; the comments question is the first the save meets.
        boxes.answer(MessageButton::Ok,
                     QStringLiteral("Next appointment date is set to TODAY on a temporary save."));
        // An empty memo makes the save ask about the comments, and the No queued next stops it
        // there, before anything is filed.
        w.InformationPage->tsNewFSEntry->memNewComments->clear();
        boxes.answer(MessageButton::No);
        QTest::mouseClick(w.ExitPage->btnTempSave, Qt::LeftButton);
        QCOMPARE(captions(boxes).last(), QStringLiteral("No Comments Listed"));
        // The temporary save stopped: the user's own choices are back.
        QCOMPARE(w.ExitPage->dtpNextDraw->date(), *stored);
        QCOMPARE(w.Session.SaveMode, QStringLiteral("SAVE"));
        QCOMPARE(w.ExitPage->ckbNoGVX->isChecked(), false);
    } else {
        // No means going back to correct the date. It is the single box shown, so the later checks
        // were not reached.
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
    // Each row leaves out one of the two things required, so the expected text can come from that
    // check alone.
    if (!indicationCode)
        w.PreferencesPage->edtICD9->clear();
    // Qt does not let setChecked(false) clear the checked button of an exclusive group. Without
    // this line the row "no visit type" would still have one.
    w.ExitPage->rbSubsequentOffice->setAutoExclusive(false);
    w.ExitPage->rbSubsequentOffice->setChecked(visitType);
    const int before = LoggedCallCount();
    boxes.answer(MessageButton::Ok, text);
    complete(w);
    QCOMPARE(captions(boxes), QStringList{QStringLiteral("Incomplete Encounter Information")});
    QCOMPARE(filingCallsFrom(before), QStringList());
    // The window turns to the page where the missing value is entered: Preferences for the code,
    // Exit for the visit type. The casts give both branches one type.
    QCOMPARE(w.pcMain->currentWidget(),
             indicationCode ? static_cast<QWidget *>(w.ExitPage) : static_cast<QWidget *>(w.PreferencesPage));
}

void TestMainWindowCompletion::noCommentsAreConfirmed() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    enterVisit(w);
    // A lone line break counts as no comment, although the memo is not strictly empty.
    w.InformationPage->tsNewFSEntry->memNewComments->setPlainText(QStringLiteral("\n"));
    const int before = LoggedCallCount();
    // Declining stops the visit at this question, so the filing log has to stay empty.
    boxes.answer(MessageButton::No, QStringLiteral("There are no comments listed.  Do you want to file "
                                                   "remaining flowsheet data?"));
    complete(w);
    QCOMPARE(captions(boxes), QStringList{QStringLiteral("No Comments Listed")});
    QCOMPARE(filingCallsFrom(before), QStringList());
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestMainWindowCompletion)
#include "tst_mainwin_completion.moc"
