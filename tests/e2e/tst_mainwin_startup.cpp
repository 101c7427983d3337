// The main window's start-up against a live anticoag-server: the patient resolved, the clinic
// parameters read, the chart locked, and every stop with its message; the lock given back on
// closing and never taken twice.
#include "Clock.h"
#include "ComplicationsPage.h"
#include "DemoChartServer.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "FlowsheetPage.h"
#include "HelpViewer.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "NewEntryPage.h"
#include "OutsideLabPage.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "QXCtrls.h"
#include "QXFn.h"
#include "QXNet.h"
#include "ScreenReader.h"
#include "Screenshot.h"
#include "ServerSession.h"
#include "Trpcb.h"
#include "UtilitiesPage.h"
#include "fAnticoagulator.h"
#include "uInit.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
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

// The access and verify codes travel as one string joined by a semicolon. ServerSession::open()
// takes the same pair as two separate arguments, and this user appears as number 101 in the lock
// calls and in the SQL below.
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
const QString providerName = QStringLiteral("PROVIDER,DEMO");

// Names of the calls logged from index `from` on.
QStringList loggedCalls(int from = 0) {
    // Callers that want the calls of one stretch take LoggedCallCount() first and pass it as
    // `from`. With 5 calls already logged, the result starts at index 5, the first call made
    // afterwards. The first line of each logged call is its name.
    QStringList names;
    for (int i = from; i < LoggedCallCount(); ++i) {
        QStringList lines;
        LoadLoggedCall(i, lines);
        names << lines.value(0);
    }
    return names;
}

// Receives the name of every call the window makes (the SHOWRPCS option) before it is made.
class CallWatcher : public QObject {
public:
    // May be left empty, in which case events pass without any action. The callback runs inside
    // the event filter, so whatever it does is finished before the window goes on to its own call.
    std::function<void(const QString &)> before;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == TShowRpcEvent::eventType() && before)
            before(static_cast<TShowRpcEvent *>(event)->rpcName);
        // Returning false lets the event carry on to the window; the watcher observes and must not
        // swallow it.
        return false;
    }
};

} // namespace

// Each test builds its own window and drives it through start(), whose false result means that
// start-up stopped. The MessageBoxResponder is normally declared before the window, so it outlives
// it and still answers boxes raised while the window is being destroyed.
class TestMainWindowStartUp : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // The order matters: connectionStops() replaces the port by its position, index 1.
    QStringList connection() const {
        return {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=") + QString::number(uint(server.port()))};
    }
    // Signs on silently with the codes and runs the start-up with the command line.
    bool start(TfrmAnticoagulate &w, const QStringList &arguments, const QString &codes = provider) {
        // The codes go to the shared broker before FormCreate(), which makes the connection. The
        // test's own arguments follow the address and port.
        SharedBroker()->SetAccessVerifyCodes(codes);
        return w.FormCreate(connection() + arguments);
    }
    // Changes the server's data the way a site's set-up would.
    void sql(const QString &statement) { QCOMPARE(server.exec(statement), QString()); }
    // A second workstation, signed on as the pharmacist.
    bool otherWorkstation(ServerSession &session) {
        // This user is number 103 in the lock calls, and the server names it PHARMACIST,TWODIV
        // when it refuses the chart to someone else. The result is a bool so that the caller's
        // QVERIFY can end the test.
        if (!session.open(server.port(), "DEMODIV1", "DIVISION#1")) {
            qWarning() << session.error();
            return false;
        }
        return true;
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
    // A failure here makes Qt Test skip the test functions, so a missing server gives one clear
    // message instead of a failure for each test.
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    // The copy must be taken before any test changes the data, because init() restores from it.
    QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
}

void TestMainWindowStartUp::init() {
    // Every test starts from the demo data as it was made.
    QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
    // Positions in the log count from this test's first call.
    CallLog().Clear();
}

void TestMainWindowStartUp::cleanup() {
    // Some tests also call this halfway, to start a second window with a fresh sign-on. Restoring
    // the data is left to init(), so SQL run after such a call shapes the second start.
    DemoChartServer::signOff();
}

void TestMainWindowStartUp::knownPatientOpens() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    QCOMPARE(w.FCreateProgress, 99);
    QVERIFY(w.LockHeld());
    QCOMPARE(w.Session.PatientName, QStringLiteral("HOLLOWAY,RAYMOND"));
    QCOMPARE(w.Banner->lblPtName->text(), QStringLiteral("HOLLOWAY,RAYMOND 666-01-0005"));
    QVERIFY(w.Banner->lblBannerClinic->text().contains("ANTICOAGULATION NORTH"));
    QVERIFY(!w.Banner->lblINRval->text().isEmpty());
    QVERIFY(!w.Banner->lblINRdate->text().isEmpty());
    QCOMPARE(w.Session.ProviderName, providerName);
    QCOMPARE(w.Session.LetterName, QStringLiteral("Mr. RAYMOND HOLLOWAY"));
    QVERIFY(w.FlowsheetPage->stgAC->rowCount() > 10);
    QVERIFY(boxes.boxes().isEmpty());

    // The calls of the start-up in their order.
    const QStringList calls = loggedCalls();
    // These are the calls whose relative order is fixed. Others may come between them without
    // failing the test.
    QStringList order;
    for (const char *name :
         {"QXAM PATIENT", "QXAM1 PTCHECK", "QXWU HASKEY", "QXAM PROVIDER", "QXAMSET GETCLINS", "QXAMSET GET",
          "QXAMSET INDICS", "QXAM HCT", "QXAM INR", "QXAM3 PTADR", "QXAM3 PTFONE", "QXAM1 ACDATA",
          "QXAM1 LOCK", "QXAM1 FLOWTT", "QXAM1 OUTINR", "QXAM1 PCGOAL", "QXAM2 SHOWRATE"})
        order << QString::fromLatin1(name);
    // Keeps the first occurrence of each listed call and drops repeats and unlisted ones: a log of
    // PATIENT, X, PTCHECK, PATIENT becomes PATIENT, PTCHECK. The comparison then fails if a listed
    // call is missing or if its first occurrence comes too early or too late.
    QStringList made;
    for (const QString &c : calls)
        if (order.contains(c) && !made.contains(c))
            made << c;
    QCOMPARE(made, order);

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!saveScreenshot(&w, "mainwin").isEmpty());
    // The grid shows the newest entries: its top row below the header is entry "entries - 8".
    const int entries = int(w.Flowsheet.entries.size());
    w.ShowPage(w.FlowsheetPage);
    // rowAt(0) gives the row at the upper edge of the viewport, so the result depends on real
    // geometry and the window has to be on screen first. With 30 entries the expected row is 22.
    // The check is polled because scrolling and layout may settle only after the event loop has
    // run.
    QTRY_COMPARE(w.FlowsheetPage->stgAC->rowAt(0), entries - 8);
    QCOMPARE(w.PreferencesPage->cbxSite->Text(), QStringLiteral("ANTICOAGULATION NORTH"));
    // The element type is spelled out because the pages are pointers to different classes, from
    // which no common type would be deduced. Each page's object name keeps its screenshot apart
    // from the others.
    for (QWidget *page : std::initializer_list<QWidget *>{w.PreferencesPage, w.FlowsheetPage,
                                                          w.InformationPage, w.ExitPage, w.UtilitiesPage}) {
        w.ShowPage(page);
        QVERIFY(!saveScreenshot(&w, "mainwin_" + page->objectName()).isEmpty());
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
    // Uses port 1 in place of the test server's port, so the failure comes from the connection
    // itself, before any codes can be judged.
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
    // start() is not used here because it passes on connection() unchanged, while this test may
    // need a different port.
    SharedBroker()->SetAccessVerifyCodes(codes);
    QStringList arguments = connection();
    if (!port.isEmpty())
        arguments[1] = "P=" + port;
    QVERIFY(!w.FormCreate(arguments + QStringList{"D=1005"}));
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes.boxes()[0].flags, MessageFlags::IconError);
    QVERIFY2(boxes.boxes()[0].text.contains(error), qPrintable(boxes.boxes()[0].text));
    // The stop must come before the first patient call, so a refused sign-on leads to no attempt
    // to read a chart.
    QVERIFY(!loggedCalls().contains("QXAM PATIENT"));
    QVERIFY(!w.isVisible());
}

void TestMainWindowStartUp::activation() {
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok);
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1001"}));
    // The window is on top of others from start-up until the reminder has been shown; the same
    // flag is checked again, cleared, further down.
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Start-up has prepared the reminder but not shown it. It waits for the window's first
    // activation, which is why no box exists yet.
    QCOMPARE(w.ReminderState, 2);
    QVERIFY(boxes.boxes().isEmpty());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Polled because the box follows from the activation event and may come slightly after the
    // window is reported active.
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Reminder"));
    QCOMPARE(boxes.boxes()[0].flags, MessageFlags::IconInformation);
    QVERIFY(
        boxes.boxes()[0].text.startsWith("Anticoagulation Reminder message for BRENNAN,MARGARET A: \r\n "));
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    // The page to expect is worked out from the stored outside location. One that is neither empty
    // nor "QZMC" leads to the outside-lab page, anything else to the new-entry page. The cast
    // gives both branches of the conditional a common pointer type.
    const QString location = w.InformationPage->tsOLD->edtOLDLoc->text();
    QCOMPARE(w.InformationPage->pcInfo->currentWidget(),
             !location.isEmpty() && location != "QZMC" ? static_cast<QWidget *>(w.InformationPage->tsOLD)
                                                       : w.InformationPage->tsNewFSEntry);

    // Shown once: coming back to the window says nothing more.
    QWidget other;
    // A second top-level window takes the activation away, so that the main window gets a genuine
    // second activation event.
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
        // The responder lives for the start-up only. Once it is gone, the reminder raised by
        // show() appears as a real QMessageBox, with the focus changes that this test is about.
        MessageBoxResponder noBoxes;
        QVERIFY(start(w, {"D=1001"}));
    }
    bool answered = false;
    // Armed before show(), because the reminder comes with the activation. If a box with another
    // title turns up, `answered` stays false and the wait below runs out.
    answerModal<QMessageBox>([&](QMessageBox *box) {
        answered = box->windowTitle() == "Reminder";
        box->button(QMessageBox::Ok)->click();
    });
    w.show();
    // The box takes the activation from the window while it is open.
    QTRY_VERIFY(answered);
    // The click has been sent, but the box may still be closing. The window cannot be active again
    // while a modal widget remains.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // As the window manager gives the activation back.
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    // It is not enough that some widget has the focus: it must lie inside the current page, or key
    // presses would go elsewhere.
    QVERIFY(w.pcMain->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    // The key goes to the focused widget rather than to the window, so the page change shows that
    // an unhandled key travels up from there to the tab control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.pcMain->currentWidget(), w.PreferencesPage);
}

void TestMainWindowStartUp::stops_data() {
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
    // Patient 1003 is not yet in the file and would normally raise the question about adding a
    // patient. Here the configuration message must be the single box, so the parameters are
    // checked before that question is asked.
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
    // The data is changed before the window exists, so start-up already reads the altered
    // parameters.
    if (!setUp.isEmpty())
        sql(setUp);
    MessageBoxResponder boxes;
    // The expected text is handed to the responder here; the comparisons below cover the number of
    // boxes, the caption and the flags.
    boxes.answer(MessageButton::Ok, text);
    TfrmAnticoagulate w;
    QVERIFY(!start(w, {patient}));
    QVERIFY(!w.isVisible());
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, caption);
    QCOMPARE(boxes.boxes()[0].flags, flags);
    QVERIFY(!w.LockHeld());
}

void TestMainWindowStartUp::newPatientDeclinedEndsSilently() {
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::No,
                 "Patient is NOT in Anticoagulation database.\r\nAdd patient to file and continue?");
    TfrmAnticoagulate w;
    const int before = LoggedCallCount();
    QVERIFY(!start(w, {"D=1003"}));
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("New Anticoagulation Patient"));
    QCOMPARE(boxes.boxes()[0].flags, MessageFlags::YesNo | MessageFlags::IconQuestion);
    // PTCHECK is the call that leads to the question. As the last entry in the log, it shows that
    // answering No ends start-up without a further request to the server.
    QCOMPARE(loggedCalls(before).last(), QStringLiteral("QXAM1 PTCHECK"));
    // Closing normally gives back the lock. No lock was taken here, so the close must not send an
    // unlock for this patient.
    w.close();
    QVERIFY(!loggedCalls(before).contains("QXAM1 UNLOCK"));
}

void TestMainWindowStartUp::newPatientAcceptedOpensInNewPatientMode() {
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Yes);
    TfrmAnticoagulate w;
    const int before = LoggedCallCount();
    QVERIFY(start(w, {"D=1003"}));
    // The lock follows from this mode: there is no chart on file yet, so start-up succeeds with
    // LockHeld() false. That differs from an existing patient, for whom a missing lock stops the
    // start.
    QCOMPARE(w.Session.IsNewPatient, 1);
    QVERIFY(!w.LockHeld());
    const QStringList calls = loggedCalls(before);
    // No profile, flowsheet or lock for a patient who is not yet in the file.
    for (const char *name : {"QXAM1 ACDATA", "QXAM1 LOCK", "QXAM1 FLOWTT"})
        QVERIFY2(!calls.contains(name), name);
    QCOMPARE(w.pcMain->currentWidget(), w.DemographicsPage);
    QVERIFY(!w.DemographicsPage->pnlNewPt->isHidden());
    QVERIFY(w.DemographicsPage->chrtINREnter->isHidden());
    QCOMPARE(w.InformationPage->tsNewFSEntry->gbxDosing->title(), QStringLiteral("Suggested Daily Dosing"));
    QVERIFY(w.PreferencesPage->lblIndic->text().startsWith("* "));
    // The mark for a required field must be put on once. A second "* " would mean that the label
    // had been marked twice during start-up.
    QVERIFY(!w.PreferencesPage->lblIndic->text().startsWith("* * "));
    QVERIFY(w.PreferencesPage->lblINRGoal->text().startsWith("* "));
    // The exit buttons on the individual pages are disabled along with the menu route checked
    // further down, so that none of them leads past the required fields.
    QVERIFY(!w.PreferencesPage->btnSExit->isEnabled());
    QVERIFY(!w.InformationPage->tsComplications->btnCompExit->isEnabled());
    QCOMPARE(w.InformationPage->tsNewFSEntry->edtCT[3]->text(), QStringLiteral("1"));
    QCOMPARE(w.InformationPage->tsNewFSEntry->edtTotT->text(), QStringLiteral("7"));
    QCOMPARE(w.PreferencesPage->edtSDate->text(), w.Session.EntryDate);
    QCOMPARE(w.PreferencesPage->memSpecInstr->toPlainText(),
             QStringLiteral("Home Phone: 207-555-0131;  Work Phone: 207-555-0132"));
    // The Exit page waits until the required fields are filled.
    w.mnuViewExit->trigger();
    // The menu action was triggered but the page has not changed.
    QCOMPARE(w.pcMain->currentWidget(), w.DemographicsPage);
    w.DemographicsPage->btnNewPtClose->click();
    // The INR chart stays hidden while the new-patient panel is in use and returns when that panel
    // is closed.
    QVERIFY(!w.DemographicsPage->chrtINREnter->isHidden());
    w.close();
    QVERIFY(!loggedCalls(before).contains("QXAM1 UNLOCK"));
}

void TestMainWindowStartUp::withoutAPatientArgumentTheSelectedPatientOpens() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    const int before = LoggedCallCount();
    QVERIFY(start(w, {}));
    QCOMPARE(w.Session.PatientIEN, QStringLiteral("1001"));
    QStringList first;
    // `before` was the log's length, so it is now the index of the first call of this start-up.
    LoadLoggedCall(before, first);
    QCOMPARE(first.value(0), QStringLiteral("QXAM PATIENT"));
    // contains() on a string list compares whole lines. The line must therefore end right after
    // the tab, which means that the call carried no patient number and left the choice to the
    // server.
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
    // Patient 1004 is the row that raises a box, so the responder is prepared for that row alone.
    if (patient == "1004")
        boxes.answer(MessageButton::Ok,
                     "Patient has a 'Bad Address Indicator' flag.\r\nPlease confirm his/her "
                     "contact information and\r\ncorrect it if necessary.");
    TfrmAnticoagulate w;
    QVERIFY(start(w, arguments));
    QCOMPARE(w.Session.PatientIEN, patient);
    if (patient == "1004") {
        // value(0) yields an empty record when no box came, so the test fails on the comparison
        // instead of reading past the end of the list.
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Bad Address Indicator"));
        QCOMPARE(w.Banner->gbxContact->title(), QStringLiteral("TEMPORARY address:"));
        QCOMPARE(w.DemographicsPage->gbxHCT->title(), QStringLiteral("Last Hgb"));
    }
}

void TestMainWindowStartUp::oneClinicIsSelectedByItselfTwoAreNot() {
    {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        QCOMPARE(w.PreferencesPage->cbxSite->Items().Count(), 2);
        // Neither is taken by itself: the key stays the patient's own.
        QCOMPARE(w.Session.ClinicKey, w.Session.StartClinicKey);
        QVERIFY(!w.Session.ClinicKey.isEmpty());
        // The patient's own clinic is the one the parameters name, not one picked alone.
        QCOMPARE(w.Params.ClinicName, QStringLiteral("ANTICOAGULATION NORTH"));
    }
    // The first window was destroyed at the end of its block. Signing off now makes the second
    // start sign on afresh and read the clinics again.
    cleanup();
    // The profiles are moved to the remaining clinic before the other one is deleted. SQLite's
    // foreign key checks are off because other rows may still refer to the deleted clinic, and the
    // delete could then be refused.
    sql("PRAGMA foreign_keys = OFF; UPDATE profiles SET clinic_ien = (SELECT ien FROM clinics WHERE name = "
        "'ANTICOAGULATION MAIN'); DELETE FROM clinics WHERE name = 'ANTICOAGULATION NORTH';");
    // A patient new to the clinic comes without a clinic of his own.
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Yes);
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1003"}));
    QVERIFY(w.Session.StartClinicKey.isEmpty());
    QCOMPARE(w.PreferencesPage->cbxSite->Items().Count(), 1);
    QCOMPARE(w.PreferencesPage->cbxSite->ItemIndex(), 0);
    // Entries in the clinic box are fields separated by "^", and the second field is the clinic's
    // key. The session must have taken it from the one entry, since this patient's StartClinicKey
    // is empty.
    QCOMPARE(w.Session.ClinicKey, Piece(w.PreferencesPage->cbxSite->Items()[0], u'^', 2));
    QCOMPARE(w.Params.ClinicName, QStringLiteral("ANTICOAGULATION MAIN"));
}

void TestMainWindowStartUp::timeoutFromTheServer() {
    sql("UPDATE users SET dtime = 900 WHERE duz = 101;");
    {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        QVERIFY(InactivityTimer());
        // The server keeps seconds and the timer milliseconds: 900 becomes 900000. The default of
        // 300 below becomes 300000 in the same way.
        QCOMPARE(InactivityTimer()->uTimeoutInterval, 900000u);
    }
    cleanup();
    // A time-out the server cannot give as a positive number is the standard one.
    sql("UPDATE users SET dtime = 0 WHERE duz = 101;");
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    QCOMPARE(w.Session.TimeoutSeconds, 300);
    QCOMPARE(InactivityTimer()->uTimeoutInterval, 300000u);
}

void TestMainWindowStartUp::clinicParametersShape_data() {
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
    QCOMPARE(w.Visit.UseAppointmentTime, appointmentTime);
    // isHidden() is used because the window is not shown in this test. isVisible() would be false
    // for every child widget then, whereas isHidden() tells whether the widget itself has been
    // hidden.
    QCOMPARE(!w.ExitPage->dtpNextTime->isHidden(), appointmentTime);
    QCOMPARE(w.ExitPage->dtpNextTime->isEnabled(), appointmentTime);
    if (!appointmentTime)
        QCOMPARE(w.ExitPage->gbxReturn->width(), 220);
    QCOMPARE(!w.PreferencesPage->lblAutoSecondary->isHidden(), autoSecondary);
    // The stored next draw, with its time where the clinic books times.
    const QString nextDraw = w.Profile.piece(4);
    QCOMPARE(w.ExitPage->dtpNextDraw->date().toString("MM/dd/yy"), Piece(nextDraw, u'@', 1));
    if (appointmentTime)
        QCOMPARE(w.ExitPage->dtpNextTime->time().toString("h:mm AP"), Piece(nextDraw, u'@', 2));
    // The clinic adds this indication by itself and shows it in a label. Its code, the second "^"
    // field of an entry, must therefore be absent from the choices, or the user could pick it a
    // second time.
    if (autoSecondary) {
        QCOMPARE(w.PreferencesPage->lblAutoSecondaryText->text(), w.Params.AutoSecondaryText);
        // The automatic indication is not offered again in the box.
        for (int i = 0; i < w.PreferencesPage->cbxIndic->Items().Count(); ++i)
            QVERIFY(Piece(w.PreferencesPage->cbxIndic->Items()[i], u'^', 2) != w.Params.AutoSecondaryCode);
    }
    QCOMPARE(w.PreferencesPage->lblIndic->text(), QStringLiteral("Primary Indication:"));
    QCOMPARE(w.ExitPage->lblGVXDiag->text(), "Primary ICD-10: " + w.PreferencesPage->edtICD9->text());
    QCOMPARE(w.PreferencesPage->cbxIndic->Items()[w.PreferencesPage->cbxIndic->Items().Count() - 1],
             QStringLiteral("Other"));
    QVERIFY(w.ExitPage->gbxGVX->isEnabled());
    QVERIFY(!w.ExitPage->ckbNoGVX->isChecked());
    QVERIFY(w.ExitPage->ckbINROrder->isEnabled());
    QVERIFY(w.ExitPage->ckbCBC->isEnabled());
}

void TestMainWindowStartUp::encounterFilingSwitchedOff() {
    // Two separate switches: the first turns off encounter filing, the second blanks the order
    // items for INR and CBC. Each disables its own controls on the Exit page.
    sql("UPDATE clinic_parameters SET value = '0' WHERE name = 'file_encounters'; "
        "UPDATE clinic_parameters SET value = '' WHERE name IN ('inr_order_item', 'cbc_order_item');");
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1001"}));
    QVERIFY(!w.ExitPage->gbxGVX->isEnabled());
    QVERIFY(w.ExitPage->ckbNoGVX->isChecked());
    // With filing off, the location for visits without data is the office location.
    QCOMPARE(w.Params.NoDataLocation, w.Params.OfficeLocation);
    QVERIFY(!w.ExitPage->ckbINROrder->isEnabled());
    QVERIFY(!w.ExitPage->ckbINROrder->isChecked());
    QVERIFY(!w.ExitPage->ckbCBC->isEnabled());
}

void TestMainWindowStartUp::corruptIndicationList() {
    // An empty table counts as a corrupt list. It is not a stop: after the message start() returns
    // true, and the box holds ten built-in entries, index 0 to 9.
    sql("DELETE FROM indications;");
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok, "QXAM INDICATIONS FOR CARE Parameter is corrupt.\r\nContact IRM.");
    TfrmAnticoagulate w;
    // Start-up goes on with the built-in entries.
    QVERIFY(start(w, {"D=1001"}));
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Configuration Required"));
    QCOMPARE(w.PreferencesPage->cbxIndic->Items().Count(), 10);
    QCOMPARE(w.PreferencesPage->cbxIndic->Items()[0], QStringLiteral("A Fib"));
    QCOMPARE(w.PreferencesPage->cbxIndic->Items()[9], QStringLiteral("other"));
}

void TestMainWindowStartUp::chartHeldByAnotherSessionIsRefused() {
    ServerSession other;
    QVERIFY(otherWorkstation(other));
    // The argument is patient number and user number joined by "^". "1" means that the lock was
    // granted; a refusal is "0^" followed by the holder's name, as in "0^PHARMACIST,TWODIV" at the
    // end of this test.
    QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}), QStringLiteral("1"));

    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok,
                 "Chart for HOLLOWAY,RAYMOND not accessible; in use by PHARMACIST,TWODIV.");
    const int before = LoggedCallCount();
    {
        TfrmAnticoagulate w;
        QVERIFY(!start(w, {"D=1005"}));
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Chart Unavailable"));
        QCOMPARE(boxes.boxes().value(0).flags, MessageFlags::IconError);
        w.close();
    }
    const QStringList calls = loggedCalls(before);
    // The refusal comes from an earlier check of the chart, so the lock is not even asked for.
    // Without a lock of its own, the window must not send an unlock when it closes.
    QVERIFY(!calls.contains("QXAM1 LOCK"));
    QVERIFY(!calls.contains("QXAM1 UNLOCK"));
    // The other workstation keeps the chart.
    SharedBroker()->SetConnected(false);
    ServerSession third;
    QVERIFY(third.open(server.port(), "DEMOPROV1", "PROVIDER#1"));
    QCOMPARE(third.value("QXAM1 LOCK", {"1005^101"}), QStringLiteral("0^PHARMACIST,TWODIV"));
}

void TestMainWindowStartUp::twoSessionsRacingForOneChart() {
    ServerSession other;
    QVERIFY(otherWorkstation(other));
    // The other workstation takes the lock in the moment between this one's check of the chart
    // and its taking the lock: both saw the chart free.
    CallWatcher watcher;
    QString otherAnswer;
    // Runs just before the window sends its own lock call. The test on otherAnswer lets the other
    // workstation ask once, even if the window were to try again.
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
        // The filter must be in place before start(), and SHOWRPCS makes the window announce its
        // calls. Without either, the other workstation would not get in between.
        w.installEventFilter(&watcher);
        QVERIFY(!start(w, {"D=1005", "SHOWRPCS"}));
        // Shows that the race really took place: the other session was given the lock after this
        // window had found the chart free.
        QCOMPARE(otherAnswer, QStringLiteral("1"));
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Chart Unavailable"));
        QVERIFY(!w.LockHeld());
        w.close();
    }
    const QStringList calls = loggedCalls(before);
    // The window tries once and does not repeat. The other session's lock call is not counted,
    // because the log holds the calls made through this program's own broker.
    QCOMPARE(calls.count("QXAM1 LOCK"), 1);
    // The flowsheet is read after the lock has been granted, so losing the race must end start-up
    // before that.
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
        // The block closes the file, which writes its content out before the help viewer opens it.
        // The temporary directory is declared before the switch to this page and so outlasts it.
        QFile page(helpPage);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Help</title></head><body><p>Help.</p></body></html>");
    }
    HelpViewer::HelpFileSwitch helpFile(helpPage);
    {
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        // Asking from another session is the outside proof that the window holds the lock; the
        // refusal names this user.
        QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}), QStringLiteral("0^PROVIDER,DEMO"));
        // Counted after start-up, so that the comparison below sees the calls made by closing:
        // exactly one unlock, neither missing nor repeated.
        const int before = LoggedCallCount();
        w.show();
        // The help window beside it closes with the window, and the session ends with both.
        w.mnuHelpContents->trigger();
        QWidget *help = nullptr;
        // The help window is found as the visible top-level widget that is not the main window.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &w && window->isVisible())
                help = window;
        QVERIFY(help);
        w.mnuFileExit->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(!help->isVisible());
        QVERIFY(!SharedBroker()->Connected());
        QCOMPARE(loggedCalls(before), QStringList{"QXAM1 UNLOCK"});
        // Closing also removes the inactivity timer, so nothing can fire for a window that has
        // gone.
        QVERIFY(!InactivityTimer());
    }
    QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}), QStringLiteral("1"));
}

void TestMainWindowStartUp::idleWindowClosesAfterTheCountdown() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    w.show();
    const int before = LoggedCallCount();
    // Five idle minutes and the unanswered countdown pass in a moment.
    Clock::setTimerSpeed(1000);
    // Restarted after the speed has changed, so that the new pace applies from the beginning: at
    // 1000 times the speed, 300 seconds last about 0.3 seconds, well within the time QTRY_VERIFY
    // waits.
    RestartInactivityTimer();
    QTRY_VERIFY(!w.isVisible());
    // The speed is not tied to this window, so it has to be set back for the tests that follow.
    Clock::setTimerSpeed(1);
    // Tells this close from one made by the user. The lock is given back with a single unlock in
    // both cases.
    QVERIFY(w.GetTimedOut());
    QCOMPARE(loggedCalls(before), QStringList{"QXAM1 UNLOCK"});
}

void TestMainWindowStartUp::temporarilySavedEntryIsRestored() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1002"}));
    // A patient with a temporarily saved entry starts on the information page, with the comment
    // panel and the update button already showing.
    QCOMPARE(w.pcMain->currentWidget(), w.InformationPage);
    QVERIFY(!w.InformationPage->tsNewFSEntry->pnlNewComments->isHidden());
    QVERIFY(!w.InformationPage->tsNewFSEntry->btnUpdate->isHidden());
    QVERIFY(!w.Banner->lblIncomplete->isHidden());
    QCOMPARE(w.InformationPage->tsNewFSEntry->lblNewEntry->text(),
             QStringLiteral("Flow Sheet Entry in Progress:"));
    QCOMPARE(w.InformationPage->tsNewFSEntry->memNewComments->toPlainText(),
             QStringLiteral("Seen at urgent care for a chest cold; INR drawn there.\n"
                            "Started on a 5-day course of azithromycin; recheck INR in one week.\n"));
    QCOMPARE(w.InformationPage->tsOLD->edtOLDLoc->text(), QStringLiteral("HARBORVIEW URGENT CARE"));
    QCOMPARE(w.InformationPage->tsOLD->edtOLDPhone->text(), QStringLiteral("207-555-0172"));
    QCOMPARE(w.InformationPage->tsOLD->edtOLDFax->text(), QStringLiteral("207-555-0173"));
    QCOMPARE(w.InformationPage->tsOLD->edtOLDINR->text(), QStringLiteral("3.1"));
    QCOMPARE(w.InformationPage->tsOLD->dtpOLD->date(), Clock::today());
    QCOMPARE(w.InformationPage->tsOLD->edtOLDHCT->text(), QStringLiteral("41.5"));
    QCOMPARE(w.InformationPage->tsNewFSEntry->edtPN->text(), QStringLiteral("Phone"));
    // Activation opens the outside-lab page, where the saved INR came from.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The saved location is neither empty nor "QZMC", which by the rule seen in activation()
    // selects the outside-lab page.
    QCOMPARE(w.InformationPage->pcInfo->currentWidget(), static_cast<QWidget *>(w.InformationPage->tsOLD));
    QVERIFY(!saveScreenshot(&w, "mainwin_tempsave").isEmpty());
}

void TestMainWindowStartUp::programmerSeesTheLastBrokerCall() {
    {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, {"D=1005"}));
        QVERIFY(w.mnuHelpBroker->isVisible());
        QVERIFY(w.mnuHelpBroker->isEnabled());
    }
    // Start-up asks the server for the user's keys, so the change takes effect with the next
    // sign-on and start.
    cleanup();
    sql("DELETE FROM user_keys WHERE duz = 101 AND key_name = 'KNPROGMODE';");
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    QVERIFY(!w.mnuHelpBroker->isVisible());
    QVERIFY(!w.mnuHelpBroker->isEnabled());
}

void TestMainWindowStartUp::unlockingAnotherPatientsRecord() {
    ServerSession other;
    QVERIFY(otherWorkstation(other));
    // The lock is on patient 1004 while the window opens 1005. The two charts are independent, so
    // start-up succeeds and the held record can be released from the Utilities page.
    QCOMPARE(other.value("QXAM1 LOCK", {"1004^103"}), QStringLiteral("1"));

    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    w.show();
    w.ShowPage(w.UtilitiesPage);
    QVERIFY(w.UtilitiesPage->pnlUnlock->isHidden());
    w.UtilitiesPage->btnUnlock->click();
    QVERIFY(!w.UtilitiesPage->pnlUnlock->isHidden());
    QVERIFY(!saveScreenshot(&w, "mainwin_unlock").isEmpty());
    // Stays -1 when the patient is not listed. The first "^" field of an entry is the patient
    // number, so the search does not depend on names or sorting.
    int row = -1;
    for (int i = 0; i < w.UtilitiesPage->lbxUnlock->Items().Count(); ++i)
        if (Piece(w.UtilitiesPage->lbxUnlock->Items()[i], u'^', 1) == "1004")
            row = i;
    QVERIFY(row >= 0);
    w.UtilitiesPage->lbxUnlock->setItemIndex(row);
    w.UtilitiesPage->btnUnlockOK->click();
    QVERIFY(w.UtilitiesPage->pnlUnlock->isHidden());
    ServerSession third;
    QVERIFY(third.open(server.port(), "DEMOPROV1", "PROVIDER#1"));
    // The other workstation has not released the chart itself. That a third session is now granted
    // the lock shows that the Utilities page removed it on the server.
    QCOMPARE(third.value("QXAM1 LOCK", {"1004^101"}), QStringLiteral("1"));

    // Cancel only hides the list.
    w.UtilitiesPage->btnUnlock->click();
    w.UtilitiesPage->btnUnlockCancel->click();
    QVERIFY(w.UtilitiesPage->pnlUnlock->isHidden());
}

void TestMainWindowStartUp::aScreenReaderHearsHowToFindTheRecordToUnlock() {
    QStringList spoken;
    ScreenReader::setListener([&](const QString &text) { spoken << text; });
    // Removes the listener however the test ends, including an early return from a failed check,
    // since it refers to the local list. The window is declared later and so is destroyed while
    // the listener is still valid.
    auto quiet = qScopeGuard([] { ScreenReader::setListener({}); });

    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, {"D=1005"}));
    w.show();
    // The list speaks when it takes the focus, which needs the window to be the active one.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ShowPage(w.UtilitiesPage);
    w.UtilitiesPage->btnUnlock->click();
    // Compares the whole list, so the instruction must be spoken once and nothing else with it. It
    // is polled because the focus change that triggers it may arrive later.
    QTRY_COMPARE(spoken,
                 QStringList{"Type patient name, last initial/last 4, or use the up or down cursor keys "
                             "to find the patient whose record you wish to unlock."});
    // The first entry is selected in advance so that the cursor keys have a starting point; an
    // empty list has no selection, which is -1.
    QCOMPARE(w.UtilitiesPage->lbxUnlock->ItemIndex(),
             w.UtilitiesPage->lbxUnlock->Items().Count() > 0 ? 0 : -1);
}

// Supplies main() with the application object and runs the private slots. The .moc file is
// included after it because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_MAIN(TestMainWindowStartUp)
#include "tst_mainwin_startup.moc"
