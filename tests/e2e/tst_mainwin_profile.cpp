// The "Pt Preferences" page against a live anticoag-server: "&Apply" and the banner's notices,
// the goal and its "Set Other Goal Range" box, the draw-day restriction, and "&Save/Exit", whose
// filing comes back at the next start or, when the server refuses it, leaves the window as the
// user left it.
#include "DemoChartServer.h"
#include "DemographicsPage.h"
#include "ExitPage.h"
#include "FlowsheetPage.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "ProfileFiling.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "ServerSession.h"
#include "Trpcb.h"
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

// The two sign-on codes joined by a semicolon, in the form startWindow() takes them.
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
// Queued with a Yes by the tests that leave through "&Save/Exit". The full wording is given so
// that the answer is tied to this question and not to another box.
const QString saveQuestion = QStringLiteral(
    "This will update heading information in the file and exit the program. No flow sheet entry will be "
    "made. OK?");
// The question is whether to keep the reminder, so No is the answer that lets it be cleared.
const QString dueReminderQuestion =
    QStringLiteral("The reminder due today will be cleared.\r\nKeep it instead?");

} // namespace

// The server's data is copied once and put back before each test and data row, so a profile saved
// by one cannot reach the next. Inside a single test the data stays, which lets a second window
// show what the first one filed. Modal dialogs and message boxes are answered by handlers set up
// before the action that opens them.
class TestMainWindowProfile : public QObject {
    Q_OBJECT
    DemoChartServer server;

    bool start(TfrmAnticoagulate &w, const QString &patient) {
        return server.startWindow(w, patient, provider);
    }
    // Shows the window and waits until it has the keyboard, as the focus checks need.
    static void showActive(TfrmAnticoagulate &w) {
        w.show();
        // A check that fails in a helper returns from the helper alone. The failure is recorded,
        // but the calling test carries on.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The first activation takes the window off the top and shows it again.
        QTRY_VERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        // Offscreen, the window shown again is not given the activation back by itself.
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(w.isActiveWindow());
    }
    // Types the goal box's "Other" as a user would.
    static void chooseOther(TPreferencesPage &page) {
        // Selecting the old goal first makes the typed text replace it instead of being added to
        // it.
        page.cbxINRGoal->EditBox()->selectAll();
        QTest::keyClicks(page.cbxINRGoal->EditBox(), "Other");
    }
    // Chooses "Other" in the goal box and files min-max through "Set Other Goal Range".
    static void setOtherGoal(TfrmAnticoagulate &w, const QString &minimum, const QString &maximum) {
        // The two fields are typed into as they stand, so they have to be empty on entry. An empty
        // argument types nothing and leaves its field unfilled, which the incomplete-range test
        // relies on. Whether the range is taken or refused is left to the caller, and a refusal
        // needs its answer queued before this call.
        TPreferencesPage &page = *w.PreferencesPage;
        chooseOther(page);
        QVERIFY(!page.gbxOtherGoal->isHidden());
        QTest::keyClicks(page.edtGoalMin, minimum);
        QTest::keyClicks(page.edtGoalMax, maximum);
        page.btnGoalOK->click();
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        // Copied once, before any test has changed the data.
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    // Runs before each data row as well as each plain test, so every row begins with the profiles
    // as first copied.
    void init() { QVERIFY2(server.restorePristineCopy(), qPrintable(server.error())); }
    void cleanup() { DemoChartServer::signOff(); }

    // The loaded profile is applied as "&Apply" would: the banner tells who may take a message.
    void theBannerShowsTheLoadedPermissions() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        QCOMPARE(w.Banner->lblMsgPermission->text(),
                 QStringLiteral("OK to leave anticoag information on answering machine. "));
        QCOMPARE(w.Banner->lblPeople->text(),
                 QStringLiteral("OK to leave anticoag message with Thomas Brennan (husband),  & Claire "
                                "Brennan-Ortiz (daughter)."));
        QCOMPARE(w.Banner->lblAgreement->text(), QStringLiteral("Pt has a signed agreement."));
        QCOMPARE(w.MessagePermission, QStringLiteral("2"));
        // No answers were queued: a start with this profile must not raise a box at all.
        QVERIFY(boxes.boxes().isEmpty());
    }

    // The people memo is open for typing only while the permission is given; taking the
    // permission away empties it, and applying a permission with nobody listed takes it back.
    void peoplePermissionOpensTheMemo() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        TPreferencesPage &page = *w.PreferencesPage;
        QVERIFY(page.ckbPeople->isChecked());
        QVERIFY(!page.memPeople->isReadOnly());
        // The colour is noted while the memo can be typed in, so the later checks compare shades
        // without naming one.
        const QColor open = page.memPeople->palette().color(QPalette::Base);
        page.ckbPeople->setChecked(false);
        QVERIFY(page.memPeople->isReadOnly());
        QVERIFY(page.memPeople->toPlainText().isEmpty());
        QVERIFY(page.memPeople->palette().color(QPalette::Base) != open);
        // Giving the permission back opens the memo again, but the names cleared with it do not
        // return. That leaves the state the next step needs: permission given, nobody listed.
        page.ckbPeople->setChecked(true);
        QVERIFY(!page.memPeople->isReadOnly());
        QCOMPARE(page.memPeople->palette().color(QPalette::Base), open);
        // Applying the page finds the memo empty, so it unticks the permission and hides the
        // banner's line about people, without asking.
        page.btnCUpdate->click();
        QVERIFY(!page.ckbPeople->isChecked());
        QVERIFY(w.Banner->lblPeople->isHidden());
        QVERIFY(boxes.boxes().isEmpty());
    }

    // The dates take eight characters and the duration twelve; the indication box shows its
    // longest entry whole.
    void fieldLengthsAndWidths() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1002"));
        w.show();
        w.ShowPage(w.PreferencesPage);
        // The width checked at the end means something only once the window is laid out, so the
        // page is shown and exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TPreferencesPage &page = *w.PreferencesPage;
        for (QLineEdit *date : {page.edtSDate, page.edtOrientDate}) {
            // Old text would use up part of the allowed length. From the ten characters typed, the
            // first eight remain: "12/22/2026" becomes "12/22/20".
            date->clear();
            QTest::keyClicks(date, "12/22/2026");
            QCOMPARE(date->text(), QStringLiteral("12/22/20"));
        }
        page.edtDuration->clear();
        // Seventeen characters are typed and the first twelve stay, which is exactly the word
        // "indefinitely".
        QTest::keyClicks(page.edtDuration, "indefinitely long");
        QCOMPARE(page.edtDuration->text(), QStringLiteral("indefinitely"));
        QCOMPARE(page.cbxIndic->Text(), QStringLiteral("Mechanical heart valve"));
        QLineEdit *indication = page.cbxIndic->EditBox();
        // Compares the edit field's width with the drawn width of its text in the field's own
        // font, so the check holds whatever font the machine uses.
        QVERIFY(indication->width() > indication->fontMetrics().horizontalAdvance(page.cbxIndic->Text()));
        w.close();
    }

    void otherGoalRange_data() {
        // The range has two forms: shown follows the workstation's decimal sign, goal has a point
        // whatever the locale. The last column follows from the banner's INR: 2.0 lies in 2-3 and
        // in 1.5-2.5, but below 2.5-3.0 and 2.5-3.5.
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
        QTest::newRow("minimum above maximum: swapped") << QLocale::c() << "3"
                                                        << "2"
                                                        << "2-3"
                                                        << "2-3" << true;
        // The point in "1.,5" is dropped as it is typed, leaving "1,5". The box then shows
        // "1,5-2,5", while the goal handed on is "1.5-2.5".
        QTest::newRow("decimal comma: a point is refused") << comma << "1.,5"
                                                           << "2.,5"
                                                           << "1,5-2,5"
                                                           << "1.5-2.5" << true;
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
        // Made before the window and kept until after it is gone, so the window works under one
        // locale throughout.
        const WorkstationLocale workstation(locale);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // The last column of the data was worked out for this value, so a change in the demo data
        // is caught here and not as a wrong colour further down.
        QCOMPARE(w.Banner->LastInrValue(), QStringLiteral("2.0"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ShowPage(w.PreferencesPage);
        chooseOther(*w.PreferencesPage);
        QVERIFY(!w.PreferencesPage->gbxOtherGoal->isHidden());
        QVERIFY(!saveScreenshot(&w, "profile_other_goal_range").isEmpty());
        // Hidden again so that the check inside setOtherGoal() proves that typing "Other" opens
        // the box, rather than finding it still open from the screenshot.
        w.PreferencesPage->gbxOtherGoal->hide();
        setOtherGoal(w, minimum, maximum);
        QCOMPARE(w.PreferencesPage->cbxINRGoal->Text(), shown);
        QCOMPARE(w.PreferencesPage->Goal(), goal);
        QVERIFY(w.PreferencesPage->gbxOtherGoal->isHidden());
        // The chart title and the banner carry the form the user typed, with a decimal comma where
        // the locale has one; Goal() above has the point.
        QCOMPARE(w.DemographicsPage->chrtINREnter->chart()->title(), "INR  (Goal: " + shown + ")");
        QVERIFY(!w.DemographicsPage->lblPGoal->isEnabled());
        QCOMPARE(w.Banner->lblBannerGoal->text(), "INR Goal: " + shown);
        // The panel is red exactly when the last INR lies outside the goal: with 2.0 it is red for
        // 2.5-3.0 and not for 2-3. Comparing the two truth values covers both directions in one
        // check.
        QCOMPARE(w.Banner->pnlLastINR->palette().color(QPalette::Window) == QColor(Qt::red), !lastInrInGoal);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void theOtherGoalBoxKeepsTheFocusUntilClosed() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        showActive(w);
        w.ShowPage(w.PreferencesPage);
        TPreferencesPage &page = *w.PreferencesPage;
        // The goal box has the focus first, as it would for a user, so that closing the range box
        // has somewhere to return to.
        page.cbxINRGoal->EditBox()->setFocus(Qt::TabFocusReason);
        chooseOther(page);
        QTRY_VERIFY(page.edtGoalMin->hasFocus());
        // An attempt to leave while the range box is open. The focus is brought back a little
        // later, so the check after it retries instead of looking once.
        page.edtSDate->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page.edtGoalMin->hasFocus());
        page.btnGoalX->click();
        QTRY_VERIFY(page.cbxINRGoal->EditBox()->hasFocus());
        QVERIFY(page.gbxOtherGoal->isHidden());
        // Left at "Other", the goal box says so as the user leaves it.
        boxes.answer(MessageButton::Ok);
        // The answer above is queued first, because leaving the box is what raises the message.
        // Both the message and the return of the focus are waited for.
        page.edtSDate->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("INR Goal Range Required"));
        QTRY_VERIFY(page.cbxINRGoal->EditBox()->hasFocus());
    }

    // A goal that is no goal range is refused as the user leaves the box, with what was typed kept;
    // meanwhile the time in range says that no valid goal is known instead of the old goal's figure.
    void aGoalThatIsNoGoalIsRefused_data() {
        // For the two rows that use the range box, typed is the minimum and maximum joined by a
        // hyphen, as the refusal quotes them: "0.5" and "2" give "0.5-2".
        QTest::addColumn<bool>("otherBox"); // typed in "Set Other Goal Range", not the goal box
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::newRow("25 in the goal box") << false << ""
                                            << ""
                                            << "25";
        QTest::newRow("a range beyond 5.0") << false << ""
                                            << ""
                                            << "2.0-6.0";
        QTest::newRow("low equal to high") << false << ""
                                           << ""
                                           << "2.0-2.0";
        // Typed straight into the goal box, a reversed range is refused. The range box treats it
        // differently and swaps the two values, as otherGoalRange() checks with 3 and 2.
        QTest::newRow("high before low") << false << ""
                                         << ""
                                         << "3.0-2.0";
        QTest::newRow("other range below 1.0") << true << "0.5"
                                               << "2"
                                               << "0.5-2";
        // There is nothing to swap when both values are equal, so the range box refuses this one
        // too.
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
        TPreferencesPage &page = *w.PreferencesPage;
        QLabel *ttr = w.DemographicsPage->lblTTR;
        // Establishes that a figure for the old goal is on show; otherwise its disappearance later
        // would prove nothing.
        QVERIFY2(ttr->text().endsWith("% (goal 2.0-3.0)"), qPrintable(ttr->text()));
        w.ShowPage(w.PreferencesPage);
        const QString refusal = "INR Goal " + typed +
                                " is not a goal range.\r\nPlease enter it as low-high, from 1.0 to 5.0, the "
                                "low value first (for example 2.0-3.0).";
        // The refusal quotes the range as entered, so the expected text is built from the row and
        // the answer queued before either way of entering it.
        boxes.answer(MessageButton::Ok, refusal);
        if (otherBox) {
            // The focus starts in the goal box, as for a user. After the refusal it has to be in
            // the minimum field instead.
            page.cbxINRGoal->EditBox()->setFocus(Qt::TabFocusReason);
            setOtherGoal(w, minimum, maximum);
            QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Invalid INR Goal"));
            // The box stays open on what was typed, and the refused range is not the goal.
            QVERIFY(!page.gbxOtherGoal->isHidden());
            QCOMPARE(page.edtGoalMin->text(), minimum);
            QCOMPARE(page.edtGoalMax->text(), maximum);
            QTRY_VERIFY(page.edtGoalMin->hasFocus());
            QCOMPARE(page.cbxINRGoal->Text(), QStringLiteral("Other"));
            // The steps below are about leaving the goal box after typing in it, which does not
            // apply to a range refused by its own box.
            return;
        }
        QLineEdit *goal = page.cbxINRGoal->EditBox();
        goal->setFocus(Qt::TabFocusReason);
        goal->selectAll();
        QTest::keyClicks(goal, typed);
        // Checked before the focus moves: the time in range follows the typing, while the message
        // waits until the user leaves the box.
        QCOMPARE(ttr->text(), QStringLiteral("no valid INR goal"));
        QVERIFY(!w.DemographicsPage->serGoalBand->isVisible());
        // Leaving the box is what brings the refusal, and the focus then returns to the text as it
        // was typed.
        page.edtSDate->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Invalid INR Goal"));
        QTRY_VERIFY(goal->hasFocus());
        QCOMPARE(page.cbxINRGoal->Text(), typed);
        // Put right, the figure is counted for the goal it names.
        goal->selectAll();
        QTest::keyClicks(goal, "2.5-3.5");
        // The figure is back as soon as the text is a valid range, again before the box is left.
        QVERIFY2(ttr->text().endsWith("% (goal 2.5-3.5)"), qPrintable(ttr->text()));
        page.edtSDate->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page.edtSDate->hasFocus());
        // Still the one box from the refusal: the corrected goal is accepted without a message and
        // the focus may stay in the start date.
        QCOMPARE(boxes.boxes().size(), 1);
    }

    // Moving through the open goal list changes the goal as it goes; Esc puts back the goal the
    // list was opened on, Enter keeps the one reached.
    void goalListClosed_data() {
        // The key is stored as an int and turned back into Qt::Key when it is pressed.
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
        TPreferencesPage &page = *w.PreferencesPage;
        QCOMPARE(page.Goal(), QStringLiteral("2.0-3.0"));
        QLineEdit *box = page.cbxINRGoal->EditBox();
        // Puts the list on a known entry, so that one Down reaches "2.5-3.5".
        page.cbxINRGoal->setItemIndex(page.cbxINRGoal->Items().IndexOf("2.0-3.0"));
        QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(page.cbxINRGoal->DroppedDown());
        // The goal has already changed while the list is open. That is why Esc has to restore
        // "2.0-3.0", and not merely close the list.
        QCOMPARE(page.Goal(), QStringLiteral("2.5-3.5"));
        QTest::keyClick(box, Qt::Key(closingKey));
        QVERIFY(!page.cbxINRGoal->DroppedDown());
        QCOMPARE(page.Goal(), goal);
        // The chart and the banner must agree with the goal that stands after closing; with Esc
        // this shows that they were put back as well.
        QCOMPARE(w.DemographicsPage->chrtINREnter->chart()->title(), "INR  (Goal: " + goal + ")");
        QCOMPARE(w.Banner->lblBannerGoal->text(), "INR Goal: " + goal);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void anIncompleteGoalRangeIsRefused() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        boxes.answer(MessageButton::Ok, QStringLiteral("Please complete all fields"));
        // The empty maximum leaves its field blank. The range box stays open, and the goal reads
        // "Other" until a full range is given.
        setOtherGoal(w, "2.5", "");
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Incomplete Record"));
        QVERIFY(!w.PreferencesPage->gbxOtherGoal->isHidden());
        QCOMPARE(w.PreferencesPage->Goal(), QStringLiteral("Other"));
    }

    void drawDayRestriction() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        TPreferencesPage &page = *w.PreferencesPage;
        // The patient starts without a restriction, so whatever shows up later comes from the
        // steps below.
        QVERIFY(page.pnlNoDraw->isHidden());
        QVERIFY(w.ExitPage->pnlNoDrawDays->isHidden());
        page.ckbRestrict->setChecked(true);
        QVERIFY(!page.pnlNoDraw->isHidden());
        QCOMPARE(page.btnNoDrawOK->text(), QStringLiteral("&OK"));
        page.ckbW->setChecked(true);
        page.ckbF->setChecked(true);
        // The message appears inside the click on "&OK", so its answer is queued first.
        boxes.answer(MessageButton::Ok, QStringLiteral("Changes will be made upon completion of the visit."));
        page.btnNoDrawOK->click();
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Changes Applied on Completion"));
        QVERIFY(!w.ExitPage->pnlNoDrawDays->isHidden());
        QCOMPARE(w.ExitPage->pnlNoDrawDays->title(), QStringLiteral("Do NOT draw on:"));
        QCOMPARE(w.ExitPage->lblNoDrawDays->text(), QStringLiteral("Wed Fri"));
        QCOMPARE(page.btnNoDrawOK->text(), QStringLiteral("&Revise"));
        // The days are kept as digits, 3 for Wednesday and 5 for Friday, while the Exit page shows
        // the same choice as "Wed Fri".
        QCOMPARE(w.NoDrawDays, QStringLiteral("35"));
        w.show();
        w.ShowPage(w.ExitPage);
        QVERIFY(!saveScreenshot(&w, "profile_exit_no_draw_days").isEmpty());

        // This button takes back the restriction even after it was applied: the ticks, both
        // panels, the caption and the stored days all return to the starting state.
        page.btnNoDrawX->click();
        QVERIFY(!page.ckbRestrict->isChecked());
        QVERIFY(!page.ckbW->isChecked() && !page.ckbF->isChecked());
        QVERIFY(page.pnlNoDraw->isHidden());
        QVERIFY(w.ExitPage->pnlNoDrawDays->isHidden());
        QCOMPARE(page.btnNoDrawOK->text(), QStringLiteral("&OK"));
        QVERIFY(w.NoDrawDays.isEmpty());
    }

    // Leaving a field a new patient must have filled tells so and keeps the user in it.
    void requiredFieldsKeepTheFocus_data() {
        // The fields are named by text because the data is made before any window exists. The test
        // turns the name into the actual edit field once the window is there.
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
        // For this patient the start-up itself asks one question, answered here. It takes the
        // first place in the list of boxes, so the message about the field is the second, at index
        // 1.
        boxes.answer(MessageButton::Yes);
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1003"));
        QCOMPARE(w.Session.IsNewPatient, 1);
        showActive(w);
        w.ShowPage(w.PreferencesPage);
        TPreferencesPage &page = *w.PreferencesPage;
        const QHash<QString, QLineEdit *> fields{{"goal", page.cbxINRGoal->EditBox()},
                                                 {"indication", page.cbxIndic->EditBox()},
                                                 {"start", page.edtSDate},
                                                 {"orientation", page.edtOrientDate},
                                                 {"duration", page.edtDuration}};
        QLineEdit *edit = fields.value(field);
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        // The loaded profile may have filled the field, and an empty one is what the check objects
        // to.
        edit->clear();
        boxes.answer(MessageButton::Ok);
        // The risk memo is not among the fields tested, so moving there cannot raise a message of
        // its own from the data.
        page.memRisk->setFocus(Qt::TabFocusReason);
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
        // Put in before the window starts, and dated today so that it counts as this morning's
        // visit on whatever day the test runs. exec() returns the error text, so an empty string
        // means success.
        QCOMPARE(server.exec(QStringLiteral("INSERT INTO appointments (patient_ien, clinic_ien, at) "
                                            "VALUES (1001, 2, '%1T10:30:00')")
                                 .arg(QDate::currentDate().toString(Qt::ISODate))),
                 QString());
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        TPreferencesPage &page = *w.PreferencesPage;
        QVERIFY(page.lblAutoSecondary->isHidden());
        // Down moves from the patient's present clinic to the next in the list, which the
        // following check confirms is the north one.
        QTest::keyClick(page.cbxSite->EditBox(), Qt::Key_Down);
        QCOMPARE(page.cbxSite->Text(), QStringLiteral("ANTICOAGULATION NORTH"));
        QCOMPARE(w.Session.ClinicKey.section(u';', 1), QStringLiteral("500A"));
        QVERIFY(w.Session.ClinicChanged);
        QCOMPARE(w.Params.ClinicName, QStringLiteral("ANTICOAGULATION NORTH"));
        QVERIFY(w.Banner->lblBannerClinic->text().contains("ANTICOAGULATION NORTH"));
        QVERIFY(!page.lblAutoSecondary->isHidden());
        const QDate today = QDate::currentDate();
        // The date part is the year less 1700 followed by month and day, so 2030 would begin with
        // 330. The time follows the point without its trailing zero: 10:30 is written ".103" and
        // not ".1030".
        QCOMPARE(w.Session.EncounterDateTime,
                 QString::number(today.year() - 1700) + today.toString("MMdd") + QStringLiteral(".103"));
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Choosing an indication puts its code in the code box.
    void choosingAnIndication() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        TPreferencesPage &page = *w.PreferencesPage;
        QCOMPARE(page.edtICD9->text(), QStringLiteral("I26.99"));
        // A valid index is needed here, because the entry expected after Down is worked out from
        // it.
        const int index = page.cbxIndic->ItemIndex();
        QVERIFY(index >= 0);
        QTest::keyClick(page.cbxIndic->EditBox(), Qt::Key_Down);
        QCOMPARE(page.cbxIndic->ItemIndex(), index + 1);
        const QString item = page.cbxIndic->Items()[index + 1];
        // A list entry has its parts separated by "^", and the code is the second part; section()
        // counts from zero.
        QCOMPARE(page.edtICD9->text(), item.section(u'^', 1, 1));
        // Guards against an entry without a code, for which the comparison above would hold
        // between two empty texts.
        QVERIFY(!page.edtICD9->text().isEmpty());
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
        TPreferencesPage &page = *w.PreferencesPage;
        const int count = page.cbxIndic->Items().Count();
        // "Other" is the last entry, so the list is placed on the one before it and a single Down
        // then reaches "Other".
        page.cbxIndic->setItemIndex(count - 2);
        answerModal<TfrmGVXLex>([cancel](TfrmGVXLex *dialog) {
            QTest::keyClicks(dialog->txtSearch, "unspecified atrial fibrillation");
            // Return runs the search, so that there is a result for the OK button to take.
            QTest::keyClick(dialog->txtSearch, Qt::Key_Return);
            (cancel ? dialog->cmdCancel : dialog->cmdOK)->click();
        });
        QTest::keyClick(page.cbxIndic->EditBox(), Qt::Key_Down);
        if (cancel) {
            QCOMPARE(page.cbxIndic->Text(), QStringLiteral("Other"));
            QVERIFY(page.edtICD9->text().isEmpty());
            // A cancelled lookup adds nothing to the list.
            QCOMPARE(page.cbxIndic->Items().Count(), count);
            return;
        }
        QCOMPARE(page.cbxIndic->Text(), QStringLiteral("Unspecified atrial fibrillation"));
        QCOMPARE(page.edtICD9->text(), QStringLiteral("I48.91"));
        // The diagnosis goes in ahead of "Other", which moves down one place: the list grows by
        // one and its last entry, at the old count, is still "Other".
        QCOMPARE(page.cbxIndic->Items().Count(), count + 1);
        QCOMPARE(page.cbxIndic->Items()[count], QStringLiteral("Other"));
    }

    // A diagnosis looked up for "Other" is the indication the next start shows.
    void lookedUpIndicationSurvivesSaveExit() {
        MessageBoxResponder boxes;
        {
            // The inner block destroys this window before the next one starts, so what the second
            // shows can come only from what was filed.
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1005"));
            TPreferencesPage &page = *w.PreferencesPage;
            page.cbxIndic->setItemIndex(page.cbxIndic->Items().Count() - 2);
            answerModal<TfrmGVXLex>([](TfrmGVXLex *dialog) {
                QTest::keyClicks(dialog->txtSearch, "unspecified atrial fibrillation");
                QTest::keyClick(dialog->txtSearch, Qt::Key_Return);
                dialog->cmdOK->click();
            });
            QTest::keyClick(page.cbxIndic->EditBox(), Qt::Key_Down);
            // Makes sure the code was taken over before saving; otherwise a failure after the
            // restart could not be told from a failed lookup.
            QCOMPARE(page.edtICD9->text(), QStringLiteral("I48.91"));
            boxes.answer(MessageButton::Yes, saveQuestion);
            page.btnSExit->click();
        }
        TfrmAnticoagulate again;
        QVERIFY(start(again, "1005"));
        // Both the text and the code have to return, although this diagnosis was not in the list
        // the first window loaded.
        QCOMPARE(again.PreferencesPage->cbxIndic->Text(), QStringLiteral("Unspecified atrial fibrillation"));
        QCOMPARE(again.PreferencesPage->edtICD9->text(), QStringLiteral("I48.91"));
    }

    // "&Apply" shows the chosen indication on the banner, and the Exit page the code the encounter
    // data will file, at once.
    void theChosenIndicationShowsAtOnce() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        TPreferencesPage &page = *w.PreferencesPage;
        // The old text and code are kept so that the test can show they really change, not just
        // that the labels agree with the box.
        const QString bannerBefore = w.Banner->lblBannerIndic->text();
        const QString codeBefore = page.edtICD9->text();
        QCOMPARE(w.ExitPage->lblGVXDiag->text(), "Primary ICD-10: " + codeBefore);
        page.cbxIndic->EditBox()->setFocus();
        QTest::keyClick(page.cbxIndic->EditBox(), Qt::Key_Down);
        QVERIFY(page.edtICD9->text() != codeBefore);
        // The Exit page follows the choice before the page has been applied; the banner is checked
        // after the click that applies it.
        QCOMPARE(w.ExitPage->lblGVXDiag->text(), "Primary ICD-10: " + page.edtICD9->text());
        page.btnCUpdate->click();
        QVERIFY(w.Banner->lblBannerIndic->text() != bannerBefore);
        QCOMPARE(w.Banner->lblBannerIndic->text(), "Indication: " + page.cbxIndic->Text());
        w.show();
        w.ShowPage(w.ExitPage);
        QVERIFY(!saveScreenshot(&w, "exit_page_primary_code").isEmpty());
    }

    void theGoalBoxTakesOnlyGoalKeys() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        QLineEdit *goal = w.PreferencesPage->cbxINRGoal->EditBox();
        goal->clear();
        // The letters, the semicolon and the space are dropped one by one as they are typed;
        // digits, points and the hyphen remain, which gives "2.5-3.0".
        QTest::keyClicks(goal, "a2.x5-3;.0 ");
        QCOMPARE(goal->text(), QStringLiteral("2.5-3.0"));
    }

    // Without a clinic no other page opens.
    void noPageWithoutAClinic() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1001"));
        w.ShowPage(w.PreferencesPage);
        // The clinic is taken away after the Preferences page is shown, since showing another page
        // is the step that has to be refused.
        w.PreferencesPage->cbxSite->setText(QString());
        boxes.answer(MessageButton::Ok, QStringLiteral("Must have a Clinic selected to proceed."));
        w.ShowPage(w.FlowsheetPage);
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Clinic Required"));
        // The refused change leaves the user on the page where a clinic can be chosen.
        QCOMPARE(w.pcMain->currentWidget(), w.PreferencesPage);
    }

    // Bridging comments written when the patient is made eligible are filed, and shown again
    // from "View/Edit Bridging Comments" at the next start.
    void bridgingComments() {
        MessageBoxResponder boxes;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1005"));
            QVERIFY(!w.PreferencesPage->ckbLMWH->isChecked());
            QVERIFY(w.PreferencesPage->ckbViewBridge->isHidden());
            // Set inside the dialog's handler. Without it, a box that never opened would go
            // unnoticed until the comments were missing after the restart.
            bool opened = false;
            // Set up before the tick, because ticking the eligibility box is what opens the
            // dialog. The handler uses opened by reference, and the click on OK ends the dialog
            // before the test goes on.
            answerModal<TBridgeCommentDlg>([&](TBridgeCommentDlg *dialog) {
                opened = dialog->windowTitle() == "Bridging Comments";
                QTest::keyClicks(dialog->memBridge, "Enoxaparin 1 mg/kg");
                QTest::keyClick(dialog->memBridge, Qt::Key_Return);
                QTest::keyClicks(dialog->memBridge, "from day -3");
                // Tab leaves the memo for the buttons and types nothing into the comments.
                QTest::keyClick(dialog->memBridge, Qt::Key_Tab);
                dialog->btnOK->click();
            });
            w.PreferencesPage->ckbLMWH->setChecked(true);
            QVERIFY(opened);
            boxes.answer(MessageButton::Yes, saveQuestion);
            w.PreferencesPage->btnSExit->click();
        }
        TfrmAnticoagulate again;
        QVERIFY(start(again, "1005"));
        QVERIFY(again.PreferencesPage->ckbLMWH->isChecked());
        QVERIFY(!again.PreferencesPage->ckbViewBridge->isHidden());
        QString shown;
        answerModal<TBridgeCommentDlg>([&](TBridgeCommentDlg *dialog) {
            // The text is copied before it is overwritten, as it is compared only after the dialog
            // has closed.
            shown = dialog->memBridge->toPlainText();
            dialog->memBridge->setPlainText("changed, then cancelled");
            dialog->btnCancel->click();
        });
        // Here the tick acts as a button: it opens the comments and has cleared itself by the time
        // the dialog is closed.
        again.PreferencesPage->ckbViewBridge->setChecked(true);
        QCOMPARE(shown, QStringLiteral("Enoxaparin 1 mg/kg\nfrom day -3"));
        QVERIFY(!again.PreferencesPage->ckbViewBridge->isChecked());
        // Cancel has to undo the edit in both places, the window's list of lines and the dialog's
        // own memo, or the next opening would show the discarded text.
        QCOMPARE(again.BridgeComments, QStringList({"Enoxaparin 1 mg/kg", "from day -3"}));
        QCOMPARE(again.BridgeCommentDlg->memBridge->toPlainText(),
                 QStringLiteral("Enoxaparin 1 mg/kg\nfrom day -3"));
    }

    // As a user would: change the goal, the morning medication, the people and the draw days,
    // save and exit, and find every change at the next start.
    void savedProfileComesBackAtTheNextStart() {
        MessageBoxResponder boxes;
        {
            TfrmAnticoagulate w;
            QVERIFY(start(w, "1001"));
            TPreferencesPage &page = *w.PreferencesPage;
            setOtherGoal(w, "2.5", "3.0");
            page.ckbAMMeds->setChecked(true);
            // Added below the two names already listed, so the restart can show that old and new
            // lines are kept in order.
            page.memPeople->appendPlainText(QStringLiteral("Rosa Ortiz (neighbour)"));
            page.ckbRestrict->setChecked(true);
            page.ckbW->setChecked(true);
            // The answers in this block are queued in the order the boxes appear: this one for the
            // draw days, then the save question, then the reminder.
            boxes.answer(MessageButton::Ok,
                         QStringLiteral("Changes will be made upon completion of the visit."));
            page.btnNoDrawOK->click();
            w.show();
            w.ShowPage(w.PreferencesPage);
            QVERIFY(!saveScreenshot(&w, "profile_preferences_page").isEmpty());
            boxes.answer(MessageButton::Yes, saveQuestion);
            // Her reminder is due today; it goes, as the user is told.
            boxes.answer(MessageButton::No, dueReminderQuestion);
            page.btnSExit->click();
            // The reminder question is the last box, so the save question is the one before it,
            // two from the end of the list.
            QCOMPARE(boxes.boxes().value(boxes.boxes().size() - 2).caption,
                     QStringLiteral("Update Preferences & Exit"));
            QVERIFY(!w.isVisible());
            // The chart has to be given up on exit, or the second window could not start as the
            // user of the same patient.
            QVERIFY(!w.LockHeld());
        }
        // Shows that the reminder question really was asked, as an answer left over would mean it
        // was skipped.
        QVERIFY(boxes.allAnswersUsed());

        TfrmAnticoagulate again;
        QVERIFY(start(again, "1001"));
        TPreferencesPage &page = *again.PreferencesPage;
        QCOMPARE(page.Goal(), QStringLiteral("2.5-3.0"));
        QCOMPARE(again.DemographicsPage->chrtINREnter->chart()->title(),
                 QStringLiteral("INR  (Goal: 2.5-3.0)"));
        QVERIFY(page.ckbAMMeds->isChecked());
        QVERIFY(!again.Banner->lblAMMeds->isHidden());
        QCOMPARE(page.memPeople->toPlainText(),
                 QStringLiteral(
                     "Thomas Brennan (husband)\nClaire Brennan-Ortiz (daughter)\nRosa Ortiz (neighbour)"));
        // The new name takes over the "&" from the one that was last before; the start of the line
        // is left out of this check.
        QVERIFY(again.Banner->lblPeople->text().endsWith(
            QStringLiteral("Claire Brennan-Ortiz (daughter),  & Rosa Ortiz (neighbour).")));
        QVERIFY(page.ckbRestrict->isChecked());
        QVERIFY(page.ckbW->isChecked());
        // One day was ticked, so the other four have to come back clear and not just the chosen
        // one set.
        QVERIFY(!page.ckbM->isChecked() && !page.ckbT->isChecked() && !page.ckbTh->isChecked() &&
                !page.ckbF->isChecked());
        QCOMPARE(page.btnNoDrawOK->text(), QStringLiteral("&Revise"));
        QCOMPARE(again.ExitPage->lblNoDrawDays->text(), QStringLiteral("Wed"));
        // What was not touched is as it was.
        QCOMPARE(page.cbxIndic->Text(), QStringLiteral("Atrial fibrillation"));
        QCOMPARE(page.edtStopDate->text(), QStringLiteral("Indefinite"));
        QCOMPARE(page.memSpecInstr->toPlainText(),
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
        w.PreferencesPage->ckbDC->setChecked(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        boxes.answer(MessageButton::Yes, saveQuestion);
        // Second in the queue, because the missing team list is noticed after the user has agreed
        // to save.
        boxes.answer(MessageButton::Ok, QStringLiteral("No team list is set up for clinic ANTICOAGULATION "
                                                       "NORTH.\r\nPlease notify your CAC."));
        w.PreferencesPage->btnSExit->click();
        QCOMPARE(boxes.boxes().value(1).caption, QStringLiteral("Clinic Parameter Undefined"));
        QVERIFY(!w.isVisible());

        // A separate session with its own sign-on asks the server directly, so the check sees what
        // was filed and not what the closed window still holds.
        ServerSession other;
        QVERIFY2(other.open(server.port(), "DEMODIV1", "DIVISION#1"), qPrintable(other.error()));
        // The fourth line of the reply is the profile, with its fields separated by "^" and
        // counted from zero below.
        const QString line = other.call("QXAM1 ACDATA", {"1005"}).value(3);
        QCOMPARE(line.section(u'^', 9, 9), QStringLiteral("2")); // inactive
        QCOMPARE(line.section(u'^', 3, 3), QString());           // no next draw
    }

    // Another workstation took the chart meanwhile: the server refuses, the user is told why and
    // stays in the window with everything as entered.
    void levelsStandAsLoadedUntilApplied_data() {
        // Both levels and both agreement states occur, so a fixed value filed in place of the
        // loaded one would fail at least one row.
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
        // The profile is changed directly in the database before the window starts, so it is
        // loaded as if it had been stored that way.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(server.databasePath().toUtf8().constData(), &db), SQLITE_OK);
        // The message permission, the morning medication and the people are set so that they give
        // the start-up no notice to apply. Just the complexity and the agreement vary with the
        // row.
        const QByteArray update =
            QStringLiteral("UPDATE profiles SET message_permission = '1', am_meds = '0', complexity = %1, "
                           "signed_agreement = '%2' WHERE patient_ien = 1005; "
                           "DELETE FROM profile_lines WHERE patient_ien = 1005 AND kind = 'people';")
                .arg(complexity)
                .arg(signedAgreement)
                .toUtf8();
        // The result is kept and checked after the database is closed, because a failed check
        // returns at once and would leave it open.
        const int rc = sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        QCOMPARE(w.PreferencesPage->rbComplex->isChecked(), complexity == 1);
        // Builds the line that would be filed without sending it. Counted from zero, field 7 is
        // the agreement and field 9 the complexity; no "&Apply" has been clicked before this.
        const QStringList line = ProfileFilingLine(w.ProfileToFile()).split(u'^');
        QCOMPARE(line.value(7), signedAgreement);
        QCOMPARE(line.value(9), QString::number(complexity));
        w.close();
    }

    void aRefusedFilingKeepsTheWindowAndTheValues() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, "1005"));
        // Two changes are made before the chart is lost, one typed and one ticked, so that both
        // kinds can be checked after the refusal.
        setOtherGoal(w, "2.5", "3.0");
        w.PreferencesPage->ckbAMMeds->setChecked(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        ServerSession other;
        QVERIFY2(other.open(server.port(), "DEMODIV1", "DIVISION#1"), qPrintable(other.error()));
        // The second session releases the lock the window took at its start and then takes it
        // itself. The window is not told, so it learns of this when it tries to save.
        QCOMPARE(other.value("QXAM1 UNLOCK", {"1005"}), QStringLiteral("1"));
        QCOMPARE(other.value("QXAM1 LOCK", {"1005^103"}).section(u'^', 0, 0), QStringLiteral("1"));

        boxes.answer(MessageButton::Yes, saveQuestion);
        // Queued without a text, as the wording is checked below just for the part that names the
        // cause.
        boxes.answer(MessageButton::Ok);
        w.PreferencesPage->btnSExit->click();
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes()[1].caption, QStringLiteral("Profile Not Saved"));
        QVERIFY2(boxes.boxes()[1].text.contains("another workstation"), qPrintable(boxes.boxes()[1].text));
        // A save that succeeds closes the window, so its being visible here shows that the exit
        // was called off.
        QVERIFY(w.isVisible());
        QCOMPARE(w.PreferencesPage->Goal(), QStringLiteral("2.5-3.0"));
        QVERIFY(w.PreferencesPage->ckbAMMeds->isChecked());
        // Nothing reached the file.
        QCOMPARE(other.call("QXAM1 ACDATA", {"1005"}).value(3).section(u'^', 1, 1),
                 QStringLiteral("2.0-3.0"));
        w.close();
    }
};

// Supplies main() with a QApplication, which the windows need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestMainWindowProfile)
#include "tst_mainwin_profile.moc"
