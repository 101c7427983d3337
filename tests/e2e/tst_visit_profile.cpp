// The "Pt Preferences" page against a live anticoag-server: "&Apply" and the banner's notices,
// the goal and its "Set Other Goal Range" box, the draw-day restriction, and "&Save/Exit", whose
// filing comes back at the next start or, when the server refuses it, leaves the window as the
// user left it.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "ServerSession.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"
#include "WorkstationLocale.h"
#include "fAnticoagulator.h"
#include "fBridgeCommentsDialog.h"
#include "fGVXLex.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <sqlite3.h>

namespace {

// The user the windows of these tests are started as; start() hands it to the server helper
// together with the patient.
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
// Asked by the "&Save/Exit" button. A test queues its Yes before clicking; the refusal of a filing
// or the missing team list is reported in a second box that follows this one.
const QString saveQuestion = QStringLiteral(
    "This will update heading information in the file and exit the program. No flow sheet entry will be "
    "made. OK?");
// Comes up after the save question when patient 1001 is saved, because her reminder is due today.
// The tests answer No, which lets the reminder go; the saves of patient 1005 queue no answer for
// it.
const QString dueReminderQuestion =
    QStringLiteral("The reminder due today will be cleared.\r\nKeep it instead?");

} // namespace

// Drives the real main window through its controls, then checks the outcome in the window, in a
// second window started afterwards, or in the server's database. The one server object is shared
// by all tests. init() puts the untouched database back before each test function and each data
// row, so a test may insert, delete and file freely and must not count on what an earlier one
// left. Message box answers and dialog handlers are set up before the action that opens the box,
// since that action returns only when the box is closed.
class TestMainWindowProfile : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // "&Save/Exit" answered yes: the page's values filed with the profile and the window closed.
    static void saveAndExit(TfrmAnticoagulate &w, MessageBoxResponder &boxes,
                            const QStringList &answerNo = {}) {
        // Queued before the click, because the boxes come up inside click() and nothing after it
        // runs until they are closed.
        boxes.answer(MessageButton::Yes, saveQuestion);
        // These follow the Yes because their questions are asked after the save question, in the
        // order given here.
        for (const QString &question : answerNo)
            boxes.answer(MessageButton::No, question);
        control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
        // A window still visible means that the save was refused or a question stayed open.
        // QVERIFY returns from this helper only: the test is marked as failed, but its caller runs
        // on to its next line.
        QVERIFY(!w.isVisible());
    }
    // A column of the patient's stored profile.
    QString stored(const QString &column, const QString &patient) {
        // Reads the database directly rather than through the window, so it shows what was really
        // filed. The column and patient go into the SQL text as they are, so callers pass fixed
        // names and numbers. When no row comes back, value(0) gives an empty string.
        return server.rows("SELECT " + column + " FROM profiles WHERE patient_ien = " + patient).value(0);
    }
    // The name of the last chart lock call the window made, taking or giving up the lock.
    static QString lastLockCall() {
        // Walks from the newest logged call to the oldest and stops at the first lock or unlock,
        // so calls of other kinds made after it do not matter.
        for (int i = LoggedCallCount() - 1; i >= 0; --i) {
            QStringList lines;
            LoadLoggedCall(i, lines);
            if (lines.value(0).startsWith(QLatin1String("QXAM1 LOCK")) ||
                lines.value(0).startsWith(QLatin1String("QXAM1 UNLOCK")))
                return lines.value(0);
        }
        // An empty string tells that the log holds neither a lock nor an unlock.
        return {};
    }

    // The result has to be checked by the caller with QVERIFY, as the tests do. A message box that
    // comes up during the start, as for the new patient 1003, needs its answer queued before this
    // call.
    bool start(TfrmAnticoagulate &w, const QString &patient) {
        return server.startWindow(w, patient, provider);
    }
    // Shows the window and waits until it has the keyboard, as the focus checks need.
    static void showActive(TfrmAnticoagulate &w) {
        // Focus can be checked only in an active window: hasFocus() is false for a widget whose
        // window is not the active one. The waits follow the window through its first activation,
        // so that no test moves the focus while the window is still being shown again.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The first activation takes the window off the top and shows it again.
        QTRY_VERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        // Offscreen, the window shown again is not given the activation back by itself.
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(w.isActiveWindow());
    }
    // The goal the Preferences page shows, written as the record keeps it.
    static QString goalShown(TfrmAnticoagulate &w) {
        // Turns the workstation's decimal sign into a point, so tests can compare one form under
        // any locale: "1,5-2,5" in the box comes back as "1.5-2.5". Text that is no number, such
        // as "Other", comes back unchanged.
        return RecordNumbers::fromWorkstation(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->Text());
    }
    // Types the goal box's "Other" as a user would.
    static void chooseOther(TfrmAnticoagulate &w) {
        // Selects the goal already in the box, so that the typed word replaces it instead of being
        // added to it.
        control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox()->selectAll();
        QTest::keyClicks(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox(), "Other");
    }
    // Chooses "Other" in the goal box and files min-max through "Set Other Goal Range".
    static void setOtherGoal(TfrmAnticoagulate &w, const QString &minimum, const QString &maximum) {
        // Must come first, since choosing "Other" is what opens the group box that the two fields
        // and the button belong to.
        chooseOther(w);
        QVERIFY(!control<QGroupBox>(w, QStringLiteral("gbxOtherGoal"))->isHidden());
        // Typed key by key, not set as text, so that the field's own refusal of keys takes part:
        // with a decimal comma "1.,5" ends up as "1,5". An empty string types nothing and leaves
        // the field empty, which is how a test makes the range incomplete.
        QTest::keyClicks(control<QLineEdit>(w, QStringLiteral("edtGoalMin")), minimum);
        QTest::keyClicks(control<QLineEdit>(w, QStringLiteral("edtGoalMax")), maximum);
        // The range is checked inside this click. A caller that expects a refusal must have queued
        // the answer to its message beforehand, and finds the box already recorded on return.
        control<QPushButton>(w, QStringLiteral("btnGoalOK"))->click();
    }

private slots:
    void initTestCase() {
        // Fails here with a plain reason. When initTestCase() fails, Qt Test runs none of the
        // tests, so a missing server shows once and not as a failure of each test.
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        // Has to be taken before the first test files anything, because this copy is what init()
        // restores.
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so two rows that save the same patient both start from the same profile.
    void init() { QVERIFY2(server.restorePristineCopy(), qPrintable(server.error())); }
    // Called after each test function and data row, also after one that failed, so that no sign-on
    // is carried over into the next start.
    void cleanup() { DemoChartServer::signOff(); }

    // The loaded profile is applied as "&Apply" would: the banner tells who may take a message.
    void theBannerShowsTheLoadedPermissions() {
        // No answers are queued before the start: the empty list checked further down shows that
        // applying the loaded profile raises no message.
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblMsgPermission"))->text(),
                 QStringLiteral("OK to leave anticoag information on answering machine. "));
        // The comparison is exact, so the comma, the two spaces and the "&" between the names are
        // part of the expected text, as is the space that ends the answering machine notice.
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblPeople"))->text(),
                 QStringLiteral("OK to leave anticoag message with Thomas Brennan (husband),  & Claire "
                                "Brennan-Ortiz (daughter)."));
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblAgreement"))->text(),
                 QStringLiteral("Pt has a signed agreement."));
        QVERIFY(boxes.boxes().isEmpty());
        // The permission the banner tells is the one filed with the profile.
        saveAndExit(w, boxes, {dueReminderQuestion});
        QCOMPARE(stored(QStringLiteral("message_permission"), QStringLiteral("1001")), QStringLiteral("2"));
    }

    // The people memo is open for typing only while the permission is given; taking the
    // permission away empties it, and applying a permission with nobody listed takes it back.
    void peoplePermissionOpensTheMemo() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbPeople"))->isChecked());
        QVERIFY(!control<QPlainTextEdit>(w, QStringLiteral("memPeople"))->isReadOnly());
        // The colour of the open memo is read from the window instead of being written into the
        // test. The later checks then ask only that the closed memo looks different and that the
        // reopened one looks the same again.
        const QColor open =
            control<QPlainTextEdit>(w, QStringLiteral("memPeople"))->palette().color(QPalette::Base);
        // Unticking closes the memo and also drops both names. They do not return when the box is
        // ticked again, which is what leaves the memo empty for "&Apply" below.
        control<QCheckBox>(w, QStringLiteral("ckbPeople"))->setChecked(false);
        QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memPeople"))->isReadOnly());
        QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memPeople"))->toPlainText().isEmpty());
        QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memPeople"))->palette().color(QPalette::Base) !=
                open);
        control<QCheckBox>(w, QStringLiteral("ckbPeople"))->setChecked(true);
        QVERIFY(!control<QPlainTextEdit>(w, QStringLiteral("memPeople"))->isReadOnly());
        QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memPeople"))->palette().color(QPalette::Base),
                 open);
        // The permission is ticked but the memo is empty, so applying unticks the box and hides
        // the people notice, and it does so without a message.
        control<QPushButton>(w, QStringLiteral("btnCUpdate"))->click();
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbPeople"))->isChecked());
        QVERIFY(control<QLabel>(w, QStringLiteral("lblPeople"))->isHidden());
        QVERIFY(boxes.boxes().isEmpty());
    }

    // The dates take eight characters and the duration twelve; the indication box shows its
    // longest entry whole.
    void fieldLengthsAndWidths() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1002"));
        w.show();
        // The page has to be shown and the window exposed before widths are measured, because the
        // controls get their final size from the layout.
        showPage(w, QStringLiteral("tsUp"));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Ten characters are typed into each date and the first eight stay: "12/22/2026" becomes
        // "12/22/20". Clearing first makes sure that the limit is met by the typed text alone.
        for (QLineEdit *date : {control<QLineEdit>(w, QStringLiteral("edtSDate")),
                                control<QLineEdit>(w, QStringLiteral("edtOrientDate"))}) {
            date->clear();
            QTest::keyClicks(date, "12/22/2026");
            QCOMPARE(date->text(), QStringLiteral("12/22/20"));
        }
        control<QLineEdit>(w, QStringLiteral("edtDuration"))->clear();
        // "indefinitely" is exactly twelve characters long, so the space and "long" are dropped.
        QTest::keyClicks(control<QLineEdit>(w, QStringLiteral("edtDuration")), "indefinitely long");
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtDuration"))->text(),
                 QStringLiteral("indefinitely"));
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Text(),
                 QStringLiteral("Mechanical heart valve"));
        QLineEdit *indication = control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->EditBox();
        // Compares the edit field with the width of the text in its own font. The test has to be
        // strictly greater, as some of the field's width goes to its frame and margins.
        QVERIFY(indication->width() > indication->fontMetrics().horizontalAdvance(
                                          control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Text()));
        w.close();
    }

    // Each row types a minimum and a maximum and gives the two forms of the result: "shown" with
    // the workstation's decimal sign, "goal" with a point. The rows with a decimal comma are where
    // the two differ.
    void otherGoalRange_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("shown");      // in the goal box
        QTest::addColumn<QString>("goal");       // as the window, the banner and the filing take it
        QTest::addColumn<bool>("lastInrInGoal"); // the banner's last INR is 2.0
        const QLocale comma = WorkstationLocale::decimalComma();
        QTest::newRow("in order") << QLocale::c() << "2.5"
                                  << "3.0"
                                  << "2.5-3.0"
                                  << "2.5-3.0" << false;
        // 3 and 2 are put in order and joined as "2-3", without decimals being added. The last INR
        // of 2.0 lies on the low end of that range and still counts as in goal.
        QTest::newRow("minimum above maximum: swapped") << QLocale::c() << "3"
                                                        << "2"
                                                        << "2-3"
                                                        << "2-3" << true;
        // The point in "1.,5" is refused at the key, which leaves "1,5", and "2.,5" leaves "2,5".
        // The last INR of 2.0 lies between 1.5 and 2.5, so it is in goal.
        QTest::newRow("decimal comma: a point is refused") << comma << "1.,5"
                                                           << "2.,5"
                                                           << "1,5-2,5"
                                                           << "1.5-2.5" << true;
        // Here the swap has to understand the comma: 3,5 and 2,5 become "2,5-3,5". The last INR of
        // 2.0 is below 2.5 and so out of goal.
        QTest::newRow("decimal comma: swapped") << comma << "3,5"
                                                << "2,5"
                                                << "2,5-3,5"
                                                << "2.5-3.5" << false;
    }
    void otherGoalRange() {
        QFETCH(QLocale, locale);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, shown);
        QFETCH(QString, goal);
        QFETCH(bool, lastInrInGoal);
        // Made before the window, so that the window starts under the row's decimal sign, and kept
        // as a named object for the rest of the test because the goal is still read back through
        // that locale.
        const WorkstationLocale workstation(locale);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // The column lastInrInGoal rests on this value. If the patient's last INR in the demo
        // chart changes, the expected results of the rows change with it.
        QCOMPARE(RecordNumbers::fromWorkstation(control<QLabel>(w, QStringLiteral("lblINRval"))->text()),
                 QStringLiteral("2.0"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        showPage(w, QStringLiteral("tsUp"));
        chooseOther(w);
        QVERIFY(!control<QGroupBox>(w, QStringLiteral("gbxOtherGoal"))->isHidden());
        QVERIFY(!saveScreenshot(&w, "profile_other_goal_range").isEmpty());
        // Hidden again after the screenshot, because setOtherGoal() checks that choosing "Other"
        // opens the box. Left open from the first time, it would pass that check without having
        // been opened.
        control<QGroupBox>(w, QStringLiteral("gbxOtherGoal"))->hide();
        setOtherGoal(w, minimum, maximum);
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->Text(), shown);
        QCOMPARE(goalShown(w), goal);
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxOtherGoal"))->isHidden());
        // The chart title and the banner follow the new goal as soon as the range is accepted,
        // without "&Apply", and both use the workstation's decimal sign.
        QCOMPARE(control<QChartView>(w, QStringLiteral("chrtINREnter"))->chart()->title(),
                 "INR  (Goal: " + shown + ")");
        QVERIFY(!control<QLabel>(w, QStringLiteral("lblPGoal"))->isEnabled());
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblBannerGoal"))->text(), "INR Goal: " + shown);
        // Compares two truth values, so the test fails both when an INR out of goal is not red and
        // when one in goal is. For "2-3" the panel must not be red, for "2.5-3.0" it must be.
        QCOMPARE(control<QWidget>(w, QStringLiteral("pnlLastINR"))->palette().color(QPalette::Window) ==
                     QColor(Qt::red),
                 !lastInrInGoal);
        QVERIFY(boxes.boxes().isEmpty());
    }

    // While "Set Other Goal Range" is open it takes the focus back when another field gets it.
    // Once closed it gives the focus to the goal box, which in turn does not let the user leave
    // while it still says "Other".
    void theOtherGoalBoxKeepsTheFocusUntilClosed() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        showActive(w);
        showPage(w, QStringLiteral("tsUp"));
        // The focus starts in the goal box, as it would for a user who types there, so the later
        // checks show real moves to the minimum field and back.
        control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox()->setFocus(Qt::TabFocusReason);
        chooseOther(w);
        QTRY_VERIFY(control<QLineEdit>(w, QStringLiteral("edtGoalMin"))->hasFocus());
        // Tries to leave for the start date while the range box is open. The check that follows
        // waits, as the focus may come back only after further events have run.
        control<QLineEdit>(w, QStringLiteral("edtSDate"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control<QLineEdit>(w, QStringLiteral("edtGoalMin"))->hasFocus());
        // click() presses the button without moving the focus to it, so the focus found in the
        // goal box afterwards was put there by the window.
        control<QPushButton>(w, QStringLiteral("btnGoalX"))->click();
        QTRY_VERIFY(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox()->hasFocus());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxOtherGoal"))->isHidden());
        // Left at "Other", the goal box says so as the user leaves it.
        boxes.answer(MessageButton::Ok);
        // This is the same move as before, but the range box is closed now, so it is the goal box
        // that refuses. The message is queued without its text and recognised by its caption
        // instead.
        control<QLineEdit>(w, QStringLiteral("edtSDate"))->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("INR Goal Range Required"));
        QTRY_VERIFY(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox()->hasFocus());
    }

    // A goal that is no goal range is refused as the user leaves the box, with what was typed kept;
    // meanwhile the time in range says that no valid goal is known instead of the old goal's figure.
    void aGoalThatIsNoGoalIsRefused_data() {
        QTest::addColumn<bool>("otherBox"); // typed in "Set Other Goal Range", not the goal box
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("typed");
        // A single number has no low and high part. For the rows typed into the goal box, minimum
        // and maximum stay empty and are not used.
        QTest::newRow("25 in the goal box") << false << ""
                                            << ""
                                            << "25";
        QTest::newRow("a range beyond 5.0") << false << ""
                                            << ""
                                            << "2.0-6.0";
        QTest::newRow("low equal to high") << false << ""
                                           << ""
                                           << "2.0-2.0";
        // Typed into the goal box, a range in the wrong order is refused. In "Set Other Goal
        // Range" the same mistake is put right by swapping, as the rows of otherGoalRange show.
        QTest::newRow("high before low") << false << ""
                                         << ""
                                         << "3.0-2.0";
        // Typed as two values and refused as one range: the message names "0.5-2", the fields
        // joined with a hyphen, which is why the typed column holds that form.
        QTest::newRow("other range below 1.0") << true << "0.5"
                                               << "2"
                                               << "0.5-2";
        // Equal values cannot be put right by swapping, so this is refused like "2.0-2.0" in the
        // goal box.
        QTest::newRow("other range of one value") << true << "2"
                                                  << "2"
                                                  << "2-2";
    }
    void aGoalThatIsNoGoalIsRefused() {
        QFETCH(bool, otherBox);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, typed);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        showActive(w);
        QLabel *ttr = control<QLabel>(w, QStringLiteral("lblTTR"));
        // The figure must first belong to the loaded goal. Otherwise the later change to "no valid
        // INR goal" would not show that typing replaced it.
        QVERIFY2(ttr->text().endsWith("% (goal 2.0-3.0)"), qPrintable(ttr->text()));
        showPage(w, QStringLiteral("tsUp"));
        const QString refusal = "INR Goal " + typed +
                                " is not a goal range.\r\nPlease enter it as low-high, from 1.0 to 5.0, the "
                                "low value first (for example 2.0-3.0).";
        // One answer is queued, and the count of boxes below stays at one, so the refusal is told
        // once and does not repeat when the focus returns to the field.
        boxes.answer(MessageButton::Ok, refusal);
        if (otherBox) {
            control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox()->setFocus(Qt::TabFocusReason);
            setOtherGoal(w, minimum, maximum);
            // No waiting is needed here: the message came up inside the click on OK and was
            // answered before setOtherGoal() returned. In the goal box the message comes with the
            // change of focus, so that branch waits for it.
            QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Invalid INR Goal"));
            // The box stays open on what was typed, and the refused range is not the goal.
            QVERIFY(!control<QGroupBox>(w, QStringLiteral("gbxOtherGoal"))->isHidden());
            QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtGoalMin"))->text(), minimum);
            QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtGoalMax"))->text(), maximum);
            QTRY_VERIFY(control<QLineEdit>(w, QStringLiteral("edtGoalMin"))->hasFocus());
            QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->Text(), QStringLiteral("Other"));
            return;
        }
        QLineEdit *goal = control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox();
        goal->setFocus(Qt::TabFocusReason);
        goal->selectAll();
        QTest::keyClicks(goal, typed);
        // Checked before the box is left: the figure goes as soon as the text is no valid goal,
        // and the message comes only on leaving. The goal band on the chart is hidden at the same
        // moment.
        QCOMPARE(ttr->text(), QStringLiteral("no valid INR goal"));
        QVERIFY(!chartSeries<QAreaSeries>(w, QStringLiteral("chrtINREnter"), QStringLiteral("serGoalBand"))
                     ->isVisible());
        control<QLineEdit>(w, QStringLiteral("edtSDate"))->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Invalid INR Goal"));
        QTRY_VERIFY(goal->hasFocus());
        // The refused text is neither cleared nor put back to the old goal, so the user can
        // correct what was typed.
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->Text(), typed);
        // Put right, the figure is counted for the goal it names.
        goal->selectAll();
        // With a valid range the figure returns at once, for example "... % (goal 2.5-3.5)", again
        // before the box is left.
        QTest::keyClicks(goal, "2.5-3.5");
        QVERIFY2(ttr->text().endsWith("% (goal 2.5-3.5)"), qPrintable(ttr->text()));
        // The same move that was refused above now succeeds, and the number of boxes shows that it
        // raised no second message.
        control<QLineEdit>(w, QStringLiteral("edtSDate"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control<QLineEdit>(w, QStringLiteral("edtSDate"))->hasFocus());
        QCOMPARE(boxes.boxes().size(), 1);
    }

    // Moving through the open goal list changes the goal as it goes; Esc puts back the goal the
    // list was opened on, Enter keeps the one reached.
    void goalListClosed_data() {
        // Both rows move from 2.0-3.0 to 2.5-3.5 and differ in the key that closes the list, so
        // the expected goal is either the one before the move or the one after it.
        QTest::addColumn<int>("closingKey");
        QTest::addColumn<QString>("goal");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "2.0-3.0";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "2.5-3.5";
    }
    void goalListClosed() {
        QFETCH(int, closingKey);
        QFETCH(QString, goal);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        QCOMPARE(goalShown(w), QStringLiteral("2.0-3.0"));
        QLineEdit *box = control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox();
        // Places the list on the loaded goal, so that one step down reaches the entry after it,
        // which is 2.5-3.5.
        control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))
            ->setItemIndex(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->Items().IndexOf("2.0-3.0"));
        // A single Down does two things: it opens the list and moves to the next entry, and the
        // goal already changes while the list is open.
        QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->DroppedDown());
        QCOMPARE(goalShown(w), QStringLiteral("2.5-3.5"));
        QTest::keyClick(box, Qt::Key(closingKey));
        QVERIFY(!control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->DroppedDown());
        QCOMPARE(goalShown(w), goal);
        // The title and the banner are checked for Esc too. They followed the move while the list
        // was open, so putting back only the text of the box would leave them on the wrong goal.
        QCOMPARE(control<QChartView>(w, QStringLiteral("chrtINREnter"))->chart()->title(),
                 "INR  (Goal: " + goal + ")");
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblBannerGoal"))->text(), "INR Goal: " + goal);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void anIncompleteGoalRangeIsRefused() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        boxes.answer(MessageButton::Ok, QStringLiteral("Please complete all fields"));
        // The maximum stays empty, so OK refuses the range, leaves the group box open, and the
        // goal box still reads "Other".
        setOtherGoal(w, "2.5", "");
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Incomplete Record"));
        QVERIFY(!control<QGroupBox>(w, QStringLiteral("gbxOtherGoal"))->isHidden());
        QCOMPARE(goalShown(w), QStringLiteral("Other"));
    }

    // Goes through the restriction twice for the same patient: set and taken back before saving,
    // which must file nothing, then set and saved. The button reads "&OK" until the days are
    // accepted and "&Revise" afterwards.
    void drawDayRestriction() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        QVERIFY(control<QGroupBox>(w, QStringLiteral("pnlNoDraw"))->isHidden());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("pnlNoDrawDays"))->isHidden());
        // Ticking the restriction opens the panel with the days. The summary of the chosen days
        // stays hidden until OK is pressed.
        control<QCheckBox>(w, QStringLiteral("ckbRestrict"))->setChecked(true);
        QVERIFY(!control<QGroupBox>(w, QStringLiteral("pnlNoDraw"))->isHidden());
        QCOMPARE(control<QPushButton>(w, QStringLiteral("btnNoDrawOK"))->text(), QStringLiteral("&OK"));
        control<QCheckBox>(w, QStringLiteral("ckbW"))->setChecked(true);
        control<QCheckBox>(w, QStringLiteral("ckbF"))->setChecked(true);
        // The notice comes up within the click on OK, so its answer is queued first. It tells the
        // user that the days are filed when the visit is completed, not now.
        boxes.answer(MessageButton::Ok, QStringLiteral("Changes will be made upon completion of the visit."));
        control<QPushButton>(w, QStringLiteral("btnNoDrawOK"))->click();
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Changes Applied on Completion"));
        QVERIFY(!control<QGroupBox>(w, QStringLiteral("pnlNoDrawDays"))->isHidden());
        QCOMPARE(control<QGroupBox>(w, QStringLiteral("pnlNoDrawDays"))->title(),
                 QStringLiteral("Do NOT draw on:"));
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblNoDrawDays"))->text(), QStringLiteral("Wed Fri"));
        QCOMPARE(control<QPushButton>(w, QStringLiteral("btnNoDrawOK"))->text(), QStringLiteral("&Revise"));
        w.show();
        showPage(w, QStringLiteral("tsExit"));
        QVERIFY(!saveScreenshot(&w, "profile_exit_no_draw_days").isEmpty());

        // Takes the whole restriction back, not just the panel: the restriction and both days are
        // unticked, both group boxes are hidden and the button reads "&OK" again.
        control<QPushButton>(w, QStringLiteral("btnNoDrawX"))->click();
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbRestrict"))->isChecked());
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbW"))->isChecked() &&
                !control<QCheckBox>(w, QStringLiteral("ckbF"))->isChecked());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("pnlNoDraw"))->isHidden());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("pnlNoDrawDays"))->isHidden());
        QCOMPARE(control<QPushButton>(w, QStringLiteral("btnNoDrawOK"))->text(), QStringLiteral("&OK"));
        // Taken back, no day is filed; chosen again and saved, Wednesday and Friday are.
        saveAndExit(w, boxes);
        QCOMPARE(stored(QStringLiteral("no_draw_days"), QStringLiteral("1005")), QString());
        // A second window on the same patient, started after the first has been saved and closed,
        // so it begins from the profile that was just filed without draw days.
        TfrmAnticoagulate again;
        QVERIFY(start(again, "1005"));
        control<QCheckBox>(again, QStringLiteral("ckbRestrict"))->setChecked(true);
        control<QCheckBox>(again, QStringLiteral("ckbW"))->setChecked(true);
        control<QCheckBox>(again, QStringLiteral("ckbF"))->setChecked(true);
        boxes.answer(MessageButton::Ok, QStringLiteral("Changes will be made upon completion of the visit."));
        control<QPushButton>(again, QStringLiteral("btnNoDrawOK"))->click();
        saveAndExit(again, boxes);
        // The days are filed as digits joined without a separator: Wednesday is 3 and Friday is 5,
        // which gives "35".
        QCOMPARE(stored(QStringLiteral("no_draw_days"), QStringLiteral("1005")), QStringLiteral("35"));
    }

    // Leaving a field a new patient must have filled tells so and keeps the user in it.
    void requiredFieldsKeepTheFocus_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("goal") << "goal"
                              << "INR Goal Range Required";
        QTest::newRow("indication") << "indication"
                                    << "Indication Required";
        QTest::newRow("start date") << "start"
                                    << "Start Date Required";
        QTest::newRow("orientation date") << "orientation"
                                          << "Orientation Date Required";
        QTest::newRow("duration") << "duration"
                                  << "Duration Required";
    }
    void requiredFieldsKeepTheFocus() {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        MessageBoxResponder boxes;
        // Queued before the start because patient 1003 is new, and the question about adding a new
        // patient is asked while the window starts. That box is number 0 in the list; the field's
        // own message is number 1.
        boxes.answer(MessageButton::Yes);
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1003"));
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("New Anticoagulation Patient"));
        showActive(w);
        showPage(w, QStringLiteral("tsUp"));
        // Built after the start from this window's controls. A name that is not in the table would
        // give a null pointer from value(), so a new row in the data needs an entry here as well.
        const QHash<QString, QLineEdit *> fields{
            {"goal", control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox()},
            {"indication", control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->EditBox()},
            {"start", control<QLineEdit>(w, QStringLiteral("edtSDate"))},
            {"orientation", control<QLineEdit>(w, QStringLiteral("edtOrientDate"))},
            {"duration", control<QLineEdit>(w, QStringLiteral("edtDuration"))}};
        QLineEdit *edit = fields.value(field);
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        // Empties the field whatever the start put into it, so that leaving it is certain to find
        // it missing.
        edit->clear();
        boxes.answer(MessageButton::Ok);
        // The risk memo is merely somewhere else to go. Losing the focus is what makes the field
        // check itself, and the focus then has to come back to it.
        control<QPlainTextEdit>(w, QStringLiteral("memRisk"))->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes()[1].caption, caption);
        QTRY_VERIFY(edit->hasFocus());
        // Nothing else complained on the way back.
        QTest::qWait(20);
        QCOMPARE(boxes.boxes().size(), 2);
    }

    // Moving the patient to the north clinic reads that clinic's parameters and counts the visit
    // against the patient's appointment there this morning.
    void choosingAClinic() {
        // Put into the database before the window starts, so that the window finds it. The date
        // comes from the clock and not from a fixed day, since the visit must be today. exec()
        // returns the error text, so an empty string means success.
        QCOMPARE(server.exec(QStringLiteral("INSERT INTO appointments (patient_ien, clinic_ien, at) "
                                            "VALUES (1001, 2, '%1T10:30:00')")
                                 .arg(Clock::today().toString(Qt::ISODate))),
                 QString());
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        QVERIFY(control<QLabel>(w, QStringLiteral("lblAutoSecondary"))->isHidden());
        // One step down in the clinic box chooses the north clinic. The label hidden just before
        // and shown just after tells the two clinics' parameters apart.
        QTest::keyClick(control<TQXComboBox>(w, QStringLiteral("cbxSite"))->EditBox(), Qt::Key_Down);
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxSite"))->Text(),
                 QStringLiteral("ANTICOAGULATION NORTH"));
        QVERIFY(
            control<QLabel>(w, QStringLiteral("lblBannerClinic"))->text().contains("ANTICOAGULATION NORTH"));
        QVERIFY(!control<QLabel>(w, QStringLiteral("lblAutoSecondary"))->isHidden());
        QVERIFY(boxes.boxes().isEmpty());

        // The visit is the appointment at the chosen clinic: a note filed now is placed at its time.
        w.show();
        showPage(w, QStringLiteral("tsExit"));
        control<QCheckBox>(w, QStringLiteral("ckbNoGVX"))->setChecked(true);
        // mouseClick() sends real mouse events to the button, so the window and the Exit page have
        // to be shown first; click() on the other buttons does not need that.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnInterimNote")), Qt::LeftButton);
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("PROVSIG1"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        const QDate today = Clock::today();
        const QString visit = server.rows("SELECT visit FROM notes WHERE patient_ien = 1001").value(0);
        // The second piece of the visit is its time: the years since 1700, then month and day,
        // then the time as a decimal fraction. For 5 March 2026 at 10:30 that is 326, 0305 and
        // .103, together "3260305.103"; the last zero of 1030 is dropped.
        QCOMPARE(visit.section(u';', 1, 1),
                 QString::number(today.year() - 1700) + today.toString("MMdd") + QStringLiteral(".103"));
        // The profile moves to the chosen clinic.
        boxes.answer(MessageButton::Yes, saveQuestion);
        boxes.answer(MessageButton::No, dueReminderQuestion);
        // The note signed above adds a third question to this exit, and it is answered Yes.
        // saveAndExit() takes only further questions answered No, so the answers are queued by
        // hand here.
        boxes.answer(MessageButton::Yes, QStringLiteral("You have a progress note, do you want to file it?"));
        control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
        // Shows that all three questions really came up. Without it a question that was never
        // asked would go unnoticed.
        QVERIFY(boxes.allAnswersUsed());
        // Follows the profile's clinic number to the clinic and compares everything after the
        // first semicolon of its key, so the test does not depend on the part before it.
        QCOMPARE(server
                     .rows("SELECT c.clinic_key FROM clinics c JOIN profiles p ON p.clinic_ien = c.ien "
                           "WHERE p.patient_ien = 1001")
                     .value(0)
                     .section(u';', 1),
                 QStringLiteral("500A"));
    }

    // Choosing an indication puts its code in the code box.
    void choosingAnIndication() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtICD9"))->text(), QStringLiteral("I26.99"));
        const int index = control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->ItemIndex();
        // Without a selected entry the index would be -1, and a step down to entry 0 would still
        // satisfy the check for index + 1.
        QVERIFY(index >= 0);
        QTest::keyClick(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->EditBox(), Qt::Key_Down);
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->ItemIndex(), index + 1);
        // An entry of the list is kept as pieces separated by "^", and the second piece is the
        // code that the code box must show.
        const QString item = control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Items()[index + 1];
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtICD9"))->text(), item.section(u'^', 1, 1));
        // Guards the comparison above, which would also hold if both the entry's code and the code
        // box were empty.
        QVERIFY(!control<QLineEdit>(w, QStringLiteral("edtICD9"))->text().isEmpty());
    }

    // "Other" looks a diagnosis up; the one chosen joins the list with its code, and a lookup
    // cancelled leaves "Other" without a code.
    void otherIndicationIsLookedUp_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("chosen") << false;
        QTest::newRow("cancelled") << true;
    }
    void otherIndicationIsLookedUp() {
        QFETCH(bool, cancel);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // "Other" is the last entry, at count - 1. With ten entries the list is set to 8, and one
        // step down reaches 9 and opens the lookup.
        const int count = control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Items().Count();
        control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->setItemIndex(count - 2);
        // Set up before the key that opens the dialog, because that key press does not return
        // until the dialog is closed.
        answerModal<TfrmGVXLex>([cancel](TfrmGVXLex *dialog) {
            QTest::keyClicks(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")),
                             "unspecified atrial fibrillation");
            // Return runs the search in both rows, so the cancelled one shows that a diagnosis
            // already looked up is still dropped. The test picks no result itself: OK takes what
            // the dialog has selected by then.
            QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")), Qt::Key_Return);
            (cancel ? control<QPushButton>(*dialog, QStringLiteral("cmdCancel"))
                    : control<QPushButton>(*dialog, QStringLiteral("cmdOK")))
                ->click();
        });
        QTest::keyClick(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->EditBox(), Qt::Key_Down);
        if (cancel) {
            QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Text(), QStringLiteral("Other"));
            QVERIFY(control<QLineEdit>(w, QStringLiteral("edtICD9"))->text().isEmpty());
            // The list must not grow either, or a cancelled lookup would leave an entry that
            // nobody chose.
            QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Items().Count(), count);
            return;
        }
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Text(),
                 QStringLiteral("Unspecified atrial fibrillation"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtICD9"))->text(), QStringLiteral("I48.91"));
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Items().Count(), count + 1);
        // The new diagnosis goes in before "Other", which stays last. With ten entries before, the
        // diagnosis is at 9 and "Other" at 10, the old count.
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Items()[count],
                 QStringLiteral("Other"));
    }

    // A diagnosis looked up for "Other" is the indication the next start shows.
    void lookedUpIndicationSurvivesSaveExit() {
        MessageBoxResponder boxes;
        {
            // The first window lives in its own block, so it is destroyed before the next start.
            // The indication found below can then come only from what was filed.
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1005"));
            // The entry before "Other", so that the step down below reaches "Other" and opens the
            // lookup.
            control<TQXComboBox>(w, QStringLiteral("cbxIndic"))
                ->setItemIndex(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Items().Count() - 2);
            answerModal<TfrmGVXLex>([](TfrmGVXLex *dialog) {
                QTest::keyClicks(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")),
                                 "unspecified atrial fibrillation");
                QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")), Qt::Key_Return);
                control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->click();
            });
            QTest::keyClick(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->EditBox(), Qt::Key_Down);
            QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtICD9"))->text(), QStringLiteral("I48.91"));
            boxes.answer(MessageButton::Yes, saveQuestion);
            control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
        }
        TfrmAnticoagulate again;
        QVERIFY(start(again, "1005"));
        // The diagnosis was not in the list the first window loaded, so the next start has to show
        // the filed name and code and cannot rely on the clinic's own entries.
        QCOMPARE(control<TQXComboBox>(again, QStringLiteral("cbxIndic"))->Text(),
                 QStringLiteral("Unspecified atrial fibrillation"));
        QCOMPARE(control<QLineEdit>(again, QStringLiteral("edtICD9"))->text(), QStringLiteral("I48.91"));
    }

    // "&Apply" shows the chosen indication on the banner, and the Exit page the code the encounter
    // data will file, at once.
    void theChosenIndicationShowsAtOnce() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // Both values are kept from the start, so the test can ask for a change without naming the
        // next indication in the list.
        const QString bannerBefore = control<QLabel>(w, QStringLiteral("lblBannerIndic"))->text();
        const QString codeBefore = control<QLineEdit>(w, QStringLiteral("edtICD9"))->text();
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblGVXDiag"))->text(), "Primary ICD-10: " + codeBefore);
        control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->EditBox()->setFocus();
        QTest::keyClick(control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->EditBox(), Qt::Key_Down);
        QVERIFY(control<QLineEdit>(w, QStringLiteral("edtICD9"))->text() != codeBefore);
        // Checked before "&Apply" is pressed: the Exit page follows the choice straight away, so
        // it does not offer the old code in the meantime.
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblGVXDiag"))->text(),
                 "Primary ICD-10: " + control<QLineEdit>(w, QStringLiteral("edtICD9"))->text());
        control<QPushButton>(w, QStringLiteral("btnCUpdate"))->click();
        // The banner has to differ from the start and also name the chosen entry, so neither an
        // unchanged banner nor one changed to something else passes.
        QVERIFY(control<QLabel>(w, QStringLiteral("lblBannerIndic"))->text() != bannerBefore);
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblBannerIndic"))->text(),
                 "Indication: " + control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->Text());
        w.show();
        showPage(w, QStringLiteral("tsExit"));
        QVERIFY(!saveScreenshot(&w, "exit_page_primary_code").isEmpty());
    }

    // Of the keys typed, "a", "x", ";" and the space are dropped, while digits, points and the
    // hyphen stay in their order, which leaves "2.5-3.0". The box is cleared first so that the
    // loaded goal does not mix with them.
    void theGoalBoxTakesOnlyGoalKeys() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        QLineEdit *goal = control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->EditBox();
        goal->clear();
        QTest::keyClicks(goal, "a2.x5-3;.0 ");
        QCOMPARE(goal->text(), QStringLiteral("2.5-3.0"));
    }

    // Without a clinic no other page opens.
    void noPageWithoutAClinic() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        showPage(w, QStringLiteral("tsUp"));
        // Empties the clinic in the box itself. The check runs when the user turns to another
        // page, so nothing is said until then.
        control<TQXComboBox>(w, QStringLiteral("cbxSite"))->setText(QString());
        boxes.answer(MessageButton::Ok, QStringLiteral("Must have a Clinic selected to proceed."));
        showPage(w, QStringLiteral("tsFlow"));
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Clinic Required"));
        // The move is undone, not just commented on: the user is still on the page where the
        // clinic can be chosen.
        QCOMPARE(currentPage(w), QStringLiteral("tsUp"));
    }

    // Bridging comments written when the patient is made eligible are filed, and shown again
    // from "View/Edit Bridging Comments" at the next start.
    void bridgingComments() {
        MessageBoxResponder boxes;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1005"));
            QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbLMWH"))->isChecked());
            QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbViewBridge"))->isHidden());
            // Filled in by the handler while the dialog is open, so it has to outlive the tick
            // that opens the dialog. It stays false if no dialog came up.
            bool opened = false;
            answerModal<TBridgeCommentDlg>([&](TBridgeCommentDlg *dialog) {
                // The title is recorded here and checked after the dialog has closed. A failing
                // QVERIFY inside the handler would return before OK is pressed and leave the
                // dialog open.
                opened = dialog->windowTitle() == "Bridging Comments";
                QTest::keyClicks(control<QPlainTextEdit>(*dialog, QStringLiteral("memBridge")),
                                 "Enoxaparin 1 mg/kg");
                // In the memo Return starts a new line and does not press OK. The two lines are
                // expected back one by one at the end of the test.
                QTest::keyClick(control<QPlainTextEdit>(*dialog, QStringLiteral("memBridge")),
                                Qt::Key_Return);
                QTest::keyClicks(control<QPlainTextEdit>(*dialog, QStringLiteral("memBridge")),
                                 "from day -3");
                // Tab leaves the memo for the buttons and types nothing into the comments.
                QTest::keyClick(control<QPlainTextEdit>(*dialog, QStringLiteral("memBridge")), Qt::Key_Tab);
                control<QPushButton>(*dialog, QStringLiteral("btnOK"))->click();
            });
            // Ticking the box opens the comments dialog and returns when the handler has closed
            // it, so the result can be checked on the next line.
            control<QCheckBox>(w, QStringLiteral("ckbLMWH"))->setChecked(true);
            QVERIFY(opened);
            boxes.answer(MessageButton::Yes, saveQuestion);
            control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
        }
        TfrmAnticoagulate again;
        QVERIFY(start(again, "1005"));
        QVERIFY(control<QCheckBox>(again, QStringLiteral("ckbLMWH"))->isChecked());
        QVERIFY(!control<QCheckBox>(again, QStringLiteral("ckbViewBridge"))->isHidden());
        QString shown;
        answerModal<TBridgeCommentDlg>([&](TBridgeCommentDlg *dialog) {
            shown = control<QPlainTextEdit>(*dialog, QStringLiteral("memBridge"))->toPlainText();
            // The text is changed before Cancel, so that a dialog which kept it anyway would show
            // it at the next opening or in the filing.
            control<QPlainTextEdit>(*dialog, QStringLiteral("memBridge"))
                ->setPlainText("changed, then cancelled");
            control<QPushButton>(*dialog, QStringLiteral("btnCancel"))->click();
        });
        control<QCheckBox>(again, QStringLiteral("ckbViewBridge"))->setChecked(true);
        QCOMPARE(shown, QStringLiteral("Enoxaparin 1 mg/kg\nfrom day -3"));
        // The box works like a button: ticking it opens the comments, and it unticks itself once
        // they are closed. That is why it can simply be ticked again below.
        QVERIFY(!control<QCheckBox>(again, QStringLiteral("ckbViewBridge"))->isChecked());
        // Cancelled, the comments stay as they were: so when opened again, and so when filed.
        QString shownAgain;
        answerModal<TBridgeCommentDlg>([&](TBridgeCommentDlg *dialog) {
            shownAgain = control<QPlainTextEdit>(*dialog, QStringLiteral("memBridge"))->toPlainText();
            control<QPushButton>(*dialog, QStringLiteral("btnCancel"))->click();
        });
        control<QCheckBox>(again, QStringLiteral("ckbViewBridge"))->setChecked(true);
        QCOMPARE(shownAgain, QStringLiteral("Enoxaparin 1 mg/kg\nfrom day -3"));
        saveAndExit(again, boxes);
        // The comments are stored one row per line, and their sequence number keeps the order.
        // Saving again without a change must leave the same two rows, neither doubled nor emptied.
        QCOMPARE(server.rows("SELECT text FROM profile_lines WHERE patient_ien = 1005 AND kind = 'bridging' "
                             "ORDER BY seq"),
                 QStringList({"Enoxaparin 1 mg/kg", "from day -3"}));
    }

    // As a user would: change the goal, the morning medication, the people and the draw days,
    // save and exit, and find every change at the next start.
    void savedProfileComesBackAtTheNextStart() {
        MessageBoxResponder boxes;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1001"));
            setOtherGoal(w, "2.5", "3.0");
            control<QCheckBox>(w, QStringLiteral("ckbAMMeds"))->setChecked(true);
            // Adds a third line under the two names that were loaded. The old names have to
            // survive the filing as well as the new one.
            control<QPlainTextEdit>(w, QStringLiteral("memPeople"))
                ->appendPlainText(QStringLiteral("Rosa Ortiz (neighbour)"));
            control<QCheckBox>(w, QStringLiteral("ckbRestrict"))->setChecked(true);
            control<QCheckBox>(w, QStringLiteral("ckbW"))->setChecked(true);
            boxes.answer(MessageButton::Ok,
                         QStringLiteral("Changes will be made upon completion of the visit."));
            control<QPushButton>(w, QStringLiteral("btnNoDrawOK"))->click();
            w.show();
            showPage(w, QStringLiteral("tsUp"));
            QVERIFY(!saveScreenshot(&w, "profile_preferences_page").isEmpty());
            boxes.answer(MessageButton::Yes, saveQuestion);
            // Her reminder is due today; it goes, as the user is told.
            boxes.answer(MessageButton::No, dueReminderQuestion);
            control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
            // Three boxes have come up by now: the draw-day notice, the save question and the
            // reminder question. The last but one is the save question, whose caption is checked
            // here.
            QCOMPARE(boxes.boxes().value(boxes.boxes().size() - 2).caption,
                     QStringLiteral("Update Preferences & Exit"));
            QVERIFY(!w.isVisible());
            // Checked while the window object still exists, so the chart was given up by the exit
            // itself and not by the window being destroyed.
            QCOMPARE(lastLockCall(), QStringLiteral("QXAM1 UNLOCK"));
        }
        // Shows that the reminder question was asked too, and that the reminder was not cleared
        // without telling the user.
        QVERIFY(boxes.allAnswersUsed());

        TfrmAnticoagulate again;
        QVERIFY(start(again, "1001"));
        QCOMPARE(goalShown(again), QStringLiteral("2.5-3.0"));
        QCOMPARE(control<QChartView>(again, QStringLiteral("chrtINREnter"))->chart()->title(),
                 QStringLiteral("INR  (Goal: 2.5-3.0)"));
        QVERIFY(control<QCheckBox>(again, QStringLiteral("ckbAMMeds"))->isChecked());
        QVERIFY(!control<QLabel>(again, QStringLiteral("lblAMMeds"))->isHidden());
        QCOMPARE(control<QPlainTextEdit>(again, QStringLiteral("memPeople"))->toPlainText(),
                 QStringLiteral(
                     "Thomas Brennan (husband)\nClaire Brennan-Ortiz (daughter)\nRosa Ortiz (neighbour)"));
        // Only the end of the notice is compared, as the new name comes last. The "&" has moved on
        // to stand before it.
        QVERIFY(control<QLabel>(again, QStringLiteral("lblPeople"))
                    ->text()
                    .endsWith(QStringLiteral("Claire Brennan-Ortiz (daughter),  & Rosa Ortiz (neighbour).")));
        QVERIFY(control<QCheckBox>(again, QStringLiteral("ckbRestrict"))->isChecked());
        QVERIFY(control<QCheckBox>(again, QStringLiteral("ckbW"))->isChecked());
        // The other weekdays must stay unticked, so that the one filed day is not read back as
        // more than one.
        QVERIFY(!control<QCheckBox>(again, QStringLiteral("ckbM"))->isChecked() &&
                !control<QCheckBox>(again, QStringLiteral("ckbT"))->isChecked() &&
                !control<QCheckBox>(again, QStringLiteral("ckbTh"))->isChecked() &&
                !control<QCheckBox>(again, QStringLiteral("ckbF"))->isChecked());
        // A restriction that was loaded starts in the accepted state: the button offers to revise
        // it, and the summary shows the day without OK being pressed again.
        QCOMPARE(control<QPushButton>(again, QStringLiteral("btnNoDrawOK"))->text(),
                 QStringLiteral("&Revise"));
        QCOMPARE(control<QLabel>(again, QStringLiteral("lblNoDrawDays"))->text(), QStringLiteral("Wed"));
        // What was not touched is as it was.
        QCOMPARE(control<TQXComboBox>(again, QStringLiteral("cbxIndic"))->Text(),
                 QStringLiteral("Atrial fibrillation"));
        QCOMPARE(control<QLineEdit>(again, QStringLiteral("edtStopDate"))->text(),
                 QStringLiteral("Indefinite"));
        QCOMPARE(control<QPlainTextEdit>(again, QStringLiteral("memSpecInstr"))->toPlainText(),
                 QStringLiteral("Takes warfarin at 5 PM with supper.\nUses a weekly pill organizer."));
    }

    // A patient discharged from a clinic without a team list: the user is told to call the
    // coordinator, and the exit goes on with the profile filed as inactive.
    void dischargeFromAClinicWithoutATeamList() {
        // A site whose north clinic keeps no team list.
        QCOMPARE(server.exec("DELETE FROM team_list_members WHERE clinic_ien = 2; "
                             "DELETE FROM team_lists WHERE clinic_ien = 2"),
                 QString());
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        control<QCheckBox>(w, QStringLiteral("ckbDC"))->setChecked(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        boxes.answer(MessageButton::Yes, saveQuestion);
        // Queued after the Yes, because the missing team list is noticed only while the exit is
        // being carried out.
        boxes.answer(MessageButton::Ok, QStringLiteral("No team list is set up for clinic ANTICOAGULATION "
                                                       "NORTH.\r\nPlease notify your CAC."));
        control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
        QCOMPARE(boxes.boxes().value(1).caption, QStringLiteral("Clinic Parameter Undefined"));
        QVERIFY(!w.isVisible());

        ServerSession other;
        // A session of its own asks the server, so the answer is what was filed and not what the
        // closed window still holds.
        QVERIFY2(other.open(server.port(), "DEMODIV1", "DIVISION#1"), qPrintable(other.error()));
        const QString line = other.call("QXAM1 ACDATA", {"1005"}).value(3);
        // Pieces are counted from 0, so 9 is the tenth and 3 the fourth piece of the patient's
        // data line. Being discharged sets the status and also clears the next draw date.
        QCOMPARE(line.section(u'^', 9, 9), QStringLiteral("2")); // inactive
        QCOMPARE(line.section(u'^', 3, 3), QString());           // no next draw
    }

    // Another workstation took the chart meanwhile: the server refuses, the user is told why and
    // stays in the window with everything as entered.
    void levelsStandAsLoadedUntilApplied_data() {
        // The rows vary the level and the agreement separately, so a save that always files one
        // fixed value for either of them fails in at least one row.
        QTest::addColumn<int>("complexity");
        QTest::addColumn<QString>("signedAgreement");
        QTest::newRow("complex, signed") << 1 << "Y";
        QTest::newRow("standard, signed") << 0 << "Y";
        QTest::newRow("complex, unsigned") << 1 << "N";
    }

    // A profile without the notices that make the start-up apply the page: what a visit completed
    // straight away files keeps the patient's level and agreement.
    void levelsStandAsLoadedUntilApplied() {
        QFETCH(int, complexity);
        QFETCH(QString, signedAgreement);
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(server.databasePath().toUtf8().constData(), &db), SQLITE_OK);
        // Takes away what would put a notice on the banner: the message permission, the morning
        // medication and the people listed. The start then does not apply the page, and the level
        // and agreement have to come from the loaded profile itself.
        const QByteArray update =
            QStringLiteral("UPDATE profiles SET message_permission = '1', am_meds = '0', complexity = %1, "
                           "signed_agreement = '%2' WHERE patient_ien = 1005; "
                           "DELETE FROM profile_lines WHERE patient_ien = 1005 AND kind = 'people';")
                .arg(complexity)
                .arg(signedAgreement)
                .toUtf8();
        const int rc = sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr);
        // Closed before the result is checked, since a failing QCOMPARE returns at once and would
        // leave the file open, and before the window starts and the server reads the profile.
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        QCOMPARE(control<QRadioButton>(w, QStringLiteral("rbComplex"))->isChecked(), complexity == 1);
        MessageBoxResponder boxes;
        // Saved without touching the page or pressing "&Apply", so the two values compared next
        // can only be the loaded ones passed through the filing.
        saveAndExit(w, boxes);
        QCOMPARE(stored(QStringLiteral("signed_agreement"), QStringLiteral("1005")), signedAgreement);
        QCOMPARE(stored(QStringLiteral("complexity"), QStringLiteral("1005")), QString::number(complexity));
    }

    void aRefusedFilingKeepsTheWindowAndTheValues() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        setOtherGoal(w, "2.5", "3.0");
        control<QCheckBox>(w, QStringLiteral("ckbAMMeds"))->setChecked(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        ServerSession other;
        QVERIFY2(other.open(server.port(), "DEMODIV1", "DIVISION#1"), qPrintable(other.error()));
        // Done after the window has started, so the window believes that it still has the chart.
        // The lock is first given up and then taken by the other session; "1" as the first piece
        // tells that it was granted.
        QCOMPARE(other.value("QXAM1 UNLOCK", {"1005"}), QStringLiteral("1"));
        QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}).section(u'^', 0, 0), QStringLiteral("1"));

        boxes.answer(MessageButton::Yes, saveQuestion);
        // The refusal is queued without its text, as only its caption and the words "another
        // workstation" are checked below.
        boxes.answer(MessageButton::Ok);
        control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes()[1].caption, QStringLiteral("Profile Not Saved"));
        QVERIFY2(boxes.boxes()[1].text.contains("another workstation"), qPrintable(boxes.boxes()[1].text));
        QVERIFY(w.isVisible());
        // The goal and the tick are the values entered before the refusal, so the user can try
        // again without typing them a second time.
        QCOMPARE(goalShown(w), QStringLiteral("2.5-3.0"));
        QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbAMMeds"))->isChecked());
        // Nothing reached the file.
        QCOMPARE(other.call("QXAM1 ACDATA", {"1005"}).value(3).section(u'^', 1, 1),
                 QStringLiteral("2.0-3.0"));
        w.close();
    }
};

QTEST_MAIN(TestMainWindowProfile)
#include "tst_visit_profile.moc"
