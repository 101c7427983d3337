// The main window's start-up against a live anticoag-server: the patient resolved, the clinic
// parameters read, the chart locked, and every stop with its message; the lock given back on
// closing and never taken twice.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "HelpViewer.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXCtrls.h"
#include "QXFn.h"
#include "QXNet.h"
#include "ScreenReader.h"
#include "Screenshot.h"
#include "ServerSession.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"
#include "uInit.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Access code, then verify code, joined by a semicolon. start() signs on with this pair unless a
// test passes another; the tests that open a third ServerSession give the same two codes as
// separate arguments.
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
// The name the server reports as holder when this user has a chart locked, so it has to agree with
// the demo data.
const QString providerName = QStringLiteral("PROVIDER,DEMO");

// Names of the calls logged from index `from` on.
QStringList loggedCalls(int from = 0) {
    // Positions are those of the shared call log. A LoggedCallCount() taken before a step is
    // therefore the index of the first call that step makes, which is how the tests cut out the
    // part they judge.
    QStringList names;
    for (int i = from; i < LoggedCallCount(); ++i) {
        QStringList lines;
        LoadLoggedCall(i, lines);
        // The first line of a logged call is its name. value(0) yields an empty name instead of
        // failing if an entry has no lines.
        names << lines.value(0);
    }
    return names;
}

// Receives the name of every call the window makes (the SHOWRPCS option) before it is made.
class CallWatcher : public QObject {
public:
    // May be left unset; the filter tests it first, because calling an empty std::function throws.
    std::function<void(const QString &)> before;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // The type is compared before the cast: the filter receives the window's other events too,
        // and the static_cast is valid just for this one.
        if (event->type() == TShowRpcEvent::eventType() && before)
            before(static_cast<TShowRpcEvent *>(event)->rpcName);
        // False lets the event go on to the window, so watching changes nothing in how the window
        // handles it.
        return false;
    }
};

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each data row as well,
// and a slot ending in _data supplies the rows of its namesake. The one server member serves the
// whole run, so a test may change its data freely only because init() puts the pristine copy back.
class TestMainWindowStartUp : public QObject {
    Q_OBJECT
    DemoChartServer server;

    QStringList connection() const {
        // The port has to stay the second item, since connectionStops() overwrites index 1 to aim
        // at another port.
        return {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=") + QString::number(uint(server.port()))};
    }
    // Signs on silently with the codes and runs the start-up with the command line.
    bool start(TfrmAnticoagulate &w, const QStringList &arguments, const QString &codes = provider) {
        // The broker is shared by the whole process, so the codes must be in place before
        // FormCreate connects with them. FormCreate's result is passed on: true when the window
        // may be shown, false when the start-up stopped.
        SharedBroker()->SetAccessVerifyCodes(codes);
        return w.FormCreate(connection() + arguments);
    }
    // Changes the server's data the way a site's set-up would.
    void sql(const QString &statement) { QCOMPARE(server.exec(statement), QString()); }
    // A second workstation, signed on as the pharmacist.
    bool otherWorkstation(ServerSession &session) {
        // This user is the one the server names PHARMACIST,TWODIV and whose number in the lock
        // calls is 103. The reason for a failed sign-on goes to the test output, because the
        // callers see no more than false.
        if (!session.open(server.port(), "DEMODIV1", "DIVISION#1")) {
            qWarning() << session.error();
            return false;
        }
        return true;
    }

    // The charts the server holds locked, as "patient^patient name^holder", asked by another
    // workstation.
    QStringList lockedCharts() {
        ServerSession asker;
        // A failed sign-on is reported as a one-item list that matches no expected value, so even
        // a test that expects no locks fails here and shows the reason.
        if (!otherWorkstation(asker))
            return {QStringLiteral("no second workstation")};
        return asker.call("QXAM1 GETPT");
    }
    // The name the banner starts with for the patient, as the store has it.
    QString storedName(const QString &patient) {
        // Reads the store directly and not through the window, so the expected name does not come
        // from the code under test. An unknown number gives an empty string.
        return server.rows(QStringLiteral("SELECT name FROM patients WHERE ien = %1").arg(patient)).value(0);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void knownPatientOpens();
    void connectionStops_data();
    void connectionStops();
    void activation();
    void keyboardWorksOnceTheReminderCloses();
    void stops_data();
    void stops();
    void newPatientDeclinedEndsSilently();
    void newPatientAcceptedOpensInNewPatientMode();
    void withoutAPatientArgumentTheSelectedPatientOpens();
    void patientArguments_data();
    void patientArguments();
    void oneClinicIsSelectedByItselfTwoAreNot();
    void timeoutFromTheServer();
    void clinicParametersShape_data();
    void clinicParametersShape();
    void encounterFilingSwitchedOff();
    void corruptIndicationList();
    void chartHeldByAnotherSessionIsRefused();
    void twoSessionsRacingForOneChart();
    void closingReleasesTheLock();
    void idleWindowClosesAfterTheCountdown();
    void temporarilySavedEntryIsRestored();
    void programmerSeesTheLastBrokerCall();
    void unlockingAnotherPatientsRecord();
    void aScreenReaderHearsHowToFindTheRecordToUnlock();
};

void TestMainWindowStartUp::initTestCase() {
    // A failure in initTestCase keeps Qt Test from running any of the test functions, so a missing
    // server gives one clear message and not a failure per test.
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    // The copy has to be made before a test can change the data, as init() restores from it every
    // time.
    QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
}

void TestMainWindowStartUp::init() {
    // Every test starts from the demo data as it was made.
    QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
    // Positions in the log count from this test's first call.
    CallLog().Clear();
}

void TestMainWindowStartUp::cleanup() {
    // The shared broker outlives the window a test creates, so the sign-off is done here. Tests
    // that start two windows in turn also call cleanup() themselves, to make the second one sign
    // on afresh.
    DemoChartServer::signOff();
}

void TestMainWindowStartUp::knownPatientOpens() {
    // Declared before the window and therefore destroyed after it, so the responder is still there
    // while the window is torn down. The other tests mostly keep the same order.
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    // A true result from the start-up must come with the lock: the chart is held, by this user,
    // and no other chart is.
    QCOMPARE(lockedCharts(), QStringList{"1005^HOLLOWAY,RAYMOND^" + providerName});
    REQUIRE_CONTROL(patientName, QLabel, w, "lblPtName");
    REQUIRE_CONTROL(clinic, QLabel, w, "lblBannerClinic");
    REQUIRE_CONTROL(inr, QLabel, w, "lblINRval");
    REQUIRE_CONTROL(inrDate, QLabel, w, "lblINRdate");
    REQUIRE_CONTROL(grid, QTableWidget, w, "stgAC");
    REQUIRE_CONTROL(site, TQXComboBox, w, "cbxSite");
    QCOMPARE(patientName->text(), QStringLiteral("HOLLOWAY,RAYMOND 666-01-0005"));
    QVERIFY(clinic->text().contains("ANTICOAGULATION NORTH"));
    QVERIFY(!inr->text().isEmpty());
    QVERIFY(!inrDate->text().isEmpty());
    QVERIFY(grid->rowCount() > 10);
    QVERIFY(boxes.boxes().isEmpty());

    // The calls of the start-up in their order.
    const QStringList calls = loggedCalls();
    QStringList order;
    for (const char *name :
         {"QXAM PATIENT", "QXAM1 PTCHECK", "QXWU HASKEY", "QXAM PROVIDER", "QXAMSET GETCLINS", "QXAMSET GET",
          "QXAMSET INDICS", "QXAM HCT", "QXAM INR", "QXAM3 PTADR", "QXAM3 PTFONE", "QXAM1 ACDATA",
          "QXAM1 LOCK", "QXAM1 FLOWTT", "QXAM1 OUTINR", "QXAM1 PCGOAL", "QXAM2 SHOWRATE"})
        order << QString::fromLatin1(name);
    // Reduces the log to the first occurrence of each expected name. Calls that are not in the
    // list and repeats are passed over: with A and B expected, a log of A, X, B, A becomes A, B
    // and passes, while B, A fails. A missing call fails too, because the list comes out shorter.
    QStringList made;
    for (const QString &c : calls)
        if (order.contains(c) && !made.contains(c))
            made << c;
    QCOMPARE(made, order);

    w.show();
    // Row positions and screenshots mean something only once the window has been laid out on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!saveScreenshot(&w, "mainwin").isEmpty());
    // The grid shows the newest entries: its top row below the header is entry "entries - 8".
    int entries = 0;
    // Counts the filled rows and not rowCount(), as the grid may hold spare rows.
    // QTableWidget::item() returns null for an empty cell and also past the last row, so the loop
    // ends in either case.
    while (grid->item(entries, 0))
        ++entries;
    // An entry that a later one replaced is left out of the grid, so the query leaves it out as
    // well. The number is turned into text because rows() returns strings.
    QCOMPARE(
        QString::number(entries),
        server
            .rows("SELECT COUNT(*) FROM flowsheet_entries WHERE patient_ien = 1005 AND entry_number NOT IN "
                  "(SELECT entry_number FROM entry_replacements)")
            .value(0));
    showPage(w, "tsFlow");
    // rowAt(0) is the row at the top edge of the visible area. With 20 entries, at rows 0 to 19,
    // it must be row 12, which puts the last eight entries in view. The check is retried because
    // scrolling may settle only after the page is shown.
    QTRY_COMPARE(grid->rowAt(0), entries - 8);
    QCOMPARE(site->Text(), QStringLiteral("ANTICOAGULATION NORTH"));
    for (const char *page : {"tsUp", "tsFlow", "tsInfo", "tsExit", "tsSTAT"}) {
        showPage(w, page);
        // Read back from the window, so a page that refuses to open is caught before its picture
        // is taken.
        QCOMPARE(currentPage(w), QString::fromLatin1(page));
        QVERIFY(!saveScreenshot(&w, QStringLiteral("mainwin_") + page).isEmpty());
    }
}

void TestMainWindowStartUp::connectionStops_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("error");
    QTest::newRow("codes refused") << ""
                                   << "DEMOPROV1;WRONG#1"
                                   << "Invalid Access/Verify Codes";
    QTest::newRow("no context for the user") << ""
                                             << "DEMOCLERK1;NOCONTEXT#1"
                                             << "";
    // The codes are the valid ones here, so the port is the one thing that can make the start-up
    // fail.
    QTest::newRow("nobody listening") << "1" << provider << "Connection refused";
}

// One message, the broker's error, and no further calls.
void TestMainWindowStartUp::connectionStops() {
    QFETCH(QString, port);
    QFETCH(QString, codes);
    QFETCH(QString, error);
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok);
    TfrmAnticoagulate w;
    // start() is of no use in this test: it puts the live server's address in front of the
    // arguments, while a row may need another port.
    SharedBroker()->SetAccessVerifyCodes(codes);
    QStringList arguments = connection();
    if (!port.isEmpty())
        arguments[1] = "P=" + port;
    // The patient is a valid one that opens in knownPatientOpens(), so the stop can come only from
    // the connection.
    QVERIFY(!w.FormCreate(arguments + QStringList{"D=1005"}));
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes.boxes()[0].flags, MessageFlags::IconError);
    QVERIFY2(boxes.boxes()[0].text.contains(error), qPrintable(boxes.boxes()[0].text));
    // Asking for the patient is the first call of a normal start-up, so its absence shows that
    // nothing was requested after the failure.
    QVERIFY(!loggedCalls().contains("QXAM PATIENT"));
    QVERIFY(!w.isVisible());
}

void TestMainWindowStartUp::activation() {
    MessageBoxResponder boxes;
    // Queued before the window exists, since the reminder appears by itself on activation and
    // needs an answer at once.
    boxes.answer(MessageButton::Ok);
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1001"}));
    // The window comes up on top of the others and gives that up on its first activation; the flag
    // is tested again below, after the reminder.
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // A reminder is on the chart and due: the button offers to view it, the box waits for the
    // window to be shown.
    REQUIRE_CONTROL(remind, QPushButton, w, "btnRemind");
    QCOMPARE(remind->text(), QStringLiteral("View &Reminder"));
    QVERIFY(boxes.boxes().isEmpty());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Activation and the box it brings up are handled in the event loop, so the count is waited
    // for and not read once.
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Reminder"));
    QCOMPARE(boxes.boxes()[0].flags, MessageFlags::IconInformation);
    QVERIFY(
        boxes.boxes()[0].text.startsWith("Anticoagulation Reminder message for BRENNAN,MARGARET A: \r\n "));
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    REQUIRE_CONTROL(labLocation, QLineEdit, w, "edtOLDLoc");
    const QString location = labLocation->text();
    // The page to expect is worked out from the field the window itself loaded. A location such as
    // HARBORVIEW URGENT CARE leads to the outside-lab page; an empty one or QZMC leads to the new
    // entry page.
    QCOMPARE(currentPage(w, "pcInfo"), !location.isEmpty() && location != "QZMC"
                                           ? QStringLiteral("tsOLD")
                                           : QStringLiteral("tsNewFSEntry"));

    // Shown once: coming back to the window says nothing more.
    QWidget other;
    // A second top-level window has to take the activation first, otherwise activating the main
    // window again would raise no new activation event.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(boxes.boxes().size(), 1);
}

// The reminder is a real box here: closing it must leave the keyboard in the window.
void TestMainWindowStartUp::keyboardWorksOnceTheReminderCloses() {
    TfrmAnticoagulate w;
    {
        // The responder lives only through the start-up. Once this block ends it is gone, so the
        // reminder that show() brings up is a real QMessageBox, while the window, declared
        // outside, lives on.
        MessageBoxResponder noBoxes;
        QVERIFY(start(w, {"D=1001"}));
    }
    bool answered = false;
    // Arranged before show(), because a modal box runs until it is answered and the test could not
    // reach a later line to do so. The flag records that the box answered was really the reminder.
    answerModal<QMessageBox>([&](QMessageBox *box) {
        answered = box->windowTitle() == "Reminder";
        box->button(QMessageBox::Ok)->click();
    });
    w.show();
    // The box takes the activation from the window while it is open.
    QTRY_VERIFY(answered);
    // The flag is set before the click, so it does not yet prove that the box is gone; this wait
    // does.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // As the window manager gives the activation back.
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    // Focus may arrive after activation, and the lines below dereference the widget, so a null one
    // must be ruled out first.
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    REQUIRE_CONTROL(pages, QTabWidget, w, "pcMain");
    // Having focus somewhere is not enough: it must lie inside the page on view, or typing would
    // go to a control the user cannot see.
    QVERIFY(pages->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    // QTabWidget moves to the next page on Ctrl+Tab when the key reaches it from a child that has
    // focus. Arriving at tsUp therefore proves that the keyboard works in the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(currentPage(w), QStringLiteral("tsUp"));
}

void TestMainWindowStartUp::stops_data() {
    // A row gives the patient argument, the SQL to run before the window starts, and the exact
    // text, caption and flags of the one box expected.
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("flags");
    QTest::newRow("no such patient")
        << "D=99999"
        << ""
        << "No patient selected in your name.\r\nPlease sign into Medrix and then activate this tool."
        << "No Patient Selected" << MessageFlags::IconError;
    QTest::newRow("patient zero")
        << "D=0"
        << ""
        << "No patient selected in your name.\r\nPlease sign into Medrix and then activate this tool."
        << "No Patient Selected" << MessageFlags::IconError;
    // Blanking letter_heading is enough to make the site count as not set up. The next row keeps
    // that one parameter and deletes the rest, so that the start-up passes this check and stops at
    // the following one.
    QTest::newRow("no clinic has parameters")
        << "D=1003"
        << "UPDATE clinic_parameters SET value = '' WHERE name = 'letter_heading';"
        << "Anticoagulation Management parameters must be set\r\nbefore patient data can be added"
        << "Configuration Required" << MessageFlags::Ok;
    // Parameters left without their clinic: the site counts as set up, but no clinic can be listed.
    QTest::newRow("no clinic in the list")
        << "D=1005"
        << "PRAGMA foreign_keys = OFF; DELETE FROM clinic_parameters WHERE name <> 'letter_heading'; "
           "DELETE FROM clinics;"
        << "Anticoagulation Management Parameters must be set\r\nprior to using this program."
        << "Configuration Required" << MessageFlags::Ok;
}

void TestMainWindowStartUp::stops() {
    QFETCH(QString, patient);
    QFETCH(QString, setUp);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, flags);
    // The parameters are read during the start-up, so the data must be changed before the window
    // is created and started.
    if (!setUp.isEmpty())
        sql(setUp);
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok, text);
    TfrmAnticoagulate w;
    QVERIFY(!start(w, {patient}));
    QVERIFY(!w.isVisible());
    // Exactly one box: a stop must not be followed by a second message from a later step that went
    // on regardless.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, caption);
    QCOMPARE(boxes.boxes()[0].flags, flags);
    // A start-up that stopped must not leave a chart locked behind it, as there is no working
    // window left to release it.
    QCOMPARE(lockedCharts(), QStringList());
}

void TestMainWindowStartUp::newPatientDeclinedEndsSilently() {
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::No,
                 "Patient is NOT in Anticoagulation database.\r\nAdd patient to file and continue?");
    TfrmAnticoagulate w;
    // Taken before the start, so that the slices below hold the calls of this window.
    const int before = LoggedCallCount();
    QVERIFY(!start(w, {"D=1003"}));
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("New Anticoagulation Patient"));
    QCOMPARE(boxes.boxes()[0].flags, MessageFlags::YesNo | MessageFlags::IconQuestion);
    // PTCHECK is what reveals that the patient is not in the file. Being the last call, it shows
    // that nothing more was asked or written after the user said No.
    QCOMPARE(loggedCalls(before).last(), QStringLiteral("QXAM1 PTCHECK"));
    w.close();
    // No lock was taken, so closing has none to give back.
    QVERIFY(!loggedCalls(before).contains("QXAM1 UNLOCK"));
}

void TestMainWindowStartUp::newPatientAcceptedOpensInNewPatientMode() {
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Yes);
    TfrmAnticoagulate w;
    const int before = LoggedCallCount();
    QVERIFY(start(w, {"D=1003"}));
    // The lock belongs to a chart in the file, and this patient has none yet, so the start-up
    // succeeds without one.
    QCOMPARE(lockedCharts(), QStringList());
    const QStringList calls = loggedCalls(before);
    // No profile, flowsheet or lock for a patient who is not yet in the file.
    for (const char *name : {"QXAM1 ACDATA", "QXAM1 LOCK", "QXAM1 FLOWTT"})
        QVERIFY2(!calls.contains(name), name);
    REQUIRE_CONTROL(newPatient, QWidget, w, "pnlNewPt");
    REQUIRE_CONTROL(chart, QWidget, w, "chrtINREnter");
    REQUIRE_CONTROL(dosing, QGroupBox, w, "gbxDosing");
    REQUIRE_CONTROL(indication, QLabel, w, "lblIndic");
    REQUIRE_CONTROL(goal, QLabel, w, "lblINRGoal");
    REQUIRE_CONTROL(saveExit, QPushButton, w, "btnSExit");
    REQUIRE_CONTROL(complicationExit, QPushButton, w, "btnCompExit");
    // The part before the slash names the page or box that holds the control, and the part after
    // it the control.
    REQUIRE_CONTROL(wednesday, QLineEdit, w, "tsNewFSEntry/edtCTWed");
    REQUIRE_CONTROL(weekTablets, QLineEdit, w, "edtTotT");
    REQUIRE_CONTROL(startDate, QLineEdit, w, "edtSDate");
    REQUIRE_CONTROL(instructions, QPlainTextEdit, w, "memSpecInstr");
    REQUIRE_CONTROL(exitItem, QAction, w, "mnuViewExit");
    REQUIRE_CONTROL(closeNewPatient, QPushButton, w, "btnNewPtClose");
    QCOMPARE(currentPage(w), QStringLiteral("tsDem"));
    // The window is never shown in this test, and isVisible() would be false for all its children.
    // isHidden() tells whether a control was itself hidden, which is what is meant here and in the
    // other tests that do not call show().
    QVERIFY(!newPatient->isHidden());
    QVERIFY(chart->isHidden());
    QCOMPARE(dosing->title(), QStringLiteral("Suggested Daily Dosing"));
    // The star marks a required field. The next check makes sure it is put on once, as marking the
    // label a second time would give "* * ".
    QVERIFY(indication->text().startsWith("* "));
    QVERIFY(!indication->text().startsWith("* * "));
    QVERIFY(goal->text().startsWith("* "));
    QVERIFY(!saveExit->isEnabled());
    QVERIFY(!complicationExit->isEnabled());
    // One tablet on Wednesday and 7 for the week agree with a starting dose of one tablet a day: 7
    // x 1 = 7.
    QCOMPARE(wednesday->text(), QStringLiteral("1"));
    QCOMPARE(weekTablets->text(), QStringLiteral("7"));
    // The start date is the server's date of the patient's answer.
    QCOMPARE(startDate->text(),
             CallRpcValue(QStringLiteral("QXAM PATIENT"), {"1003"}).section(u'^', 6, 6).left(8));
    QCOMPARE(instructions->toPlainText(),
             QStringLiteral("Home Phone: 207-555-0131;  Work Phone: 207-555-0132"));
    // The Exit page waits until the required fields are filled.
    exitItem->trigger();
    // The menu item can be triggered, but the page must not change: the demographics page is still
    // the current one.
    QCOMPARE(currentPage(w), QStringLiteral("tsDem"));
    closeNewPatient->click();
    // The chart was hidden while the new-patient panel was open; closing the panel has to bring it
    // back.
    QVERIFY(!chart->isHidden());
    w.close();
    QVERIFY(!loggedCalls(before).contains("QXAM1 UNLOCK"));
}

void TestMainWindowStartUp::withoutAPatientArgumentTheSelectedPatientOpens() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    const int before = LoggedCallCount();
    // Only the connection arguments are passed, so the server decides which patient is meant. In
    // the demo data that is 1001.
    QVERIFY(start(w, {}));
    REQUIRE_CONTROL(patientName, QLabel, w, "lblPtName");
    QVERIFY2(patientName->text().startsWith(storedName("1001") + u' '), qPrintable(patientName->text()));
    QStringList first;
    LoadLoggedCall(before, first);
    QCOMPARE(first.value(0), QStringLiteral("QXAM PATIENT"));
    // QStringList::contains() compares whole lines. This passes only if a parameter line ends
    // right after the tab, that is, if the window sent an empty patient number and did not make
    // one up.
    QVERIFY(first.contains("literal\t"));
}

void TestMainWindowStartUp::patientArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("patient");
    QTest::newRow("twice, the last wins") << QStringList{"D=1001", "D=1005"} << "1005";
    QTest::newRow("lower case") << QStringList{"d=1004"} << "1004";
}

void TestMainWindowStartUp::patientArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, patient);
    MessageBoxResponder boxes;
    // Patient 1004 has the bad-address flag, so that row needs an answer for the box; for the
    // other patient none is queued.
    if (patient == "1004")
        boxes.answer(MessageButton::Ok,
                     "Patient has a 'Bad Address Indicator' flag.\r\nPlease confirm his/her "
                     "contact information and\r\ncorrect it if necessary.");
    TfrmAnticoagulate w;
    QVERIFY(start(w, arguments));
    REQUIRE_CONTROL(patientName, QLabel, w, "lblPtName");
    // The added space makes the whole name count. Without it a longer name with the same beginning
    // would pass too.
    QVERIFY2(patientName->text().startsWith(storedName(patient) + u' '), qPrintable(patientName->text()));
    if (patient == "1004") {
        REQUIRE_CONTROL(contact, QGroupBox, w, "gbxContact");
        REQUIRE_CONTROL(hct, QGroupBox, w, "gbxHCT");
        // value(0) gives a default box if none was shown, so the test fails on the caption and
        // does not read past the end of the list.
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Bad Address Indicator"));
        QCOMPARE(contact->title(), QStringLiteral("TEMPORARY address:"));
        QCOMPARE(hct->title(), QStringLiteral("Last Hgb"));
    }
}

void TestMainWindowStartUp::oneClinicIsSelectedByItselfTwoAreNot() {
    {
        // The block destroys the first window before cleanup() signs the shared broker off and
        // before the data is changed under it.
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        REQUIRE_CONTROL(site, TQXComboBox, w, "cbxSite");
        REQUIRE_CONTROL(clinic, QLabel, w, "lblBannerClinic");
        QCOMPARE(site->Items().Count(), 2);
        // Neither is taken by itself: the site shown stays the patient's own.
        QCOMPARE(site->Text(), QStringLiteral("ANTICOAGULATION NORTH"));
        // The patient's own clinic is the one the parameters name, not one picked alone.
        QCOMPARE(clinic->text(), QStringLiteral("Clinic: ANTICOAGULATION NORTH"));
    }
    // Signs the first session off by hand, as Qt Test calls cleanup() only at the end of the whole
    // test function.
    cleanup();
    // All profiles are moved to the main clinic first, then the north clinic is deleted. Foreign
    // key checks are off because other rows may still point to the deleted clinic, and SQLite
    // would refuse the delete.
    sql("PRAGMA foreign_keys = OFF; UPDATE profiles SET clinic_ien = (SELECT ien FROM clinics WHERE name = "
        "'ANTICOAGULATION MAIN'); DELETE FROM clinics WHERE name = 'ANTICOAGULATION NORTH';");
    // A patient new to the clinic comes without a clinic of his own.
    MessageBoxResponder boxes;
    // Patient 1003 is not in the file, so the start-up asks whether to add the patient; Yes is
    // needed to get as far as the clinic list.
    boxes.answer(MessageButton::Yes);
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1003"}));
    REQUIRE_CONTROL(site, TQXComboBox, w, "cbxSite");
    REQUIRE_CONTROL(clinic, QLabel, w, "lblBannerClinic");
    QCOMPARE(site->Items().Count(), 1);
    QCOMPARE(site->ItemIndex(), 0);
    // Piece() counts from 1, so this is the text before the first caret. An item keeps more than
    // its name, and the box shows the name alone.
    QCOMPARE(site->Text(), Piece(site->Items()[0], u'^', 1));
    QCOMPARE(clinic->text(), QStringLiteral("Clinic: ANTICOAGULATION MAIN"));
}

void TestMainWindowStartUp::timeoutFromTheServer() {
    // User 101 is the one start() signs on by default. The server keeps the time in seconds and
    // the timer runs in milliseconds: 900 becomes 900 x 1000 = 900000.
    sql("UPDATE users SET dtime = 900 WHERE duz = 101;");
    {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        // Checked before it is dereferenced on the next line; the timer is there once the start-up
        // is done.
        QVERIFY(InactivityTimer());
        QCOMPARE(InactivityTimer()->uTimeoutInterval, 900000u);
    }
    cleanup();
    // A time-out the server cannot give as a positive number is the standard one.
    sql("UPDATE users SET dtime = 0 WHERE duz = 101;");
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    // 300000 ms is 300 seconds, or five minutes. A zero taken literally would close the window at
    // once.
    QCOMPARE(InactivityTimer()->uTimeoutInterval, 300000u);
}

void TestMainWindowStartUp::clinicParametersShape_data() {
    // The patient chooses the clinic: 1001 belongs to the main one and 1005 to the north one, and
    // the flags say what that clinic's parameters switch on.
    QTest::addColumn<QString>("patient");
    QTest::addColumn<bool>("appointmentTime");
    QTest::addColumn<bool>("autoSecondary");
    QTest::newRow("main clinic: no appointment times") << "D=1001" << false << false;
    QTest::newRow("north clinic: times and a secondary indication") << "D=1005" << true << true;
}

void TestMainWindowStartUp::clinicParametersShape() {
    QFETCH(QString, patient);
    QFETCH(bool, appointmentTime);
    QFETCH(bool, autoSecondary);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {patient}));
    REQUIRE_CONTROL(nextTime, QDateTimeEdit, w, "dtpNextTime");
    REQUIRE_CONTROL(nextDrawDate, QDateEdit, w, "dtpNextDraw");
    REQUIRE_CONTROL(returnBox, QGroupBox, w, "gbxReturn");
    REQUIRE_CONTROL(autoSecondaryLabel, QLabel, w, "lblAutoSecondary");
    REQUIRE_CONTROL(autoSecondaryText, QLabel, w, "lblAutoSecondaryText");
    REQUIRE_CONTROL(indications, TQXComboBox, w, "cbxIndic");
    REQUIRE_CONTROL(indication, QLabel, w, "lblIndic");
    REQUIRE_CONTROL(diagnosis, QLabel, w, "lblGVXDiag");
    REQUIRE_CONTROL(icd, QLineEdit, w, "edtICD9");
    REQUIRE_CONTROL(serviceBox, QGroupBox, w, "gbxGVX");
    REQUIRE_CONTROL(noService, QCheckBox, w, "ckbNoGVX");
    REQUIRE_CONTROL(inrOrder, QCheckBox, w, "ckbINROrder");
    REQUIRE_CONTROL(cbcOrder, QCheckBox, w, "ckbCBC");
    QCOMPARE(!nextTime->isHidden(), appointmentTime);
    QCOMPARE(nextTime->isEnabled(), appointmentTime);
    // Without the time field the box is narrowed, so its width is checked as well as the hidden
    // field.
    if (!appointmentTime)
        QCOMPARE(returnBox->width(), 220);
    QCOMPARE(!autoSecondaryLabel->isHidden(), autoSecondary);
    // The stored next draw, with its time where the clinic books times.
    const QStringList nextDraw =
        server
            .rows(QStringLiteral("SELECT next_draw_date, next_draw_time FROM profiles WHERE patient_ien = %1")
                      .arg(patient.mid(2)))
            .value(0)
            .split(u'|');
    // rows() joins the columns of a row with a bar, so after the split item 0 is the date and item
    // 1 the time, both in ISO form. The query above needs the bare number, hence mid(2), which
    // turns D=1005 into 1005.
    QCOMPARE(nextDrawDate->date(), QDate::fromString(nextDraw.value(0), Qt::ISODate));
    if (appointmentTime)
        QCOMPARE(nextTime->time(), QTime::fromString(nextDraw.value(1), Qt::ISODate));
    if (autoSecondary) {
        // Fetches one parameter of the north clinic from the store, so the expected values follow
        // the demo data and are not repeated here.
        const auto parameter = [this](const char *name) {
            return server
                .rows(QStringLiteral(
                          "SELECT p.value FROM clinic_parameters p JOIN clinics c ON c.ien = p.clinic_ien "
                          "WHERE c.name = 'ANTICOAGULATION NORTH' AND p.name = '%1'")
                          .arg(QLatin1String(name)))
                .value(0);
        };
        QCOMPARE(autoSecondaryText->text(), parameter("auto_secondary_text"));
        // The automatic indication is not offered again in the box.
        const QString code = parameter("auto_secondary_code");
        // With no code the loop below would compare against nothing and pass without having tested
        // anything, so an empty one is a failure.
        QVERIFY(!code.isEmpty());
        for (int i = 0; i < indications->Items().Count(); ++i)
            QVERIFY(Piece(indications->Items()[i], u'^', 2) != code);
    }
    QCOMPARE(indication->text(), QStringLiteral("Primary Indication:"));
    QCOMPARE(diagnosis->text(), "Primary ICD-10: " + icd->text());
    // A list read from the server ends with this entry. The built-in list ends with "other" in
    // lower case, which tells the two apart in corruptIndicationList().
    QCOMPARE(indications->Items()[indications->Items().Count() - 1], QStringLiteral("Other"));
    // The normal state with encounters filed and order items set; encounterFilingSwitchedOff()
    // checks the opposite of these four lines.
    QVERIFY(serviceBox->isEnabled());
    QVERIFY(!noService->isChecked());
    QVERIFY(inrOrder->isEnabled());
    QVERIFY(cbcOrder->isEnabled());
}

void TestMainWindowStartUp::encounterFilingSwitchedOff() {
    // Neither statement names a clinic, so the change holds for whichever clinic the patient
    // belongs to. The first switches the service box off, the second takes away the items that the
    // INR and CBC order boxes need.
    sql("UPDATE clinic_parameters SET value = '0' WHERE name = 'file_encounters'; "
        "UPDATE clinic_parameters SET value = '' WHERE name IN ('inr_order_item', 'cbc_order_item');");
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1001"}));
    REQUIRE_CONTROL(serviceBox, QGroupBox, w, "gbxGVX");
    REQUIRE_CONTROL(noService, QCheckBox, w, "ckbNoGVX");
    REQUIRE_CONTROL(inrOrder, QCheckBox, w, "ckbINROrder");
    REQUIRE_CONTROL(cbcOrder, QCheckBox, w, "ckbCBC");
    QVERIFY(!serviceBox->isEnabled());
    QVERIFY(noService->isChecked());
    QVERIFY(!inrOrder->isEnabled());
    // A disabled box that stayed checked could still count as an order, so the check mark must be
    // off too.
    QVERIFY(!inrOrder->isChecked());
    QVERIFY(!cbcOrder->isEnabled());
    // Without encounter data a note is filed at the clinic's office location.
    boxes.answer(MessageButton::Ok); // her reminder, due today
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Remembers the highest note number, so that the note filed below is found as the one above
    // it. coalesce() turns the null of an empty table into 0, which keeps the later comparison
    // valid.
    const QString notesBefore = server.rows("SELECT coalesce(max(ien), 0) FROM notes").value(0);
    showPage(w, QStringLiteral("tsExit"));
    QTest::mouseClick(control<QPushButton>(w, "btnInterimNote"), Qt::LeftButton);
    // Text and signature are filled in before the sign button is clicked, in the order a user
    // would do it.
    control<QPlainTextEdit>(w, "gbxDC/memDCnote")->setPlainText(QStringLiteral("Called about her dose."));
    control<QLineEdit>(w, "gbxDC/edtSigDC")->setText(QStringLiteral("PROVSIG1"));
    QTest::mouseClick(control<QPushButton>(w, "gbxDC/btnDCsign"), Qt::LeftButton);
    const QString visit =
        server.rows("SELECT visit FROM notes WHERE patient_ien = 1001 AND ien > " + notesBefore).value(0);
    // The visit is a string of parts separated by semicolons, and the first is the location. For
    // "12;x;y" section(';', 0, 0) gives "12", which must equal the office_location of the
    // patient's own clinic.
    QCOMPARE(visit.section(u';', 0, 0),
             server
                 .rows("SELECT p.value FROM clinic_parameters p JOIN profiles pr ON pr.clinic_ien = "
                       "p.clinic_ien WHERE pr.patient_ien = 1001 AND p.name = 'office_location'")
                 .value(0));
}

void TestMainWindowStartUp::corruptIndicationList() {
    // Emptied before the start-up, which reads the list once and falls back when it finds nothing
    // usable.
    sql("DELETE FROM indications;");
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok, "QXAM INDICATIONS FOR CARE Parameter is corrupt.\r\nContact IRM.");
    TfrmAnticoagulate w;
    // Start-up goes on with the built-in entries.
    QVERIFY(start(w, {"D=1001"}));
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Configuration Required"));
    REQUIRE_CONTROL(indications, TQXComboBox, w, "cbxIndic");
    // Ten built-in entries, at rows 0 to 9; the first and the last are checked by text.
    QCOMPARE(indications->Items().Count(), 10);
    QCOMPARE(indications->Items()[0], QStringLiteral("A Fib"));
    QCOMPARE(indications->Items()[9], QStringLiteral("other"));
}

void TestMainWindowStartUp::chartHeldByAnotherSessionIsRefused() {
    // Kept alive for the whole test, because this session holds the lock that the window must run
    // into.
    ServerSession other;
    QVERIFY(otherWorkstation(other));
    // The parameter is the patient and the user number joined by a caret, and the answer "1" means
    // that the lock was given.
    QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}), QStringLiteral("1"));

    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok,
                 "Chart for HOLLOWAY,RAYMOND not accessible; in use by PHARMACIST,TWODIV.");
    const int before = LoggedCallCount();
    {
        // The window is destroyed before the checks, so the calls made while closing and tearing
        // down are in the log as well.
        TfrmAnticoagulate w;
        QVERIFY(!start(w, {"D=1005"}));
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Chart Unavailable"));
        QCOMPARE(boxes.boxes().value(0).flags, MessageFlags::IconError);
        w.close();
    }
    const QStringList calls = loggedCalls(before);
    // The refusal comes from the earlier check of the chart, so a lock is not even tried. In
    // twoSessionsRacingForOneChart() that check passes and the LOCK call itself is refused.
    QVERIFY(!calls.contains("QXAM1 LOCK"));
    QVERIFY(!calls.contains("QXAM1 UNLOCK"));
    // The other workstation keeps the chart.
    SharedBroker()->SetConnected(false);
    ServerSession third;
    QVERIFY(third.open(server.port(), "DEMOPROV1", "PROVIDER#1"));
    // A refused lock is answered with 0 and the holder's name. If the window had released the
    // chart on closing, this call would get "1".
    QCOMPARE(third.value("QXAM1 LOCK", {"1005^101"}), QStringLiteral("0^PHARMACIST,TWODIV"));
}

void TestMainWindowStartUp::twoSessionsRacingForOneChart() {
    ServerSession other;
    QVERIFY(otherWorkstation(other));
    // The other workstation takes the lock in the moment between this one's check of the chart
    // and its taking the lock: both saw the chart free.
    CallWatcher watcher;
    // Filled by the watcher from the other session's answer. Empty means that the other session
    // has not tried yet, which also makes the watcher act once only.
    QString otherAnswer;
    watcher.before = [&](const QString &rpc) {
        if (rpc == "QXAM1 LOCK" && otherAnswer.isEmpty())
            otherAnswer = other.value("QXAM1 LOCK", {"1005^103"});
    };
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok,
                 "Chart for HOLLOWAY,RAYMOND not accessible; in use by PHARMACIST,TWODIV.");
    const int before = LoggedCallCount();
    {
        TfrmAnticoagulate w;
        // Installed before start(), as the calls to be watched are made during the start-up
        // itself. SHOWRPCS is what makes the window announce them. The watcher is declared before
        // the window and so outlives it.
        w.installEventFilter(&watcher);
        QVERIFY(!start(w, {"D=1005", "SHOWRPCS"}));
        // Confirms that the race was really played: the other session asked for the lock just
        // before this window did and was given it.
        QCOMPARE(otherAnswer, QStringLiteral("1"));
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Chart Unavailable"));
        QCOMPARE(lockedCharts(), QStringList{"1005^HOLLOWAY,RAYMOND^PHARMACIST,TWODIV"});
        w.close();
    }
    const QStringList calls = loggedCalls(before);
    // One attempt and no retry. The two checks after it show that a refused window neither reads
    // the flowsheet nor releases a lock it does not hold.
    QCOMPARE(calls.count("QXAM1 LOCK"), 1);
    QVERIFY(!calls.contains("QXAM1 FLOWTT"));
    QVERIFY(!calls.contains("QXAM1 UNLOCK"));
    // Exactly one holds it: still the other workstation.
    QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}), QStringLiteral("1"));
}

void TestMainWindowStartUp::closingReleasesTheLock() {
    MessageBoxResponder boxes;
    ServerSession other;
    QVERIFY(otherWorkstation(other));
    QTemporaryDir pages;
    const QString helpPage = pages.filePath(QStringLiteral("help.html"));
    {
        // The block closes the file, and so writes it out, before the help viewer is asked to load
        // it.
        QFile page(helpPage);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Help</title></head><body><p>Help.</p></body></html>");
    }
    HelpViewer::HelpFileSwitch helpFile(helpPage);
    {
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        // Proves the lock is held before the test claims that closing gives it back; the same
        // question at the end is answered with "1".
        QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}), QStringLiteral("0^PROVIDER,DEMO"));
        // Taken after the start-up, so that what follows is the calls of closing alone.
        const int before = LoggedCallCount();
        w.show();
        // The help window beside it closes with the window, and the session ends with both.
        REQUIRE_CONTROL(helpContents, QAction, w, "mnuHelpContents");
        REQUIRE_CONTROL(fileExit, QAction, w, "mnuFileExit");
        helpContents->trigger();
        // The test has no pointer to the help window, so it looks for a visible top-level window
        // other than the main one. It stays null, and fails below, if none was opened.
        QWidget *help = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &w && window->isVisible())
                help = window;
        QVERIFY(help);
        fileExit->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(!help->isVisible());
        QVERIFY(!SharedBroker()->Connected());
        // Compared as a whole list: closing makes this one call and no other, so the lock is
        // released once and nothing is saved along the way.
        QCOMPARE(loggedCalls(before), QStringList{"QXAM1 UNLOCK"});
        QVERIFY(!InactivityTimer());
    }
    QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}), QStringLiteral("1"));
}

void TestMainWindowStartUp::idleWindowClosesAfterTheCountdown() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    w.show();
    // The count is taken before the clock is sped up, since the window may close as soon as events
    // are processed.
    const int before = LoggedCallCount();
    // Five idle minutes and the unanswered countdown pass in a moment.
    Clock::setTimerSpeed(1000);
    // Started again so that it runs from here at the new speed. Five minutes at 1000 times the
    // speed are 300000 / 1000 = 300 ms, well within the default wait of QTRY_VERIFY.
    RestartInactivityTimer();
    QTRY_VERIFY(!w.isVisible());
    // The speed is shared by the whole process, so it is set back before the tests that follow.
    Clock::setTimerSpeed(1);
    QVERIFY(InactivityTimedOut());
    // Closing through the time-out has to release the lock just as closing by hand does.
    QCOMPARE(loggedCalls(before), QStringList{"QXAM1 UNLOCK"});
}

void TestMainWindowStartUp::temporarilySavedEntryIsRestored() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    // The demo data holds a temporarily saved entry for this patient, and the start-up loads it
    // without asking.
    QVERIFY(start(w, {"D=1002"}));
    REQUIRE_CONTROL(commentsPanel, QWidget, w, "pnlNewComments");
    REQUIRE_CONTROL(update, QPushButton, w, "btnUpdate");
    REQUIRE_CONTROL(incomplete, QLabel, w, "lblIncomplete");
    REQUIRE_CONTROL(newEntry, QLabel, w, "lblNewEntry");
    REQUIRE_CONTROL(comments, QPlainTextEdit, w, "memNewComments");
    REQUIRE_CONTROL(labDate, QDateEdit, w, "dtpOLD");
    REQUIRE_CONTROL(notice, QLineEdit, w, "tsNewFSEntry/edtPN");
    // The start-up leads straight to the page with the unfinished entry, so it is checked before
    // the window is shown.
    QCOMPARE(currentPage(w), QStringLiteral("tsInfo"));
    QVERIFY(!commentsPanel->isHidden());
    QVERIFY(!update->isHidden());
    QVERIFY(!incomplete->isHidden());
    QCOMPARE(newEntry->text(), QStringLiteral("Flow Sheet Entry in Progress:"));
    QCOMPARE(comments->toPlainText(),
             QStringLiteral("Seen at urgent care for a chest cold; INR drawn there.\n"
                            "Started on a 5-day course of azithromycin; recheck INR in one week.\n"));
    const QList<std::pair<const char *, QString>> outsideLab = {
        {"edtOLDLoc", QStringLiteral("HARBORVIEW URGENT CARE")},
        {"edtOLDPhone", QStringLiteral("207-555-0172")},
        {"edtOLDFax", QStringLiteral("207-555-0173")},
        {"edtOLDINR", QStringLiteral("3.1")},
        {"edtOLDHCT", QStringLiteral("41.5")},
    };
    // The fields sit on the outside-lab page, so its name is put in front of each one.
    for (const auto &[name, text] : outsideLab) {
        REQUIRE_CONTROL(field, QLineEdit, w, QStringLiteral("tsOLD/") + name);
        QCOMPARE(field->text(), text);
    }
    // Compared with the program's own clock and not the system date, as Clock is what the tests
    // can steer.
    QCOMPARE(labDate->date(), Clock::today());
    QCOMPARE(notice->text(), QStringLiteral("Phone"));
    // Activation opens the outside-lab page, where the saved INR came from.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(currentPage(w, "pcInfo"), QStringLiteral("tsOLD"));
    QVERIFY(!saveScreenshot(&w, "mainwin_tempsave").isEmpty());
}

void TestMainWindowStartUp::programmerSeesTheLastBrokerCall() {
    {
        // In the first half the user still holds the programmer key from the demo data, and the
        // menu item is offered.
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        REQUIRE_CONTROL(lastCall, QAction, w, "mnuHelpBroker");
        QVERIFY(lastCall->isVisible());
        QVERIFY(lastCall->isEnabled());
    }
    cleanup();
    // The key is taken away between the two sessions, after the sign-off, so the second start-up
    // has to look it up anew.
    sql("DELETE FROM user_keys WHERE duz = 101 AND key_name = 'KNPROGMODE';");
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    REQUIRE_CONTROL(lastCall, QAction, w, "mnuHelpBroker");
    QVERIFY(!lastCall->isVisible());
    QVERIFY(!lastCall->isEnabled());
}

void TestMainWindowStartUp::unlockingAnotherPatientsRecord() {
    ServerSession other;
    QVERIFY(otherWorkstation(other));
    // The lock is on 1004 while the window opens 1005: the record to be released is held by
    // another user and is not the one on view.
    QCOMPARE(other.value("QXAM1 LOCK", {"1004^103"}), QStringLiteral("1"));

    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    w.show();
    REQUIRE_CONTROL(unlockPanel, QWidget, w, "pnlUnlock");
    REQUIRE_CONTROL(unlock, QPushButton, w, "btnUnlock");
    REQUIRE_CONTROL(records, TQXListBox, w, "lbxUnlock");
    REQUIRE_CONTROL(unlockOK, QPushButton, w, "btnUnlockOK");
    REQUIRE_CONTROL(unlockCancel, QPushButton, w, "btnUnlockCancel");
    showPage(w, "tsSTAT");
    QVERIFY(unlockPanel->isHidden());
    unlock->click();
    QVERIFY(!unlockPanel->isHidden());
    QVERIFY(!saveScreenshot(&w, "mainwin_unlock").isEmpty());
    int row = -1;
    // The list holds locked records of more than one patient, so the row is looked up by patient
    // number, the first piece of the item. It stays -1, and fails below, if the record is missing.
    for (int i = 0; i < records->Items().Count(); ++i)
        if (Piece(records->Items()[i], u'^', 1) == "1004")
            row = i;
    QVERIFY(row >= 0);
    // The row must be selected before OK is clicked, because OK works on the current selection.
    records->setItemIndex(row);
    unlockOK->click();
    QVERIFY(unlockPanel->isHidden());
    ServerSession third;
    QVERIFY(third.open(server.port(), "DEMOPROV1", "PROVIDER#1"));
    // The lock held by user 103 is gone if user 101 can take it; had it still been there, the
    // answer would start with 0.
    QCOMPARE(third.value("QXAM1 LOCK", {"1004^101"}), QStringLiteral("1"));

    // Cancel only hides the list.
    unlock->click();
    unlockCancel->click();
    QVERIFY(unlockPanel->isHidden());
}

void TestMainWindowStartUp::aScreenReaderHearsHowToFindTheRecordToUnlock() {
    QStringList spoken;
    ScreenReader::setListener([&](const QString &text) { spoken << text; });
    // Removes the listener however the test ends, including the early return of a failed check.
    // The listener refers to the local list, and the guard is declared after that list, so it runs
    // while the list still exists.
    auto quiet = qScopeGuard([] { ScreenReader::setListener({}); });

    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    w.show();
    // The list speaks when it takes the focus, which needs the window to be the active one.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    REQUIRE_CONTROL(unlock, QPushButton, w, "btnUnlock");
    REQUIRE_CONTROL(records, TQXListBox, w, "lbxUnlock");
    showPage(w, "tsSTAT");
    unlock->click();
    // The whole list is compared, so the hint has to be spoken once and nothing else with it. It
    // is retried because the focus change may be handled later in the event loop.
    QTRY_COMPARE(spoken,
                 QStringList{"Type patient name, last initial/last 4, or use the up or down cursor keys "
                             "to find the patient whose record you wish to unlock."});
    // The first row is selected on opening, so the cursor keys have a place to start from; with no
    // locked records the index stays at -1.
    QCOMPARE(records->ItemIndex(), records->Items().Count() > 0 ? 0 : -1);
}

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindowStartUp)
#include "tst_window_startup.moc"
