// Entering a visit against a live anticoag-server: the dosing box (the schedule seeded from the
// last entry, tablets and milligrams worked out from one another as the user types, the dose
// warnings and when they are given, cancelling a change) and the next draw on the Exit page.
#include "Clock.h"
#include "ComplicationsPage.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "NewEntryPage.h"
#include "OutsideLabPage.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "ProfileFiling.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "ScreenReader.h"
#include "Screenshot.h"
#include "Trpcb.h"
#include "VisitProfile.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <optional>

namespace {

// Captions the two dose warnings are recorded under. The tests compare whole lists of captions
// rather than look for one, so a warning given twice, out of order or beside an unexpected box
// fails as surely as one that never came.
const QString partialTabletCaption = QStringLiteral("Unreliable Partial Tablet");
const QString excessiveDoseCaption = QStringLiteral("Excessive Dosage Entered");

// Reduces the recorded boxes to their captions, in the order shown. The record runs through the
// whole test and is not emptied between steps, so later checks expect the earlier captions as
// well, or compare the count with one taken before the step.
QStringList captions(const MessageBoxResponder &boxes) {
    QStringList shown;
    for (const MessageBoxResponder::Box &box : boxes.boxes())
        shown << box.caption;
    return shown;
}

// Endings of the day boxes' names, in the order of the rows on the page. The index is not Qt's day
// number: here 0 is Sunday, 1 Monday and 3 Wednesday, while QDate::dayOfWeek() gives Monday 1 and
// Sunday 7. The draw-date tests use Qt's numbers, so the two must not be mixed.
const char *const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// A day box of the dosing box: "edtCT" (tablets) or "edtCM" (milligrams), Sunday first.
QLineEdit *dayBox(const QWidget &window, const QString &kind, int day) {
    // The name is put together from the kind and the day: "edtCM" and 3 give "edtCMWed". The day
    // indexes the array unchecked, so it has to be 0 to 6.
    return control<QLineEdit>(window, kind + QLatin1String(weekdays[day]));
}

// The seven texts of one row, Sunday to Saturday, exactly as displayed. Comparing them is stricter
// than comparing numbers: "1.20" and "1.2" are different results here, which the 2.5 mg row of
// conversions relies on.
QStringList texts(const QWidget &window, const QString &kind) {
    QStringList shown;
    for (int day = 0; day < 7; ++day)
        shown << dayBox(window, kind, day)->text();
    return shown;
}

} // namespace

// Drives the real main window against a server of its own. init() puts the store back and starts a
// fresh record of message boxes, a test calls open() once or more, and cleanup() takes the window
// down before the boxes. Answers are queued before the action that raises the box, because the
// action does not return until the box is answered. Member order matters too: destruction runs
// backwards, so the window would go first, then the boxes, then the server.
class TestMainWindowVisitEntry : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // The test's message boxes, answered from its script and recorded, from before the window
    // starts (a new patient is asked about at start-up) until after it has closed.
    std::optional<MessageBoxResponder> boxes;
    // The test's main window, once open() has started it.
    std::optional<TfrmAnticoagulate> w;

    // The main window on a patient, showing "New Flow Sheet Entry". Raymond Holloway (1005) has
    // 2 mg tablets and no reminder at opening.
    bool open(const QString &patient = QStringLiteral("1005")) {
        // emplace() destroys a window still held from an earlier open() and builds a new one. That
        // lets a test save, open the patient again and look at what was filed; pointers to
        // controls of the former window are dead from here on.
        w.emplace();
        // A start that fails returns false before anything is shown. Callers wrap open() in
        // QVERIFY so that they stop there instead of going on to controls of a window that never
        // started.
        if (!server.startWindow(*w, patient, QStringLiteral("DEMOPROV1;PROVIDER#1")))
            return false;
        // Shown, turned to the entry page, then activated and waited for. The wait matters to the
        // tests that compare QApplication::focusWidget(), which is null while no window of the
        // application is active.
        w->show();
        showPage(*w, QStringLiteral("tsNewFSEntry"));
        w->activateWindow();
        return QTest::qWaitForWindowActive(&*w);
    }
    // Runs a statement on the store; an empty answer means it worked. QCOMPARE returns from this
    // helper only, so after a failed statement the test is marked failed but its body runs on. The
    // tests call it before open(), so that the window starts up on the changed data.
    void sql(const QString &statement) { QCOMPARE(server.exec(statement), QString()); }
    // A column of the patient's stored profile; "-" for none.
    QString storedProfile(const QString &column, const QString &patient = QStringLiteral("1005")) {
        // The first row's value, or an empty string when the patient has no profile row. The
        // patient number goes into the statement as it is, so it must be plain digits.
        return server.rows("SELECT " + column + " FROM profiles WHERE patient_ien = " + patient).value(0);
    }
    // The time of the stored next draw.
    QTime storedTime() {
        // Text that is no ISO time, such as the "-" of an empty column, gives an invalid QTime. An
        // invalid time differs from QTime(0, 0), so the tests can tell midnight filed from no time
        // filed.
        return QTime::fromString(storedProfile(QStringLiteral("next_draw_time")), Qt::ISODate);
    }
    // "&Save/Exit" answered yes: the profile filed as the window holds it, and the window closed.
    void saveAndExit() {
        // The answer is queued first because click() runs the whole save, question included,
        // before it returns. The window is then closed but still exists; the next open() or
        // cleanup() destroys it.
        boxes->answer(MessageButton::Yes,
                      "This will update heading information in the file and exit the program. No flow sheet "
                      "entry will be made. OK?");
        control<QPushButton>(*w, QStringLiteral("btnSExit"))->click();
        QVERIFY(!w->isVisible());
    }
    // The first line of the answer to the newest call of that name in the call log.
    static QString loggedAnswer(const QString &rpc) {
        // Searched backwards so that the newest call of the name wins when the same one was made
        // several times. The first line of a logged call is compared with the name and the others
        // are passed over.
        for (int i = LoggedCallCount() - 1; i >= 0; --i) {
            QStringList lines;
            LoadLoggedCall(i, lines);
            if (lines.value(0) != rpc)
                continue;
            // The answer starts below a heading of the word "Results" and a run of dashes of any
            // length. Without the heading the result is empty, and value() also gives an empty
            // string when nothing follows it.
            const qsizetype results = lines.indexOf(QRegularExpression(QStringLiteral("^Results -+$")));
            return results < 0 ? QString() : lines.value(results + 1);
        }
        return {};
    }
    // The newest filed entry of the patient's flowsheet as the store holds it: "weekly|daily doses".
    QString storedLastEntry(const QString &patient = QStringLiteral("1005")) {
        // The daily doses are themselves seven values joined by "|", so the joined string splits
        // into eight parts: part 0 is the weekly dose and parts 1 to 7 are Sunday to Saturday.
        // Entries still in progress are left out, and of two entries with the same INR date the
        // higher entry number counts as newer.
        return server
            .rows("SELECT weekly_dose || '|' || daily_doses FROM flowsheet_entries WHERE in_progress = 0 AND "
                  "patient_ien = " +
                  patient + " ORDER BY inr_date DESC, entry_number DESC LIMIT 1")
            .value(0);
    }
    // The default tablet strength of the clinic the Preferences page shows.
    double clinicDefaultStrength() {
        return server
            .rows("SELECT p.value FROM clinic_parameters p JOIN clinics c ON c.ien = p.clinic_ien WHERE "
                  "p.name = 'default_pill_strength' AND c.name = '" +
                  control<TQXComboBox>(*w, QStringLiteral("cbxSite"))->Text() + "'")
            .value(0)
            .toDouble();
    }
    // What the colour of the last INR panel says about the goal. Plain is no particular colour: it
    // stands for whatever is neither of the two that carry a verdict.
    enum class TBannerColour { Plain, InGoal, OutOfGoal };
    TBannerColour lastInrColour() const {
        // Read from the panel's palette rather than from the painted pixels, so the result does
        // not depend on the style or on the panel being on screen.
        const QColor colour =
            control<QWidget>(*w, QStringLiteral("pnlLastINR"))->palette().color(QPalette::Window);
        if (colour == QColor(Qt::red))
            return TBannerColour::OutOfGoal;
        return colour == QColor(0xC0, 0xDC, 0xC0) ? TBannerColour::InGoal : TBannerColour::Plain;
    }
    // How the visit takes its INR, as the screen shows it: a past entry's INR is called old in the
    // banner and its entry cannot be saved for later; a current one is neither.
    QString inrTakenAs() const {
        // Two separate signs have to agree, and "half of each" names the case where they do not:
        // "Old INR:" in the banner with the save-for-later button still enabled, or the reverse.
        // Returning words rather than a bool makes a failed QCOMPARE print which state was found.
        const bool old =
            control<QLabel>(*w, QStringLiteral("lblLastINR"))->text() == QLatin1String("Old INR:");
        const bool saveable = control<QPushButton>(*w, QStringLiteral("btnTempSave"))->isEnabled();
        return old && !saveable   ? QStringLiteral("past entry")
               : !old && saveable ? QStringLiteral("current")
                                  : QStringLiteral("half of each");
    }
    // An outside INR of that date from that lab, and "&OK" of the outside-lab page.
    void offerOutsideInr(const QString &inr, QDate date,
                         const QString &location = QStringLiteral("Lakeside Lab")) {
        // Fills the boxes by setText() and setDate(), which send no key events; the filtering of
        // keys is covered in outsideLabKeys. The button is clicked in code, so the page need not
        // be in front. A caller expecting a message box must queue its answer first, as the click
        // carries the checks out.
        control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->setText(inr);
        control<QDateEdit>(*w, QStringLiteral("dtpOLD"))->setDate(date);
        control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->setText(location);
        control<QPushButton>(*w, QStringLiteral("btnOLDOK"))->click();
    }
    // Leaves the strength box for the dosing button, as Tab does.
    void chooseStrength(const QString &strength) {
        // The focus goes into the strength box first so that moving on to the button really leaves
        // it; the box's handling on leaving runs then. Setting the index alone would not go
        // through that step. The strength is looked up among the items, so it must be written as
        // listed, for instance "2.5".
        control<TQXComboBox>(*w, QStringLiteral("cboPS"))->EditBox()->setFocus(Qt::TabFocusReason);
        control<TQXComboBox>(*w, QStringLiteral("cboPS"))
            ->setItemIndex(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Items().IndexOf(strength));
        control<QPushButton>(*w, QStringLiteral("btnDD"))->setFocus(Qt::TabFocusReason);
    }
    // Replaces the box's text key by key, as a user would. The page reacts to the states in
    // between as well: "31" passes through "3", and "1.3" through "1" and "1.". Setting the focus
    // also leaves the box typed in before, which ends its once-only warning; typing into the same
    // box again does not leave it.
    static void type(QLineEdit *box, const QString &text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

private slots:
    // QtTest calls initTestCase once, and init and cleanup around every test function, or around
    // every row of one with data. A slot ending in _data supplies the rows of its namesake. The
    // tests run in the order declared, but none may count on another, since the store is put back
    // in between.
    void initTestCase();
    void init();
    void cleanup();

    void theLastEntrySeedsTheBoxLocked();
    void conversions_data();
    void conversions();
    void partialTabletWarnedOnceUntilTheBoxIsLeft();
    void excessiveDose_data();
    void excessiveDose();
    void acceptingDaysAboveTheMaximumIsConfirmed();
    void noWarningWhileTheStartUpSeeds();
    void cancelPutsTheLastEntryBack();
    void keysOfADayBox();
    void aDosingChangeIsSettledBeforeLeaving();
    void dayBoxTabOrder_data();
    void dayBoxTabOrder();
    void newPatientStrengthRequired();
    void newPatientStrengthFollowsTheClinic();

    void weekendDrawDates_data();
    void weekendDrawDates();
    void noDrawDayReportedWhenThePickerIsLeft();
    void theWeekendQuestionIsAskedOncePerDate();
    void theClickThatLeavesThePickerStillClicks();
    void aDrawMoreThanAYearAwayIsConfirmed_data();
    void aDrawMoreThanAYearAwayIsConfirmed();
    void noDrawDaysAsTickedOnThePreferencesPage();
    void fixedIntervals_data();
    void fixedIntervals();
    void appointmentTimes();
    void aRefusedTimeWithoutABookedOne();
    void anAppointmentTimeTyped_data();
    void anAppointmentTimeTyped();
    void aDrawDateTypedOverTheShownOne();

    void complicationTextAndCode();
    void commentOnlyWithAComplication();
    void fileOnCompletionAndCancel();

    void outsideLabChecks_data();
    void outsideLabChecks();
    void anUnusualOutsideInrConfirmedIsTaken_data();
    void anUnusualOutsideInrConfirmedIsTaken();
    void outsideInrAsNewAsTheBannerReplacesIt_data();
    void outsideInrAsNewAsTheBannerReplacesIt();
    void olderOutsideInrAsAPastEntry();
    void olderOutsideInrTurnedDown();
    void cancellingAnOutsideInrPutsTheLastOneBack_data();
    void cancellingAnOutsideInrPutsTheLastOneBack();
    void olderOutsideInrFinishingATemporarySave();
    void outsideLabKeys();
    void aMessageBoxLeavesTheUserWhereTheyWere();
    void outsideHct_data();
    void outsideHct();

    void entrySummary();
    void clearInrAndUndo();
    void lastInrColourFollowsTheValue();
    void missedAppointmentClearsTheInr();
    void aMissedAppointmentIsFiledAsOne();
    void anOutsideInrAfterAMissedAppointment_data();
    void anOutsideInrAfterAMissedAppointment();
    void entryComments();
};

void TestMainWindowVisitEntry::initTestCase() {
    // A failure in initTestCase keeps all the tests from running, so an unbuilt server gives this
    // one clear message instead of a failure per test.
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    // The copy is taken before any test has touched the store. init() puts this state back, which
    // is why the tests can expect the demo's own values.
    QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
}

void TestMainWindowVisitEntry::init() {
    // Run before every test and every data row, so rows deleted or visits filed by one are gone
    // for the next. The boxes start afresh as well: a test counts from zero and inherits no unused
    // answers.
    QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
    boxes.emplace();
}

void TestMainWindowVisitEntry::cleanup() {
    // The window goes while the responder is still there, so a box raised by its closing does not
    // wait for a person. cleanup() also runs after a test that failed half way or never opened a
    // window; reset() on an empty optional does nothing.
    w.reset();
    boxes.reset();
    DemoChartServer::signOff();
}

// Checks the state the box has before any change: the last filed entry's doses, the patient's
// strength, and the fields locked until the dosing button is pressed.
void TestMainWindowVisitEntry::theLastEntrySeedsTheBoxLocked() {
    QVERIFY(open());
    // Eight parts are the weekly dose and the seven days. Checked first, since the comparisons
    // below take the parts by position.
    const QStringList last = storedLastEntry().split(u'|');
    QCOMPARE(last.size(), 8);
    QCOMPARE(texts(*w, QStringLiteral("edtCM")), last.mid(1));
    QCOMPARE(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text(), QStringLiteral("2"));
    // The demo's doses are whole and half tablets of 2 mg.
    for (int d = 0; d < 7; ++d)
        QCOMPARE(dayBox(*w, QStringLiteral("edtCT"), d)->text().toDouble() * 2,
                 dayBox(*w, QStringLiteral("edtCM"), d)->text().toDouble());
    // Compared as numbers, because the stored weekly dose and the total worked out on the page may
    // write the same amount differently, as "35" and "35.0" would.
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text().toDouble(), last.value(0).toDouble());
    QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxDosing"))->title(),
             QStringLiteral("Current Daily Dosing"));
    QVERIFY(control<QCheckBox>(*w, QStringLiteral("ckbTWD"))->isChecked());
    // A sample from both ends of the two rows plus both totals: the tablets of Sunday and the
    // milligrams of Saturday stand for the fields in between.
    for (QLineEdit *box : {dayBox(*w, QStringLiteral("edtCT"), 0), dayBox(*w, QStringLiteral("edtCM"), 6),
                           control<QLineEdit>(*w, QStringLiteral("edtTotT")),
                           control<QLineEdit>(*w, QStringLiteral("edtTotM"))})
        QVERIFY(!box->isEnabled());
    // isHidden() asks whether the button itself was hidden. isVisible() would also be false merely
    // because its page or window is not showing, and would prove nothing here.
    QVERIFY(control<QPushButton>(*w, QStringLiteral("btnCanDose"))->isHidden());
    QVERIFY(boxes->boxes().isEmpty());
}

// Each row types seven values into one of the two rows of boxes and gives what both rows and both
// totals must then show. intoTablets tells which row is typed into; lists run Sunday to Saturday,
// so index 1 is Monday.
void TestMainWindowVisitEntry::conversions_data() {
    QTest::addColumn<QString>("strength");
    QTest::addColumn<bool>("intoTablets");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("tablets");
    QTest::addColumn<QStringList>("milligrams");
    QTest::addColumn<QString>("totalTablets");
    QTest::addColumn<QString>("totalMilligrams");
    const QStringList ones(7, QStringLiteral("1"));
    const QStringList fives(7, QStringLiteral("5"));
    // Six days of 1 and one of 1.5 make 7.5 tablets. At 5 mg that is 6 x 5 + 7.5 = 37.5 mg for the
    // week. One and a half is a half tablet, so no warning is due although it is typed into a
    // tablets box.
    QStringList mondayAndAHalf = ones;
    mondayAndAHalf[1] = "1.5";
    QStringList mondayMilligrams = fives;
    mondayMilligrams[1] = "7.5";
    QTest::newRow("5 mg, Monday 1.5 tablets")
        << "5" << true << mondayAndAHalf << mondayAndAHalf << mondayMilligrams << "7.5"
        << "37.5";
    QTest::newRow("5 mg, one tablet a day") << "5" << true << ones << ones << fives << "7"
                                            << "35";
    // 3 mg of 2.5 mg tablets is 1.2 in single precision, which the box cuts to two decimals; the
    // tablets box was not focused, so no partial-tablet warning.
    QStringList sundayThree(7, QStringLiteral("2.5"));
    // 3 mg / 2.5 mg = 1.2 tablets. The day box shows it as "1.20", while the total, 6 + 1.2, reads
    // "7.2" without the trailing zero. In milligrams the week is 6 x 2.5 + 3 = 18.
    sundayThree[0] = "3";
    QStringList sundayTablets = ones;
    sundayTablets[0] = "1.20";
    QTest::newRow("2.5 mg, Sunday 3 mg")
        << "2.5" << false << sundayThree << sundayTablets << sundayThree << "7.2"
        << "18";
    // With 1 mg tablets both rows hold the same figures, so this row shows that two decimals
    // survive the conversion: 7 x 1.25 = 8.75. The quarter tablets are worked out, not typed, so
    // they raise no warning.
    QStringList quarters(7, QStringLiteral("1.25"));
    QTest::newRow("quarter milligrams") << "1" << false << quarters << quarters << quarters << "8.75"
                                        << "8.75";
}

// Goes through one whole change: pick the strength, unlock, type a week, read the other row and
// the totals, accept. After accepting, the boxes are locked again but the title stays "New Daily
// Dosing", unlike after a cancel.
void TestMainWindowVisitEntry::conversions() {
    QFETCH(QString, strength);
    QFETCH(bool, intoTablets);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, tablets);
    QFETCH(QStringList, milligrams);
    QFETCH(QString, totalTablets);
    QFETCH(QString, totalMilligrams);
    QVERIFY(open());
    // The strength has to be chosen before the dosing button is pressed, because the strength box
    // is disabled for as long as the change is open.
    chooseStrength(strength);
    QCOMPARE(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text(), strength);
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    // The same button starts the change and accepts it; its caption tells which it will do next.
    // Tests read the caption to learn whether a change is open.
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnDD"))->text(), QStringLiteral("&OK"));
    QVERIFY(!control<QPushButton>(*w, QStringLiteral("btnCanDose"))->isHidden());
    QVERIFY(!control<TQXComboBox>(*w, QStringLiteral("cboPS"))->isEnabled());
    QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxDosing"))->title(),
             QStringLiteral("New Daily Dosing"));
    QCOMPARE(QApplication::focusWidget(), dayBox(*w, QStringLiteral("edtCT"), 0));
    // All seven days are typed over, so nothing of the seeded week is left in the totals. Moving
    // from day to day also leaves each box in turn, as a user going along the row would.
    for (int d = 0; d < 7; ++d)
        type(intoTablets ? dayBox(*w, QStringLiteral("edtCT"), d) : dayBox(*w, QStringLiteral("edtCM"), d),
             typed[d]);
    // The row that was typed is compared too, which shows that working out the other row does not
    // come back and rewrite what the user entered.
    QCOMPARE(texts(*w, QStringLiteral("edtCT")), tablets);
    QCOMPARE(texts(*w, QStringLiteral("edtCM")), milligrams);
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtTotT"))->text(), totalTablets);
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text(), totalMilligrams);
    // No warning is due in any of the rows: the tablets typed are whole or halves, and the largest
    // day is 7.5 mg, well under the daily maximum.
    QCOMPARE(captions(*boxes), QStringList());

    // No answer is queued for this click: with all days within the maximum the week is accepted
    // without a question.
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnDD"))->text(),
             QStringLiteral("Change &daily dosing"));
    QVERIFY(control<QPushButton>(*w, QStringLiteral("btnCanDose"))->isHidden());
    QVERIFY(!dayBox(*w, QStringLiteral("edtCT"), 1)->isEnabled());
    QVERIFY(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->isEnabled());
    QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxDosing"))->title(),
             QStringLiteral("New Daily Dosing"));
    QCOMPARE(texts(*w, QStringLiteral("edtCM")), milligrams);
    if (QTest::currentDataTag() == QLatin1String("5 mg, Monday 1.5 tablets"))
        saveScreenshot(&*w, QStringLiteral("dosing-new-entry"));
}

// The warning belongs to a visit to a box, not to a value: one is given while the box keeps the
// focus, however often the value changes, and leaving the box makes the next one due.
void TestMainWindowVisitEntry::partialTabletWarnedOnceUntilTheBoxIsLeft() {
    QVERIFY(open());
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    // A half tablet is the one fraction that passes. The keys on the way to it, "0" and "0.", must
    // not be judged as fractions either.
    type(dayBox(*w, QStringLiteral("edtCT"), 0), "0.5");
    QCOMPARE(captions(*boxes), QStringList());

    boxes->answer(
        MessageButton::Ok,
        "Fractions of tablets other than one half are not reliable.\r\nYou may wish to reconsider.");
    // The last key makes 1.3, neither a whole nor a half tablet. The answer is queued beforehand
    // because the box comes up in the middle of the typing.
    type(dayBox(*w, QStringLiteral("edtCT"), 1), "1.3");
    QCOMPARE(captions(*boxes), (QStringList() << partialTabletCaption));
    QCOMPARE(boxes->boxes().last().flags, MessageFlags::IconWarning);
    // The fractional digits are selected, ready to be typed over.
    QCOMPARE(dayBox(*w, QStringLiteral("edtCT"), 1)->selectedText(), QStringLiteral("3"));
    // Monday's box still has the focus, so setting it again leaves nothing. 1.25 is just as
    // unreliable as 1.3, yet no second warning comes and the count stays at one.
    type(dayBox(*w, QStringLiteral("edtCT"), 1), "1.25");
    QCOMPARE(captions(*boxes).size(), 1);

    // Leaving the box for another tablets box gives the warning again.
    boxes->answer(MessageButton::Ok);
    type(dayBox(*w, QStringLiteral("edtCT"), 2), "0.75");
    QCOMPARE(captions(*boxes), (QStringList{partialTabletCaption, partialTabletCaption}));
}

// The maximum itself is allowed: 30 mg passes and 31 mg is warned about. The limit is on
// milligrams whichever row is typed into; with 1 mg tablets, 30 and 31 tablets give the same two
// amounts.
void TestMainWindowVisitEntry::excessiveDose_data() {
    QTest::addColumn<QString>("strength");
    QTest::addColumn<bool>("intoTablets");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warned");
    QTest::newRow("30 mg typed") << "2" << false << "30" << false;
    QTest::newRow("31 mg typed") << "2" << false << "31" << true;
    QTest::newRow("30 mg from tablets") << "1" << true << "30" << false;
    QTest::newRow("31 mg from tablets") << "1" << true << "31" << true;
}

// Monday is taken first, then Wednesday, so the warning is seen to be kept per day and not once
// for the whole week.
void TestMainWindowVisitEntry::excessiveDose() {
    QFETCH(QString, strength);
    QFETCH(bool, intoTablets);
    QFETCH(QString, typed);
    QFETCH(bool, warned);
    QVERIFY(open());
    chooseStrength(strength);
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    // Queued only for the rows that expect it, as the warning appears while the number is being
    // typed: "3" is still within the limit and the second key takes it over.
    if (warned)
        boxes->answer(MessageButton::Ok,
                      "Dosage excedes daily maximum of 30 mg.\r\nYou may wish to reconsider.");
    type(intoTablets ? dayBox(*w, QStringLiteral("edtCT"), 1) : dayBox(*w, QStringLiteral("edtCM"), 1),
         typed);
    QCOMPARE(captions(*boxes), warned ? (QStringList() << excessiveDoseCaption) : QStringList());
    if (!warned)
        return;
    // The selection is in the milligrams box even when tablets were typed, because the amount
    // warned about is in milligrams. All of the text is selected, where the partial-tablet warning
    // selects just the decimals.
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 1)->selectedText(),
             dayBox(*w, QStringLiteral("edtCM"), 1)->text());
    // Given once for the day while its box is being typed in.
    type(intoTablets ? dayBox(*w, QStringLiteral("edtCT"), 1) : dayBox(*w, QStringLiteral("edtCM"), 1),
         typed);
    QCOMPARE(captions(*boxes).size(), 1);
    // Another day over the maximum is warned about in its own right.
    boxes->answer(MessageButton::Ok);
    type(intoTablets ? dayBox(*w, QStringLiteral("edtCT"), 3) : dayBox(*w, QStringLiteral("edtCM"), 3),
         typed);
    QCOMPARE(captions(*boxes), (QStringList{excessiveDoseCaption, excessiveDoseCaption}));
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 3)->selectedText(),
             dayBox(*w, QStringLiteral("edtCM"), 3)->text());
}

// The warnings while typing do not stop a dose, so accepting the week asks once more and names the
// days over the maximum. No keeps the change open, Yes accepts the doses as they are, and a week
// within the limit is not asked about.
void TestMainWindowVisitEntry::acceptingDaysAboveTheMaximumIsConfirmed() {
    QVERIFY(open());
    chooseStrength(QStringLiteral("5"));
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    boxes->answer(MessageButton::Ok);
    // One answer for Monday's warning: 35 mg is over the limit in its own right, without any
    // conversion.
    type(dayBox(*w, QStringLiteral("edtCM"), 1), QStringLiteral("35"));
    // 1000 tablets of 5 mg on Wednesday.
    boxes->answer(MessageButton::Ok);
    // 1000 x 5 mg = 5000 mg. The limit is already passed at "10", which is 50 mg, but the day is
    // warned about once, so one answer covers the four keys.
    type(dayBox(*w, QStringLiteral("edtCT"), 3), QStringLiteral("1000"));
    // The days over the maximum are named in week order with their milligrams, Wednesday's with a
    // thousands separator, though its dose was typed in tablets. The days within the limit are not
    // listed.
    const QString question =
        QStringLiteral("The dose on Monday (35 mg) and Wednesday (5,000 mg) is above the "
                       "daily maximum of 30 mg.\r\nAccept this dosing?");
    boxes->answer(MessageButton::No, question);
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    QCOMPARE(boxes->boxes().last().caption, excessiveDoseCaption);
    // No is the preselected button, the second of the two, so pressing Enter without reading does
    // not accept an excessive week.
    QCOMPARE(boxes->boxes().last().flags,
             MessageFlags::YesNo | MessageFlags::IconWarning | MessageFlags::DefaultSecond);
    // Not accepted: still being changed, on the first day above the maximum.
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnDD"))->text(), QStringLiteral("&OK"));
    QVERIFY(dayBox(*w, QStringLiteral("edtCM"), 1)->isEnabled());
    // Waited for, because the focus may reach the box only once events have been processed. Monday
    // comes before Wednesday in the week, so it is the box the user is put on.
    QTRY_COMPARE(QApplication::focusWidget(), dayBox(*w, QStringLiteral("edtCM"), 1));
    // Turning the question down leaves nothing marked as agreed: accepting the unchanged week
    // again asks the same question.
    boxes->answer(MessageButton::Yes, question);
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnDD"))->text(),
             QStringLiteral("Change &daily dosing"));
    QVERIFY(!dayBox(*w, QStringLiteral("edtCM"), 1)->isEnabled());
    // A week within the maximum is accepted without a question.
    const qsizetype asked = boxes->boxes().size();
    // Reopened and brought down to 5 mg on Monday and 1 tablet, also 5 mg, on Wednesday. The count
    // of boxes must not move through the typing or through the accepting click.
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    type(dayBox(*w, QStringLiteral("edtCM"), 1), QStringLiteral("5"));
    type(dayBox(*w, QStringLiteral("edtCT"), 3), QStringLiteral("1"));
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    QCOMPARE(boxes->boxes().size(), asked);
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnDD"))->text(),
             QStringLiteral("Change &daily dosing"));
}

// Doses over the maximum that come from the record are not the user's doing, so filling the boxes
// at start-up must stay silent; the same dose typed afterwards is warned about.
void TestMainWindowVisitEntry::noWarningWhileTheStartUpSeeds() {
    // 7.5 tablets of 5 mg every day: 37.5 mg a day, above the maximum.
    sql("UPDATE flowsheet_entries SET pill_strength = '5', "
        "daily_doses = '37.5|37.5|37.5|37.5|37.5|37.5|37.5' WHERE patient_ien = 1005");
    QVERIFY(open());
    // 37.5 mg / 5 mg = 7.5 tablets a day, and 7 x 7.5 = 52.5 for the week. The statement above
    // leaves the stored weekly dose alone, so the 262.5 mg expected of the total is the sum of the
    // days, 7 x 37.5.
    QCOMPARE(texts(*w, QStringLiteral("edtCT")), QStringList(7, QStringLiteral("7.5")));
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtTotT"))->text(), QStringLiteral("52.5"));
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text(), QStringLiteral("262.5"));
    QCOMPARE(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text(), QStringLiteral("5"));
    QCOMPARE(captions(*boxes), QStringList());
    // Once the window is up the same doses are warned about.
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    boxes->answer(MessageButton::Ok);
    type(dayBox(*w, QStringLiteral("edtCM"), 0), "37.5");
    QCOMPARE(captions(*boxes), (QStringList() << excessiveDoseCaption));
}

// Cancelling undoes the strength along with the doses. The strength was chosen before the change
// was opened, so the page has to go back further than the moment the dosing button was pressed.
void TestMainWindowVisitEntry::cancelPutsTheLastEntryBack() {
    QVERIFY(open());
    const QStringList lastMilligrams = storedLastEntry().split(u'|').mid(1);
    chooseStrength("5");
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    // 3 tablets of the newly chosen 5 mg give 15 mg, which proves the new strength was in use
    // before it is taken back.
    type(dayBox(*w, QStringLiteral("edtCT"), 1), "3");
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 1)->text(), QStringLiteral("15"));
    control<QPushButton>(*w, QStringLiteral("btnCanDose"))->click();
    QCOMPARE(texts(*w, QStringLiteral("edtCM")), lastMilligrams);
    // The strength in force before the change of the strength box comes back.
    QCOMPARE(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text(), QStringLiteral("2"));
    // With the milligrams of the last entry back, the tablets must again be those of a 2 mg
    // strength; tablets left over from the 5 mg one would fail here.
    QCOMPARE(dayBox(*w, QStringLiteral("edtCT"), 1)->text().toDouble() * 2, lastMilligrams[1].toDouble());
    // The title returns to "Current Daily Dosing", since the doses shown are the last entry's
    // again. After an accepted change it stays "New Daily Dosing".
    QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxDosing"))->title(),
             QStringLiteral("Current Daily Dosing"));
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnDD"))->text(),
             QStringLiteral("Change &daily dosing"));
    QVERIFY(control<QPushButton>(*w, QStringLiteral("btnCanDose"))->isHidden());
    QVERIFY(!dayBox(*w, QStringLiteral("edtCM"), 1)->isEnabled());
    QVERIFY(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->isEnabled());
    QCOMPARE(captions(*boxes), QStringList());
}

// Covers how a day box treats single keys: which ones are dropped, how decimals are limited, and
// what an emptied box holds.
void TestMainWindowVisitEntry::keysOfADayBox() {
    QVERIFY(open());
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    // The letters and the second decimal point are dropped and the rest is kept in order: of
    // "1a2.5.x" there remains "12.5".
    type(dayBox(*w, QStringLiteral("edtCM"), 1), "1a2.5.x");
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 1)->text(), QStringLiteral("12.5"));
    // A third decimal cannot stay, and a first decimal 0 leaves none.
    type(dayBox(*w, QStringLiteral("edtCM"), 1), "1.05");
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 1)->text(), QStringLiteral("1"));
    // Emptied, the box holds 0, selected so that the next digit replaces it.
    type(dayBox(*w, QStringLiteral("edtCM"), 1), "4");
    // One Backspace takes away the only digit. The box then shows "0" rather than nothing, so the
    // conversion still has a number to work with.
    QTest::keyClick(dayBox(*w, QStringLiteral("edtCM"), 1), Qt::Key_Backspace);
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 1)->text(), QStringLiteral("0"));
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 1)->selectedText(), QStringLiteral("0"));
    // The 6 replaces the selected 0 instead of giving "06". At the patient's 2 mg strength it
    // comes to 3 tablets.
    QTest::keyClicks(dayBox(*w, QStringLiteral("edtCM"), 1), "6");
    QCOMPARE(dayBox(*w, QStringLiteral("edtCM"), 1)->text(), QStringLiteral("6"));
    QCOMPARE(dayBox(*w, QStringLiteral("edtCT"), 1)->text(), QStringLiteral("3"));
    QCOMPARE(captions(*boxes), QStringList());
}

// An open dosing change holds the user on the page for both ways out: another page inside the
// information tab, and another tab of the main window. The doses need not have been edited; having
// pressed the button is enough.
void TestMainWindowVisitEntry::aDosingChangeIsSettledBeforeLeaving() {
    QVERIFY(open());
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    boxes->answer(MessageButton::Ok, "Please ACCEPT or CANCEL changes to daily dosing");
    showPage(*w, QStringLiteral("tsComplications"));
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsNewFSEntry"));
    boxes->answer(MessageButton::Ok, "Please ACCEPT or CANCEL changes to daily dosing");
    // This attempt goes through the outer tabs, so both levels are checked: the outer one stays on
    // tsInfo and the inner one stays on the entry page.
    showPage(*w, QStringLiteral("tsExit"));
    QCOMPARE(currentPage(*w), QStringLiteral("tsInfo"));
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsNewFSEntry"));
    QCOMPARE(captions(*boxes), (QStringList{"Accept Changes", "Accept Changes"}));
    // Accepted, the page may be left.
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    showPage(*w, QStringLiteral("tsExit"));
    QCOMPARE(currentPage(*w), QStringLiteral("tsExit"));
    QCOMPARE(captions(*boxes).size(), 2);
}

// The Tab order is chosen according to whether a screen reader is listening: all tablets and then
// all milligrams, or both boxes of a day next to each other.
void TestMainWindowVisitEntry::dayBoxTabOrder_data() {
    QTest::addColumn<bool>("screenReader");
    QTest::newRow("along the rows") << false;
    QTest::newRow("day by day for a screen reader") << true;
}

// Builds the entry page by itself, without a window or server, because the order is laid down by
// the page. The listener has to be set before the page is constructed for the page to take it into
// account.
void TestMainWindowVisitEntry::dayBoxTabOrder() {
    QFETCH(bool, screenReader);
    if (screenReader)
        ScreenReader::setListener([](const QString &) {});
    // The listener is set through a static function and outlives the test. The guard clears it on
    // the way out, also when a failed QCOMPARE returns early, so later tests do not run as if a
    // screen reader were there.
    const auto quiet = qScopeGuard([] { ScreenReader::setListener({}); });
    TNewEntryPage p;
    QList<QWidget *> expected;
    if (screenReader) {
        for (int d = 0; d < 7; ++d)
            expected << dayBox(p, QStringLiteral("edtCT"), d) << dayBox(p, QStringLiteral("edtCM"), d);
    } else {
        expected.append({std::begin(p.edtCT), std::end(p.edtCT)});
        expected.append({std::begin(p.edtCM), std::end(p.edtCM)});
    }
    // The strength row under the buttons comes after them.
    expected << control<QLineEdit>(p, QStringLiteral("edtTotT"))
             << control<QLineEdit>(p, QStringLiteral("edtTotM"))
             << control<QPushButton>(p, QStringLiteral("btnDD"))
             << control<QPushButton>(p, QStringLiteral("btnCanDose"))
             << control<TQXComboBox>(p, QStringLiteral("cboPS"))->EditBox()
             << control<QCheckBox>(p, QStringLiteral("ckbTWD"));
    // What Tab reaches: the chain's widgets that take the focus by Tab.
    QList<QWidget *> order{expected.first()};
    // The focus chain also holds widgets Tab does not stop at, hence the filter. It is a ring: if
    // the page had fewer stops than expected, the walk would come round to the first box again and
    // fail the comparison rather than run on without end. Focus policy is independent of being
    // enabled, so locked boxes count.
    for (QWidget *next = expected.first()->nextInFocusChain(); order.size() < expected.size();
         next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus)
            order << next;
    QCOMPARE(order, expected);
}

// Henrik Lindqvist (1003) is new to the clinic: leaving the strength box empty is refused and the
// box keeps the focus.
void TestMainWindowVisitEntry::newPatientStrengthRequired() {
    // Queued before open(), because the new-patient question is part of the start-up and would
    // otherwise come without an answer.
    boxes->answer(MessageButton::Yes);
    QVERIFY(open("1003"));
    QCOMPARE(boxes->boxes().value(0).caption, QStringLiteral("New Anticoagulation Patient"));
    // The strength in force is remembered before the box is emptied. At the end it must be the
    // same, so the refused empty text has not turned into a strength of 0.
    const float strength = control<TNewEntryPage>(*w, QStringLiteral("tsNewFSEntry"))->PillStrength();
    QLineEdit *box = control<TQXComboBox>(*w, QStringLiteral("cboPS"))->EditBox();
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    box->clear();
    boxes->answer(MessageButton::Ok, "Pill Strength is required for New Patients.\r\nPlease enter a valid "
                                     "strenght in milligrams (e.g., 5)...");
    // Moving the focus away is what triggers the check. Two boxes are expected in all: the
    // new-patient question and this refusal.
    control<QPushButton>(*w, QStringLiteral("btnDD"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(captions(*boxes).size(), 2);
    QCOMPARE(captions(*boxes).last(), QStringLiteral("Pill Strength Required"));
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(control<TNewEntryPage>(*w, QStringLiteral("tsNewFSEntry"))->PillStrength(), strength);
}

// A new patient's strength is the clinic's default until the user chooses one: choosing the other
// demo clinic (5 mg and 2.5 mg) brings its default, the milligrams stay and the tablets follow.
void TestMainWindowVisitEntry::newPatientStrengthFollowsTheClinic() {
    // Start-up question of a new patient, answered before the window opens. It is the one box of
    // this test, as the count at the end confirms.
    boxes->answer(MessageButton::Yes);
    QVERIFY(open("1003"));
    TQXComboBox *clinics = control<TQXComboBox>(*w, QStringLiteral("cbxSite"));
    // The test steps between two clinics with one arrow key, so it needs exactly two items and one
    // of them selected. From the first the other is reached by Down, from the second by Up.
    QCOMPARE(clinics->Items().Count(), 2);
    QVERIFY(clinics->ItemIndex() >= 0);
    const Qt::Key toOther = clinics->ItemIndex() == 0 ? Qt::Key_Down : Qt::Key_Up;
    const Qt::Key back = toOther == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down;
    // The arrow moves the selection and Return commits it. Keys are used instead of setting the
    // index so that the choice goes through the same handling as a user's.
    auto chooseClinic = [clinics](Qt::Key key) {
        QTest::keyClick(clinics->EditBox(), key);
        QTest::keyClick(clinics->EditBox(), Qt::Key_Return);
    };
    const QString before = control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text();
    const QStringList milligrams = texts(*w, QStringLiteral("edtCM"));
    chooseClinic(toOther);
    // QString::number() writes 5 as "5" and 2.5 as "2.5", the form the strength box uses. The
    // check against the former strength makes sure the clinic change had something to change.
    const QString strength = QString::number(clinicDefaultStrength());
    QVERIFY(strength != before);
    QCOMPARE(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text(), strength);
    QCOMPARE(texts(*w, QStringLiteral("edtCM")), milligrams);
    // Tablets times the new default must give back the unchanged milligrams: 5 mg a day, for
    // example, reads 2 tablets at 2.5 mg.
    for (int d = 0; d < 7; ++d)
        QCOMPARE(dayBox(*w, QStringLiteral("edtCT"), d)->text().toDouble() * clinicDefaultStrength(),
                 dayBox(*w, QStringLiteral("edtCM"), d)->text().toDouble());

    // A strength the user chose stays through another clinic change.
    chooseStrength("4");
    // Back at the first clinic, its default is confirmed in the store before the strength box is
    // checked. That way the 4 is seen to survive a real change and not one that failed to happen.
    chooseClinic(back);
    QCOMPARE(clinicDefaultStrength(), before.toDouble());
    QCOMPARE(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text(), QStringLiteral("4"));
    // Cancelled, the dosing is the suggested one in the clinic's strength.
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    // There is no last entry to go back to for a new patient. Cancelling therefore drops the
    // chosen 4 mg as well and gives one tablet a day in the clinic's default strength.
    control<QPushButton>(*w, QStringLiteral("btnCanDose"))->click();
    QCOMPARE(control<TQXComboBox>(*w, QStringLiteral("cboPS"))->Text(), before);
    QCOMPARE(texts(*w, QStringLiteral("edtCT")), QStringList(7, QStringLiteral("1")));
    QCOMPARE(captions(*boxes).size(), 1);
}

namespace {

// Starts from tomorrow, so the result is 1 to 7 days ahead and never today: on a Wednesday the
// next Saturday is 3 days on, on a Saturday it is 7. The weekday is Qt's, Monday 1 to Sunday 7;
// any other number would keep the loop running.
QDate nextWeekday(int weekday) {
    QDate day = Clock::today().addDays(1);
    while (day.dayOfWeek() != weekday)
        day = day.addDays(1);
    return day;
}

} // namespace

// daysOn is how far the answer moves the date. No goes on to the Monday, 2 days after a Saturday
// and 1 after a Sunday, while Yes keeps the day. An answer of 0 marks the row in which no box is
// expected.
void TestMainWindowVisitEntry::weekendDrawDates_data() {
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("daysOn");
    QTest::newRow("Saturday, No") << int(Qt::Saturday) << MessageButton::No << "Saturday Draw Date" << 2;
    QTest::newRow("Saturday, Yes") << int(Qt::Saturday) << MessageButton::Yes << "Saturday Draw Date" << 0;
    QTest::newRow("Sunday, No") << int(Qt::Sunday) << MessageButton::No << "Sunday Draw Date" << 1;
    QTest::newRow("Friday") << int(Qt::Friday) << 0 << "" << 0;
}

// The date is judged when the focus leaves the picker, not when it is set. So the picker gets the
// focus, then the date, and the answer is queued just before the focus moves on to another button.
void TestMainWindowVisitEntry::weekendDrawDates() {
    QFETCH(int, weekday);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QFETCH(int, daysOn);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QDateEdit *picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    const QDate chosen = nextWeekday(weekday);
    picker->setFocus(Qt::TabFocusReason);
    picker->setDate(chosen);
    if (answer)
        boxes->answer(answer);
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(captions(*boxes), caption.isEmpty() ? QStringList() : (QStringList() << caption));
    QCOMPARE(picker->date(), chosen.addDays(daysOn));
    if (QTest::currentDataTag() == QLatin1String("Friday"))
        saveScreenshot(&*w, QStringLiteral("exit-next-draw"));
}

// The profile bars Mondays, and answering No to a Saturday moves the draw to exactly such a day.
// The first leave passes that Monday over; the second finds it, since by then it is the date being
// left.
void TestMainWindowVisitEntry::noDrawDayReportedWhenThePickerIsLeft() {
    sql("UPDATE profiles SET no_draw_days = '1' WHERE patient_ien = 1005");
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QDateEdit *picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    // Taken before the date is changed, as this is where a refused no-draw day must return to.
    const QDate booked = picker->date();
    const QDate saturday = nextWeekday(Qt::Saturday);
    picker->setFocus(Qt::TabFocusReason);
    picker->setDate(saturday);
    boxes->answer(MessageButton::No);
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    // The check looked at the Saturday chosen, not at the Monday the answer moved it to.
    QCOMPARE(picker->date(), saturday.addDays(2));
    QCOMPARE(captions(*boxes), QStringList{"Saturday Draw Date"});

    // Nothing is changed this time. Entering and leaving the picker is enough for the Monday to be
    // checked, and a Monday raises no weekend question first.
    picker->setFocus(Qt::TabFocusReason);
    boxes->answer(MessageButton::Ok, "This is a \"no draw\" day, please use calender to adjust it.");
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(captions(*boxes), (QStringList{"Saturday Draw Date", "No Draw Day"}));
    // Back to the draw booked at the last visit, and the picker keeps the focus.
    QCOMPARE(picker->date(), booked);
    QTRY_COMPARE(QApplication::focusWidget(), picker);
}

// A weekend date the user has agreed to is not asked about again while it stays, or passing
// through the picker with Tab would repeat the question each time.
void TestMainWindowVisitEntry::theWeekendQuestionIsAskedOncePerDate() {
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QDateEdit *picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    const QDate saturday = nextWeekday(Qt::Saturday);
    picker->setFocus(Qt::TabFocusReason);
    picker->setDate(saturday);
    boxes->answer(MessageButton::Yes);
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    // In and out again with the same Saturday, and no answer queued: the list of captions must
    // still hold the single question.
    picker->setFocus(Qt::TabFocusReason);
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(captions(*boxes), QStringList{"Saturday Draw Date"});
    QCOMPARE(picker->date(), saturday);
    // Another weekend date is another question.
    picker->setFocus(Qt::TabFocusReason);
    // Eight days after a Saturday is a Sunday, so both the date and the caption differ from the
    // first question.
    picker->setDate(saturday.addDays(8));
    boxes->answer(MessageButton::Yes);
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(captions(*boxes), (QStringList{"Saturday Draw Date", "Sunday Draw Date"}));
}

// Clicking a box while the picker holds a Saturday asks the question and ticks the box as well.
void TestMainWindowVisitEntry::theClickThatLeavesThePickerStillClicks() {
    // The mouse press moves the focus and so raises the question in the middle of the click. The
    // click has to be carried through all the same, or the user would have to click twice.
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QDateEdit *picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    picker->setFocus(Qt::TabFocusReason);
    picker->setDate(nextWeekday(Qt::Saturday));
    QCheckBox *callback = control<QCheckBox>(*w, QStringLiteral("ckbCallback"));
    // The state before is kept because the box may start out either way; the click must turn it
    // over, whichever it was.
    const bool was = callback->isChecked();
    boxes->answer(MessageButton::Yes);
    // Eight pixels in from the left edge aims at the tick mark itself, as the widget may be wider
    // than the part of it that reacts to a click.
    QTest::mouseClick(callback, Qt::LeftButton, {}, QPoint(8, callback->height() / 2));
    QTRY_COMPARE(captions(*boxes), QStringList{"Saturday Draw Date"});
    QCOMPARE(callback->isChecked(), !was);
}

void TestMainWindowVisitEntry::aDrawMoreThanAYearAwayIsConfirmed_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("kept") << int(MessageButton::Yes);
    QTest::newRow("turned down") << int(MessageButton::No);
}

// Two sides of the limit: a day more than a year ahead is asked about, with No going back to the
// booked date, and a year or slightly less is not.
void TestMainWindowVisitEntry::aDrawMoreThanAYearAwayIsConfirmed() {
    QFETCH(int, answer);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QDateEdit *picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    const QDate booked = picker->date();
    // One day past a year, moved forward off a weekend: a Saturday becomes the Monday after. Going
    // forward keeps it beyond the limit, and a weekday keeps the weekend question from coming as
    // well.
    QDate far = Clock::today().addYears(1).addDays(1);
    while (far.dayOfWeek() > Qt::Friday)
        far = far.addDays(1);
    picker->setFocus(Qt::TabFocusReason);
    picker->setDate(far);
    boxes->answer(answer);
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(captions(*boxes), QStringList{"Draw Date Far Ahead"});
    QCOMPARE(picker->date(), answer == int(MessageButton::Yes) ? far : booked);
    // A year to the day is not asked about.
    QDate year = Clock::today().addYears(1);
    while (year.dayOfWeek() > Qt::Friday)
        year = year.addDays(-1);
    picker->setFocus(Qt::TabFocusReason);
    picker->setDate(year);
    control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(captions(*boxes).size(), 1);
}

// The days ticked on the profile's restriction panel are the ones a draw date is checked against,
// while the restriction is in force.
void TestMainWindowVisitEntry::noDrawDaysAsTickedOnThePreferencesPage() {
    QVERIFY(open());
    // The restriction is switched on and Wednesday ticked, then confirmed with the panel's own
    // button. The notice says the change is filed with the visit, but the draw date is checked
    // against it at once.
    control<QCheckBox>(*w, QStringLiteral("ckbRestrict"))->setChecked(true);
    control<QCheckBox>(*w, QStringLiteral("ckbW"))->setChecked(true);
    boxes->answer(MessageButton::Ok, "Changes will be made upon completion of the visit.");
    control<QPushButton>(*w, QStringLiteral("btnNoDrawOK"))->click();
    showPage(*w, QStringLiteral("tsExit"));
    QDateEdit *picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    const QDate booked = picker->date();
    // The picker is captured by reference on purpose. The test opens a second window further down
    // and points the variable at the new picker; a copy would still hold the one that was
    // destroyed with the first window.
    auto leaveOn = [&](int weekday) {
        picker->setFocus(Qt::TabFocusReason);
        picker->setDate(nextWeekday(weekday));
        control<QPushButton>(*w, QStringLiteral("btn14"))->setFocus(Qt::TabFocusReason);
    };
    const QString noDraw = QStringLiteral("This is a \"no draw\" day, please use calender to adjust it.");
    boxes->answer(MessageButton::Ok, noDraw);
    leaveOn(Qt::Wednesday);
    QCOMPARE(captions(*boxes), (QStringList{"Changes Applied on Completion", "No Draw Day"}));
    QCOMPARE(picker->date(), booked);
    QTRY_COMPARE(QApplication::focusWidget(), picker);
    // A day ticked since, not yet revised, counts too, and is what the profile files.
    control<QCheckBox>(*w, QStringLiteral("ckbTh"))->setChecked(true);
    boxes->answer(MessageButton::Ok, noDraw);
    leaveOn(Qt::Thursday);
    QCOMPARE(captions(*boxes).size(), 3);
    QTRY_COMPARE(QApplication::focusWidget(), picker);
    saveAndExit();
    // The days are filed as one string of digits, Wednesday as 3 and Thursday as 4, so the two
    // together read "34".
    QCOMPARE(storedProfile(QStringLiteral("no_draw_days")), QStringLiteral("34"));
    // Without the restriction a Wednesday is like any other day.
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    control<QPushButton>(*w, QStringLiteral("btnNoDrawX"))->click();
    // The record goes on across both windows of the test, so the check is that the count stands
    // still and not that it is zero.
    const qsizetype asked = boxes->boxes().size();
    leaveOn(Qt::Wednesday);
    QCOMPARE(boxes->boxes().size(), asked);
    QCOMPARE(picker->date(), nextWeekday(Qt::Wednesday));
}

// The interval counts from the last INR, unless that gives a day already past: 21 days ago plus 28
// is 7 days ahead, but 21 days ago plus 14 is a week ago, so today plus 14 is used. With no INR,
// given here as -1, it counts from today too.
void TestMainWindowVisitEntry::fixedIntervals_data() {
    QTest::addColumn<int>("lastInrDaysAgo");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("daysFromToday");
    QTest::newRow("14 days, INR three weeks old") << 21 << 14 << 14;
    QTest::newRow("28 days, INR three weeks old") << 21 << 28 << 7;
    QTest::newRow("14 days, INR a week old") << 7 << 14 << 7;
    QTest::newRow("14 days, no INR") << -1 << 14 << 14;
}

void TestMainWindowVisitEntry::fixedIntervals() {
    QFETCH(int, lastInrDaysAgo);
    QFETCH(int, days);
    QFETCH(int, daysFromToday);
    const QDate today = Clock::today();
    // The patient's only INR, drawn that long ago, is the one the visit is in force with.
    sql("DELETE FROM lab_results WHERE patient_ien = 1005 AND test = 'INR'");
    if (lastInrDaysAgo >= 0)
        sql("INSERT INTO lab_results (patient_ien, test, value, collected) VALUES (1005, 'INR', '2.4', '" +
            QDateTime(today.addDays(-lastInrDaysAgo), QTime(8, 5)).toString(Qt::ISODate) + "')");
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text(),
             lastInrDaysAgo < 0 ? QString() : WorkstationFormats::shortDate(today.addDays(-lastInrDaysAgo)));
    const QDate expected = today.addDays(daysFromToday);
    // The weekend question, when there is one, is answered Yes so the date stays.
    if (expected.dayOfWeek() > 5)
        boxes->answer(MessageButton::Yes);
    (days == 14 ? control<QPushButton>(*w, QStringLiteral("btn14"))
                : control<QPushButton>(*w, QStringLiteral("btn28")))
        ->click();
    QCOMPARE(control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"))->date(), expected);
    QCOMPARE(QApplication::focusWidget(), control<QDateEdit>(*w, QStringLiteral("dtpNextDraw")));
    QVERIFY(boxes->allAnswersUsed());
}

// Times are judged against clinic hours when set: 7:00 and 17:45 are taken, 6:59 and 18:00
// refused. A refused time silently gives way to the last good one, with no message box.
void TestMainWindowVisitEntry::appointmentTimes() {
    QVERIFY(open());
    QTimeEdit *time = control<QTimeEdit>(*w, QStringLiteral("dtpNextTime"));
    QVERIFY(!time->isHidden());
    QVERIFY(time->isEnabled());
    QCOMPARE(time->time(), QTime(10, 15));
    // The booked 10:15 comes back both times, so the second refusal is not measured against the
    // time refused first.
    time->setTime(QTime(18, 0));
    QCOMPARE(time->time(), QTime(10, 15));
    time->setTime(QTime(6, 59));
    QCOMPARE(time->time(), QTime(10, 15));
    time->setTime(QTime(17, 45));
    QCOMPARE(time->time(), QTime(17, 45));
    QVERIFY(boxes->boxes().isEmpty());
    saveAndExit();
    QCOMPARE(storedTime(), QTime(17, 45));
    // The early end is tried in a second window so that what is stored can be read for it too,
    // after the first save has proved the late one.
    QVERIFY(open());
    control<QTimeEdit>(*w, QStringLiteral("dtpNextTime"))->setTime(QTime(7, 0));
    saveAndExit();
    QCOMPARE(storedTime(), QTime(7, 0));
}

// Hours and minutes typed into the box are judged once the box is left.
void TestMainWindowVisitEntry::anAppointmentTimeTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("kept");
    QTest::newRow("in the clinic's hours") << "0830" << QTime(8, 30);
    QTest::newRow("after them") << "1830" << QTime(10, 15);
}

void TestMainWindowVisitEntry::anAppointmentTimeTyped() {
    QFETCH(QString, typed);
    QFETCH(QTime, kept);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QTimeEdit *time = control<QTimeEdit>(*w, QStringLiteral("dtpNextTime"));
    time->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(time->hasFocus());
    // The hours are selected so that the four digits start there; the edit box passes on to the
    // minutes by itself once two digits are in.
    time->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(time, typed);
    QTest::keyClick(time, Qt::Key_Tab);
    QCOMPARE(time->time(), kept);
    // The visit keeps the time as text of its own, and that has to agree with the box. For "1830"
    // it must read "10:15", or the refused time could still be filed.
    QCOMPARE(w->VisitSession.Visit.AppointmentTimeText, kept.toString(QStringLiteral("HH:mm")));
}

// Typing a whole date over the one the picker shows gives that date.
void TestMainWindowVisitEntry::aDrawDateTypedOverTheShownOne() {
    // The whole date is typed with its slashes over the shown one, and the picker is read while it
    // still has the focus. The checks made on leaving it therefore play no part in the comparison.
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsExit"));
    QDateEdit *picker = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"));
    picker->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(picker->hasFocus());
    // Two-digit months and days, as "12/30/2026" was once taken for 12/02/3020.
    const QDate typed(Clock::today().year(), 12, 30);
    QTest::keyClicks(picker, typed.toString(QStringLiteral("MM/dd/yyyy")));
    QCOMPARE(picker->date(), typed);
}

// The window is activated again as a message box closes; the user stays on the page and the
// control the box was about.
void TestMainWindowVisitEntry::aMessageBoxLeavesTheUserWhereTheyWere() {
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    // A value without a location is the quickest way to a message box that names one control, the
    // location box.
    control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->setText(QStringLiteral("2.4"));
    boxes->answer(MessageButton::Ok, "A lab draw location MUST be entered.");
    control<QPushButton>(*w, QStringLiteral("btnOLDOK"))->click();
    // The activation event is sent by hand, so the window's handling of it runs whether or not
    // closing the scripted box brought one about. Both the page and the focus are looked at
    // afterwards, as activation also refreshes what the window shows.
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&*w, &activated);
    QCOMPARE(control<QTabWidget>(*w, QStringLiteral("pcInfo"))->currentWidget()->objectName(),
             QStringLiteral("tsOLD"));
    QTRY_COMPARE(QApplication::focusWidget(), control<QLineEdit>(*w, QStringLiteral("edtOLDLoc")));
}

// A draw booked without a time: a refused time does not stay in the picker to be filed.
void TestMainWindowVisitEntry::aRefusedTimeWithoutABookedOne() {
    // Set before the window opens, so the picker starts without a booked time and shows 00:00.
    // That is outside the hours that may be entered, yet it must be what a refused 18:30 falls
    // back to.
    sql("UPDATE profiles SET next_draw_time = NULL WHERE patient_ien = 1005");
    QVERIFY(open());
    QTimeEdit *time = control<QTimeEdit>(*w, QStringLiteral("dtpNextTime"));
    QVERIFY(!time->isHidden());
    QCOMPARE(time->time(), QTime(0, 0));
    time->setTime(QTime(18, 30));
    QCOMPARE(time->time(), QTime(0, 0));
    // What the picker shows is filed, not the time it refused.
    saveAndExit();
    // storedTime() is invalid for an empty column, so this passes only if midnight was really
    // stored.
    QCOMPARE(storedTime(), QTime(0, 0));
}

// Ticks several complications, writes a comment of two lines and checks what the page hands over:
// the code, the text and the date.
void TestMainWindowVisitEntry::complicationTextAndCode() {
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsComplications"));
    control<QCheckBox>(*w, QStringLiteral("ckbMCH"))->setChecked(true);
    control<QCheckBox>(*w, QStringLiteral("ckbMCDeath"))->setChecked(true);
    control<QCheckBox>(*w, QStringLiteral("ckbMinorC"))->setChecked(true);
    // Bleeds do not open the comment by themselves; the thrombotic event ticked next does.
    // Checking it here shows which of the ticks was responsible.
    QVERIFY(!control<QCheckBox>(*w, QStringLiteral("ckbCC"))->isChecked());
    // A thrombotic event wants its explanation: the comment opens with the focus in it.
    control<QCheckBox>(*w, QStringLiteral("ckbTT"))->setChecked(true);
    QVERIFY(control<QCheckBox>(*w, QStringLiteral("ckbCC"))->isChecked());
    QVERIFY(!control<QPlainTextEdit>(*w, QStringLiteral("memMCother"))->isHidden());
    QCOMPARE(QApplication::focusWidget(), control<QPlainTextEdit>(*w, QStringLiteral("memMCother")));
    QTest::keyClicks(control<QPlainTextEdit>(*w, QStringLiteral("memMCother")), "Clot in the left calf");
    QTest::keyClick(control<QPlainTextEdit>(*w, QStringLiteral("memMCother")), Qt::Key_Return);
    QTest::keyClicks(control<QPlainTextEdit>(*w, QStringLiteral("memMCother")), "seen by vascular");
    // A copy of what the page holds, from which code and text are worked out by separate
    // functions. Later ticks on the page do not alter it.
    const TComplicationBoxes ticked =
        control<TComplicationsPage>(*w, QStringLiteral("tsComplications"))->Boxes();
    QCOMPARE(ComplicationCode(ticked), 112);
    // Each item ends with "^", the last one included. The comment follows the events, one "C:"
    // item for each line typed, and the events stand in an order of their own: Death comes first
    // although its box was ticked second.
    QCOMPARE(ComplicationText(ticked),
             QStringLiteral("MB:Death^MB:Resulting in hospitalization^Minor Bleed^Thrombotic event^"
                            "C:Clot in the left calf^C:seen by vascular^"));
    QCOMPARE(ticked.date, Clock::today());
    saveScreenshot(&*w, QStringLiteral("complications"));
    // With a comment written, unticking the event keeps the comment.
    control<QCheckBox>(*w, QStringLiteral("ckbTT"))->setChecked(false);
    QVERIFY(control<QCheckBox>(*w, QStringLiteral("ckbCC"))->isChecked());
    QVERIFY(boxes->boxes().isEmpty());
}

// A comment needs something to comment on, so ticking it alone is refused and its box stays shut.
// Ticking "Other" opens it without a message.
void TestMainWindowVisitEntry::commentOnlyWithAComplication() {
    QVERIFY(open());
    boxes->answer(MessageButton::Ok, "Please select a complication to comment on.");
    control<QCheckBox>(*w, QStringLiteral("ckbCC"))->setChecked(true);
    QCOMPARE(captions(*boxes), QStringList{"Select Complication"});
    QVERIFY(!control<QCheckBox>(*w, QStringLiteral("ckbCC"))->isChecked());
    QVERIFY(control<QPlainTextEdit>(*w, QStringLiteral("memMCother"))->isHidden());
    // "Other (add comment)" speaks through its comment; unticked with the comment empty, the
    // comment closes again.
    control<QCheckBox>(*w, QStringLiteral("ckbMCOther"))->setChecked(true);
    QVERIFY(control<QCheckBox>(*w, QStringLiteral("ckbCC"))->isChecked());
    // "Other" adds no text of its own: with the comment still empty the result is an empty string,
    // although a box is ticked.
    QCOMPARE(ComplicationText(control<TComplicationsPage>(*w, QStringLiteral("tsComplications"))->Boxes()),
             QString());
    control<QCheckBox>(*w, QStringLiteral("ckbMCOther"))->setChecked(false);
    QVERIFY(!control<QCheckBox>(*w, QStringLiteral("ckbCC"))->isChecked());
    QVERIFY(control<QPlainTextEdit>(*w, QStringLiteral("memMCother"))->isHidden());
}

// Filing and cancelling both leave the page, but filing keeps the boxes for the visit and
// cancelling empties them. With nothing ticked, filing is refused and the page stays in front.
void TestMainWindowVisitEntry::fileOnCompletionAndCancel() {
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsComplications"));
    boxes->answer(MessageButton::Ok, "Nothing to file.");
    control<QPushButton>(*w, QStringLiteral("btnCompFile"))->click();
    QCOMPARE(captions(*boxes), QStringList{"No Changes"});
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsComplications"));

    // With a complication ticked first, the comment box may now be ticked without the refusal seen
    // in commentOnlyWithAComplication.
    control<QCheckBox>(*w, QStringLiteral("ckbMinorC"))->setChecked(true);
    control<QCheckBox>(*w, QStringLiteral("ckbCC"))->setChecked(true);
    QTest::keyClicks(control<QPlainTextEdit>(*w, QStringLiteral("memMCother")), "Bruising on both forearms");
    control<QPushButton>(*w, QStringLiteral("btnCompFile"))->click();
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsHidden"));
    QCOMPARE(ComplicationText(control<TComplicationsPage>(*w, QStringLiteral("tsComplications"))->Boxes()),
             QStringLiteral("Minor Bleed^C:Bruising on both forearms^"));

    showPage(*w, QStringLiteral("tsComplications"));
    // Cancelled after having been filed: code, comment and ticks all go, and no question is asked
    // about it, so the count stays at the one box from the start.
    control<QPushButton>(*w, QStringLiteral("btnCompCancel"))->click();
    QCOMPARE(ComplicationCode(control<TComplicationsPage>(*w, QStringLiteral("tsComplications"))->Boxes()),
             0);
    QVERIFY(!control<QCheckBox>(*w, QStringLiteral("ckbCC"))->isChecked());
    QVERIFY(control<QPlainTextEdit>(*w, QStringLiteral("memMCother"))->toPlainText().isEmpty());
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsHidden"));
    QCOMPARE(captions(*boxes).size(), 1);
}

// Rows with several faults show which check comes first: the row without a location also lacks a
// value and is dated tomorrow, yet only the location is reported. The row without a value is dated
// tomorrow too.
void TestMainWindowVisitEntry::outsideLabChecks_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("inr");
    QTest::addColumn<int>("daysFromToday");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("focused");
    const int ok = MessageButton::Ok;
    // In this order: the location first, then the value, then the date.
    QTest::newRow("no location") << ""
                                 << "" << 1 << "A lab draw location MUST be entered."
                                 << "Location Required" << ok << "edtOLDLoc";
    QTest::newRow("no value") << "Lakeside Lab"
                              << "" << 1 << "Please enter an outside lab value or cancel."
                              << "Lab Value Needed" << ok << "edtOLDINR";
    QTest::newRow("an INR of 0") << "Lakeside Lab"
                                 << "0" << 0
                                 << "An INR of 0 is not a result.\r\nPlease enter the INR the lab reported."
                                 << "Invalid INR" << ok << "edtOLDINR";
    QTest::newRow("INR 25 said not to be right") << "Lakeside Lab"
                                                 << "25" << 0 << "INR 25 is outside 0.8-10. Is it right?"
                                                 << "Unusual INR" << int(MessageButton::No) << "edtOLDINR";
    QTest::newRow("tomorrow") << "Lakeside Lab"
                              << "2.4" << 1 << "Future dates are not acceptable"
                              << "Future Date Entered" << ok << "dtpOLD";
}

// A refused value must change nothing: the entered texts stay for correction, the banner keeps its
// INR, the page stays and no outside lab counts as entered.
void TestMainWindowVisitEntry::outsideLabChecks() {
    QFETCH(QString, location);
    QFETCH(QString, inr);
    QFETCH(int, daysFromToday);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, answer);
    QFETCH(QString, focused);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    // Read before the attempt, so the comparison afterwards does not depend on which INR the demo
    // patient has.
    const QString bannerInr = control<QLabel>(*w, QStringLiteral("lblINRval"))->text();
    boxes->answer(answer, text);
    offerOutsideInr(inr, Clock::today().addDays(daysFromToday), location);
    QCOMPARE(captions(*boxes), QStringList{caption});
    // Nothing typed is lost and nothing moved.
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->text(), location);
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->text(), inr);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), bannerInr);
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsOLD"));
    QVERIFY(!control<TOutsideLabPage>(*w, QStringLiteral("tsOLD"))->OutsideLabEntered());
    // The user is on the box in question.
    auto *box = control<QWidget>(*w, QStringLiteral("tsOLD"))->findChild<QWidget *>(focused);
    QVERIFY(box);
    QTRY_VERIFY(QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget()));
}

// The usual range includes both ends: 0.8 and 10 are taken without a question, 0.7 and 25 are
// asked about.
void TestMainWindowVisitEntry::anUnusualOutsideInrConfirmedIsTaken_data() {
    QTest::addColumn<QString>("inr");
    QTest::addColumn<bool>("asked");
    QTest::newRow("0.7 asked") << "0.7" << true;
    QTest::newRow("0.8 taken as it is") << "0.8" << false;
    QTest::newRow("10 taken as it is") << "10" << false;
    QTest::newRow("25 asked") << "25" << true;
}

// Yes to the question takes the value exactly as entered, and the banner shows it. For the rows
// inside the range no answer is queued and no box may come.
void TestMainWindowVisitEntry::anUnusualOutsideInrConfirmedIsTaken() {
    QFETCH(QString, inr);
    QFETCH(bool, asked);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    if (asked)
        boxes->answer(MessageButton::Yes, "INR " + inr + " is outside 0.8-10. Is it right?");
    offerOutsideInr(inr, Clock::today());
    QCOMPARE(captions(*boxes), asked ? QStringList{"Unusual INR"} : QStringList());
    QVERIFY(control<TOutsideLabPage>(*w, QStringLiteral("tsOLD"))->OutsideLabEntered());
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), inr);
}

void TestMainWindowVisitEntry::outsideInrAsNewAsTheBannerReplacesIt_data() {
    // 0 means the date the banner shows. A negative number counts back from today and not from the
    // last INR, so -1 is yesterday.
    QTest::addColumn<int>("daysAfterTheLastInr");
    QTest::newRow("the same day") << 0;
    QTest::newRow("yesterday") << -1;
}

void TestMainWindowVisitEntry::outsideInrAsNewAsTheBannerReplacesIt() {
    QFETCH(int, daysAfterTheLastInr);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    // The banner's date is parsed back from its label, so the "same day" row follows the demo's
    // data. An INR of the same day replaces the shown one just as a newer one does.
    const QDate date =
        daysAfterTheLastInr < 0
            ? Clock::today().addDays(daysAfterTheLastInr)
            : *WorkstationFormats::parseShortDate(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text());
    // Ticked beforehand to show that taking an outside INR unticks the local order.
    control<QCheckBox>(*w, QStringLiteral("ckbINROrder"))->setChecked(true);
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("edtOLDINR")), "2.4");
    control<QDateEdit>(*w, QStringLiteral("dtpOLD"))->setDate(date);
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("edtOLDLoc")), "St Brigid Community Lab");
    control<QPushButton>(*w, QStringLiteral("btnOLDOK"))->click();
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), QStringLiteral("2.4"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text(), WorkstationFormats::shortDate(date));
    QVERIFY(!control<QCheckBox>(*w, QStringLiteral("ckbINROrder"))->isChecked());
    // No question about a past entry is raised, and the entry page comes to the front by itself,
    // ready for the dosing.
    QVERIFY(control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden());
    QVERIFY(control<TOutsideLabPage>(*w, QStringLiteral("tsOLD"))->OutsideLabEntered());
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsNewFSEntry"));
    QCOMPARE(inrTakenAs(), QStringLiteral("current"));
    QVERIFY(boxes->boxes().isEmpty());
    if (daysAfterTheLastInr < 0) {
        showPage(*w, QStringLiteral("tsOLD"));
        saveScreenshot(&*w, QStringLiteral("outside-lab"));
    }
}

// An INR older than the banner's raises a question in a panel on the page, not in a message box.
// Yes leads on to a notice, and OK there turns the visit into a past entry.
void TestMainWindowVisitEntry::olderOutsideInrAsAPastEntry() {
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    const QString lastInr = control<QLabel>(*w, QStringLiteral("lblINRval"))->text();
    const QDate lastDate =
        *WorkstationFormats::parseShortDate(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text());
    offerOutsideInr("3.1", lastDate.addDays(-3));
    // The banner keeps the newer INR while the question is open.
    QVERIFY(!control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden());
    // The panel's Yes button has the focus, so the keyboard user is taken to the question
    // directly.
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>(*w, QStringLiteral("btnHistYes")));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), lastInr);
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsOLD"));

    boxes->answer(MessageButton::Ok);
    control<QPushButton>(*w, QStringLiteral("btnHistYes"))->click();
    QCOMPARE(captions(*boxes), QStringList{"Past INR"});
    // The notice can still be cancelled, which olderOutsideInrTurnedDown goes through; here OK is
    // given.
    QCOMPARE(boxes->boxes().last().flags, MessageFlags::OkCancel | MessageFlags::IconInformation);
    QCOMPARE(inrTakenAs(), QStringLiteral("past entry"));
    // A past entry files no encounter: the box for that is ticked and the encounter's group is
    // disabled along with it.
    QVERIFY(control<QCheckBox>(*w, QStringLiteral("ckbNoGVX"))->isChecked());
    QVERIFY(!control<QGroupBox>(*w, QStringLiteral("gbxGVX"))->isEnabled());
    QVERIFY(!control<QPushButton>(*w, QStringLiteral("btnTempSave"))->isEnabled());
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblLastINR"))->text(), QStringLiteral("Old INR:"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), QStringLiteral("3.1"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text(),
             WorkstationFormats::shortDate(lastDate.addDays(-3)));
    QVERIFY(control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden());
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsNewFSEntry"));
}

// Two ways an outside INR becomes the visit's: at once when it is as new as the banner's, or by
// way of the question and the notice when it is 3 days older. Cancelling has to undo both.
void TestMainWindowVisitEntry::cancellingAnOutsideInrPutsTheLastOneBack_data() {
    QTest::addColumn<int>("daysBeforeTheLastInr");
    QTest::addColumn<bool>("pastEntry");
    QTest::newRow("as new as the banner's") << 0 << false;
    QTest::newRow("older, taken as a past entry") << 3 << true;
}

// A cancelled outside INR is not the visit's: the banner, whose INR the visit files, and the local
// order go back to what they were, and the visit files the clinic's lab again.
void TestMainWindowVisitEntry::cancellingAnOutsideInrPutsTheLastOneBack() {
    QFETCH(int, daysBeforeTheLastInr);
    QFETCH(bool, pastEntry);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    // Value and date are kept as the texts on screen, since the banner must come back to just
    // these. The order box is ticked so that its return can be seen, because taking an outside INR
    // unticks it.
    const QString lastInr = control<QLabel>(*w, QStringLiteral("lblINRval"))->text();
    const QString lastDate = control<QLabel>(*w, QStringLiteral("lblINRdate"))->text();
    control<QCheckBox>(*w, QStringLiteral("ckbINROrder"))->setChecked(true);
    offerOutsideInr("3.4", WorkstationFormats::parseShortDate(lastDate)->addDays(-daysBeforeTheLastInr));
    if (pastEntry) {
        boxes->answer(MessageButton::Ok);
        control<QPushButton>(*w, QStringLiteral("btnHistYes"))->click();
        QCOMPARE(inrTakenAs(), QStringLiteral("past entry"));
    }
    // Proof that the outside value did reach the banner; without it the checks after the cancel
    // could pass on a banner that had never changed.
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), QStringLiteral("3.4"));

    // Taking the INR moved the user on to the entry page, so the outside-lab page is brought back
    // before its Cancel is used.
    showPage(*w, QStringLiteral("tsOLD"));
    boxes->answer(MessageButton::Yes);
    control<QPushButton>(*w, QStringLiteral("btnOLDCancel"))->click();
    QCOMPARE(captions(*boxes).last(), QStringLiteral("Update Cancelled"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), lastInr);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text(), lastDate);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblLastINR"))->text(), QStringLiteral("Last INR:"));
    QVERIFY(control<QCheckBox>(*w, QStringLiteral("ckbINROrder"))->isChecked());
    QVERIFY(!control<TOutsideLabPage>(*w, QStringLiteral("tsOLD"))->OutsideLabEntered());
    QCOMPARE(inrTakenAs(), QStringLiteral("current"));
    QVERIFY(control<QPushButton>(*w, QStringLiteral("btnTempSave"))->isEnabled());
    // Nothing is left to cancel.
    const qsizetype asked = boxes->boxes().size();
    // A second Cancel has no outside INR to give up and must not ask. No answer is queued for it.
    control<QPushButton>(*w, QStringLiteral("btnOLDCancel"))->click();
    QCOMPARE(boxes->boxes().size(), asked);
}

// Two ways of saying no to a past entry. Cancelling the notice empties the value alone and stays
// on the page; No to the question cancels the outside data altogether, after a confirmation, and
// leaves the page.
void TestMainWindowVisitEntry::olderOutsideInrTurnedDown() {
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    // Whether the encounter group is enabled is read and not assumed. Both refusals have to leave
    // it as it was found.
    const bool encounterFiled = control<QGroupBox>(*w, QStringLiteral("gbxGVX"))->isEnabled();
    const QDate lastDate =
        *WorkstationFormats::parseShortDate(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text());
    // Run once for each of the two refusals: the first empties the value, so the boxes have to be
    // filled again before the second.
    auto offer = [&] {
        control<QLineEdit>(*w, QStringLiteral("edtOLDPhone"))->setText("207-555-0190");
        offerOutsideInr("3.1", lastDate.addDays(-3));
    };
    // "Yes", then Cancel of the past-INR notice: back to the date, the value emptied.
    offer();
    boxes->answer(MessageButton::Cancel);
    control<QPushButton>(*w, QStringLiteral("btnHistYes"))->click();
    QCOMPARE(inrTakenAs(), QStringLiteral("current"));
    QVERIFY(control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), control<QDateEdit>(*w, QStringLiteral("dtpOLD")));
    QVERIFY(control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden());
    QVERIFY(control<QPushButton>(*w, QStringLiteral("btnTempSave"))->isEnabled());
    QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxGVX"))->isEnabled(), encounterFiled);

    // "No": the outside value is cancelled, after the question whether to.
    offer();
    // The HCT is filled in as well, so that the loop below shows the cancel clearing more than the
    // INR's own boxes.
    control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))->setText("36.5");
    boxes->answer(MessageButton::Yes, "Cancel outside INR data?");
    control<QPushButton>(*w, QStringLiteral("btnHistNo"))->click();
    // "Past INR" is from the first round. In the second, No skips that notice and goes straight to
    // the question about cancelling.
    QCOMPARE(captions(*boxes), (QStringList{"Past INR", "Update Cancelled"}));
    for (QLineEdit *e : {control<QLineEdit>(*w, QStringLiteral("edtOLDINR")),
                         control<QLineEdit>(*w, QStringLiteral("edtOLDLoc")),
                         control<QLineEdit>(*w, QStringLiteral("edtOLDPhone")),
                         control<QLineEdit>(*w, QStringLiteral("edtOLDFax")),
                         control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))})
        QVERIFY(e->text().isEmpty());
    QVERIFY(control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden());
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsHidden"));
    QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxGVX"))->isEnabled(), encounterFiled);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblLastINR"))->text(), QStringLiteral("Last INR:"));
}

// Samuel Okafor (1002) has a visit saved part way through: the outside INR being finished is the
// visit's, so the banner shows it even while the historical question is open.
void TestMainWindowVisitEntry::olderOutsideInrFinishingATemporarySave() {
    // The test means nothing unless the patient has a visit saved part way, so that is checked in
    // the store before the window opens.
    QCOMPARE(server.rows("SELECT temp_save_marker FROM profiles WHERE patient_ien = 1002"),
             QStringList{"TEMPSAVE"});
    QVERIFY(open("1002"));
    showPage(*w, QStringLiteral("tsOLD"));
    const auto lastDate =
        WorkstationFormats::parseShortDate(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text());
    QVERIFY(lastDate);
    control<QCheckBox>(*w, QStringLiteral("ckbINROrder"))->setChecked(true);
    control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->setText("2.8");
    control<QDateEdit>(*w, QStringLiteral("dtpOLD"))->setDate(lastDate->addDays(-3));
    control<QPushButton>(*w, QStringLiteral("btnOLDOK"))->click();
    // With a visit of the patient's own being finished, the banner takes the outside value
    // although it is 3 days older and the panel's question is still open. In
    // olderOutsideInrAsAPastEntry the banner keeps the newer INR until Yes is given.
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), QStringLiteral("2.8"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text(),
             WorkstationFormats::shortDate(lastDate->addDays(-3)));
    QVERIFY(!control<QCheckBox>(*w, QStringLiteral("ckbINROrder"))->isChecked());
    QVERIFY(!control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden());
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsOLD"));
}

// Typing and pasting are treated differently. Keys are filtered one at a time, so a wrong one is
// simply dropped; a pasted value for a number box is taken whole or not at all.
void TestMainWindowVisitEntry::outsideLabKeys() {
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    // The letter, the second point and the third decimal are dropped, so "2a.4.56" leaves "2.45".
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("edtOLDINR")), "2a.4.56");
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->text(), QStringLiteral("2.45"));
    // For the location, letters, digits, blanks and the comma pass, while "#", "-" and the full
    // stop are dropped as typed.
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("edtOLDLoc")), "Lab #2, Main-St.");
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->text(), QStringLiteral("Lab 2, MainSt"));
    control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->clear();
    // insert() enters the text in one piece, as a paste does, without key events. That is why the
    // full stop stays here though it cannot be typed, and the two characters of the line break
    // become a single blank.
    control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->insert(QStringLiteral("ST. BRIGID\r\nLAB"));
    // A pasted line break is a blank; what was pasted is not filtered key by key.
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->text(), QStringLiteral("ST. BRIGID LAB"));
    // Blanks are dropped; digits, brackets, the hyphen and "x" stay. The "x" of "ext" gets through
    // for that reason, which accounts for the last letter of the expected text.
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("edtOLDPhone")), "(207) 555-0190 x12 ext");
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDPhone"))->text(),
             QStringLiteral("(207)555-0190x12x"));
    // The HCT has one decimal where the INR has two: the second 5, the later point and the letters
    // are dropped, leaving "41.5".
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("edtOLDHCT")), "4a1.55.x");
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))->text(), QStringLiteral("41.5"));
    // A value pasted with its flag or unit, or with a decimal too many, is not taken; a plain one is.
    control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->clear();
    // The box is empty before each of the three, and must be empty after them: no part such as the
    // "2.4" of "2.4 H" is picked out.
    for (const char *pasted : {"2.4 H", "INR 2.4", "2.456"})
        control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->insert(QString::fromLatin1(pasted));
    QVERIFY(control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->text().isEmpty());
    control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->insert(QStringLiteral("2.45"));
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->text(), QStringLiteral("2.45"));
    control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))->clear();
    // Two decimals are one too many for an HCT, so this is refused whole, although the same form
    // is accepted for an INR.
    control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))->insert(QStringLiteral("38.25"));
    QVERIFY(control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))->text().isEmpty());
    QVERIFY(boxes->boxes().isEmpty());
}

// An HCT of the last one's day counts as new enough and is taken without a question. Only the
// older rows are asked about; an answer of 0 marks the rows without a box.
void TestMainWindowVisitEntry::outsideHct_data() {
    QTest::addColumn<int>("daysAfterTheLastHct");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("newer than the last HCT") << 1 << 0 << true;
    QTest::newRow("the same day") << 0 << 0 << true;
    QTest::newRow("older, replaced") << -1 << MessageButton::Yes << true;
    QTest::newRow("older, kept") << -1 << MessageButton::No << false;
}

// An HCT alone is an outside lab value: it goes to the "Last HCT" box, unless a newer one is on
// record and the user keeps that; the banner's INR is not touched.
void TestMainWindowVisitEntry::outsideHct() {
    QFETCH(int, daysAfterTheLastHct);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QVERIFY(open());
    showPage(*w, QStringLiteral("tsOLD"));
    const QString bannerInr = control<QLabel>(*w, QStringLiteral("lblINRval"))->text();
    const QString bannerDate = control<QLabel>(*w, QStringLiteral("lblINRdate"))->text();
    const QString lastHct = control<QLabel>(*w, QStringLiteral("lblHCT"))->text();
    const auto lastHctDate =
        WorkstationFormats::parseShortDate(control<QLabel>(*w, QStringLiteral("lblHCTdate"))->text());
    // The dates of the rows are relative to the last HCT on record, so the patient must have one
    // with a readable date.
    QVERIFY(lastHctDate);
    const QDate date = lastHctDate->addDays(daysAfterTheLastHct);
    // The INR box is left empty on purpose. The HCT alone satisfies the check for a value, and no
    // "Lab Value Needed" box may come.
    control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->setText("Lakeside Lab");
    control<QDateEdit>(*w, QStringLiteral("dtpOLD"))->setDate(date);
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("edtOLDHCT")), "36.5");
    if (answer)
        boxes->answer(answer,
                      "More recent HCT already recorded for this patient.\r\ndo you want to replace it?");
    control<QPushButton>(*w, QStringLiteral("btnOLDOK"))->click();
    QCOMPARE(captions(*boxes), answer ? QStringList{"Newer HCT Available"} : QStringList());
    // True for both answers: even when the newer HCT on record is kept, the outside lab counts as
    // entered.
    QVERIFY(control<TOutsideLabPage>(*w, QStringLiteral("tsOLD"))->OutsideLabEntered());
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), bannerInr);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text(), bannerDate);
    QVERIFY(control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden());
    // Taken, value and date move to the "Last HCT" labels together and the entry page comes up.
    // Kept, both labels stay as they were, the typed HCT is cleared, and the user remains on the
    // outside-lab page.
    if (replaced) {
        QCOMPARE(control<QLabel>(*w, QStringLiteral("lblHCT"))->text(), QStringLiteral("36.5"));
        QCOMPARE(control<QLabel>(*w, QStringLiteral("lblHCTdate"))->text(),
                 WorkstationFormats::shortDate(date));
        QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))->text(), QStringLiteral("36.5"));
        QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsNewFSEntry"));
    } else {
        QCOMPARE(control<QLabel>(*w, QStringLiteral("lblHCT"))->text(), lastHct);
        QCOMPARE(control<QLabel>(*w, QStringLiteral("lblHCTdate"))->text(),
                 WorkstationFormats::shortDate(*lastHctDate));
        QVERIFY(control<QLineEdit>(*w, QStringLiteral("edtOLDHCT"))->text().isEmpty());
        QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsOLD"));
    }
}

// The summary repeats values held elsewhere, so it is compared with the controls it is drawn from
// and must follow them when the dosing is accepted, cancelled, or the window activated again.
void TestMainWindowVisitEntry::entrySummary() {
    QVERIFY(open());
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumINR"))->text(),
             control<QLabel>(*w, QStringLiteral("lblINRval"))->text());
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumINRDate"))->text(),
             control<QLabel>(*w, QStringLiteral("lblINRdate"))->text());
    // The note is dated as the server gave the visit's day when the patient was opened.
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumNoteDate"))->text(),
             loggedAnswer(QStringLiteral("QXAM PATIENT")).section(u'^', 6, 6).section(u'@', 0, 0));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumTWD"))->text(),
             control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text());
    // A changed schedule's weekly dose shows at once, not only when the page is shown again.
    const QString before = control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text();
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    type(dayBox(*w, QStringLiteral("edtCM"), 0), "9");
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    // Makes sure that 9 mg on Sunday did alter the weekly total; otherwise the summary could agree
    // with it without having been updated.
    QVERIFY(control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text() != before);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumTWD"))->text(),
             control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text());
    control<QPushButton>(*w, QStringLiteral("btnDD"))->click();
    type(dayBox(*w, QStringLiteral("edtCM"), 0), "3");
    // The second change is cancelled after a first one was accepted. The total goes back to the
    // last entry's, not to the accepted week with 9 mg in it, and the summary goes with it.
    control<QPushButton>(*w, QStringLiteral("btnCanDose"))->click();
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text(), before);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumTWD"))->text(), before);
    // Activation and the page's selection show the same.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QTRY_VERIFY(elsewhere.isActiveWindow());
    QApplication::setActiveWindow(&*w);
    QTRY_VERIFY(w->isActiveWindow());
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsNewFSEntry"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumTWD"))->text(),
             control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text());
}

// One button clears the INR and brings it back, its caption telling which comes next. Banner and
// summary are checked together, as the summary repeats the banner's value.
void TestMainWindowVisitEntry::clearInrAndUndo() {
    QVERIFY(open());
    const QString inr = control<QLabel>(*w, QStringLiteral("lblINRval"))->text();
    const QString date = control<QLabel>(*w, QStringLiteral("lblINRdate"))->text();
    QVERIFY(!inr.isEmpty());
    control<QPushButton>(*w, QStringLiteral("btnClearINR"))->click();
    QVERIFY(control<QLabel>(*w, QStringLiteral("lblINRval"))->text().isEmpty());
    QVERIFY(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text().isEmpty());
    QVERIFY(control<QLabel>(*w, QStringLiteral("lblSumINR"))->text().isEmpty());
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnClearINR"))->text(), QStringLiteral("&Undo"));
    // The cleared INR is kept for "&Undo", which shows it again.
    control<QPushButton>(*w, QStringLiteral("btnClearINR"))->click();
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), inr);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text(), date);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblSumINR"))->text(), inr);
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnClearINR"))->text(), QStringLiteral("C&lear INR"));
    QVERIFY(boxes->boxes().isEmpty());
}

// The last INR panel's colour follows the value it shows: none for a cleared INR, the goal's
// verdict again when it comes back.
void TestMainWindowVisitEntry::lastInrColourFollowsTheValue() {
    QVERIFY(open());
    // The test rests on these two values: 2.0 is the lower end of the goal 2.0-3.0 and counts as
    // in goal, while the 3.4 offered at the end lies above it.
    QCOMPARE(RecordNumbers::fromWorkstation(control<QLabel>(*w, QStringLiteral("lblINRval"))->text()),
             QStringLiteral("2.0"));
    QCOMPARE(RecordNumbers::fromWorkstation(control<TQXComboBox>(*w, QStringLiteral("cbxINRGoal"))->Text()),
             QStringLiteral("2.0-3.0"));
    // The screen reader hears the colour's verdict with the value.
    const auto spoken = [this] {
        return control<QLabel>(*w, QStringLiteral("lblINRval"))->accessibleDescription();
    };
    QCOMPARE(lastInrColour(), TBannerColour::InGoal);
    QCOMPARE(spoken(), QStringLiteral("in goal"));
    control<QPushButton>(*w, QStringLiteral("btnClearINR"))->click();
    QCOMPARE(lastInrColour(), TBannerColour::Plain);
    QCOMPARE(spoken(), QString());
    control<QPushButton>(*w, QStringLiteral("btnClearINR"))->click();
    QCOMPARE(lastInrColour(), TBannerColour::InGoal);
    QCOMPARE(spoken(), QStringLiteral("in goal"));
    // No answer is queued: 3.4 is within the usual range and today's date is not older than the
    // banner's, so it is taken at once and judged against the same goal.
    offerOutsideInr("3.4", Clock::today());
    QCOMPARE(lastInrColour(), TBannerColour::OutOfGoal);
    QCOMPARE(spoken(), QStringLiteral("out of goal"));
}

// Setting the flag clears the INR in the same way as the clear button does, "&Undo" included,
// since the patient was not there to have one taken.
void TestMainWindowVisitEntry::missedAppointmentClearsTheInr() {
    QVERIFY(open());
    const QString inr = control<QLabel>(*w, QStringLiteral("lblINRval"))->text();
    boxes->answer(MessageButton::Ok, "Missed appointment flag set.");
    control<QPushButton>(*w, QStringLiteral("btnMissed"))->click();
    QCOMPARE(captions(*boxes), QStringList{"Flag Set"});
    QCOMPARE(boxes->boxes().last().flags, MessageFlags::IconInformation);
    QVERIFY(control<QLabel>(*w, QStringLiteral("lblINRval"))->text().isEmpty());
    QCOMPARE(control<QPushButton>(*w, QStringLiteral("btnClearINR"))->text(), QStringLiteral("&Undo"));
    // The panel claims nothing about a goal for an INR it no longer shows.
    QCOMPARE(lastInrColour(), TBannerColour::Plain);
    // An outside INR after the cleared one is compared with the cleared one.
    offerOutsideInr("2.2", Clock::today());
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(), QStringLiteral("2.2"));
}

// The flag set, the visit is filed as a missed appointment, on the entry of the INR it cleared.
void TestMainWindowVisitEntry::aMissedAppointmentIsFiledAsOne() {
    QVERIFY(open());
    // Read before the flag is set, because setting it empties the label this date comes from.
    const QDate cleared =
        *WorkstationFormats::parseShortDate(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text());
    boxes->answer(MessageButton::Ok, "Missed appointment flag set.");
    control<QPushButton>(*w, QStringLiteral("btnMissed"))->click();
    // Comment, next draw and kind of visit are filled in so that completing can go through without
    // another box: "Flag Set" must remain the only caption.
    control<QPlainTextEdit>(*w, QStringLiteral("memNewComments"))->setPlainText(QStringLiteral("No show"));
    control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"))->setDate(Clock::today().addDays(14));
    control<QRadioButton>(*w, QStringLiteral("rbSubsequentOffice"))->setChecked(true);
    showPage(*w, QStringLiteral("tsExit"));
    QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("btnComplete")), Qt::LeftButton);
    QCOMPARE(captions(*boxes), QStringList{"Flag Set"});
    // The left join keeps the entry even when no comment line matches; the count would then be 0,
    // which tells a wrongly worded comment from an entry that was not filed at all. The highest
    // entry number is the newest, and entries in progress are left out.
    const QStringList filed = server.rows(QStringLiteral(
        "SELECT e.show_code, e.inr_date, count(l.text) FROM flowsheet_entries e LEFT JOIN flowsheet_lines l "
        "ON l.entry_number = e.entry_number AND l.kind = 'comment' AND l.text LIKE 'Missed Appt; return: %' "
        "WHERE e.patient_ien = 1005 AND e.in_progress = 0 GROUP BY e.entry_number ORDER BY e.entry_number "
        "DESC LIMIT 1"));
    // The columns come back joined by "|": the show code 3, the date of the cleared INR rather
    // than today's, and one comment line starting with the missed-appointment wording.
    QCOMPARE(filed, QStringList{"3|" + cleared.toString(Qt::ISODate) + "|1"});
}

// The same rule as with a visible INR: 3 days older than the cleared one brings the question about
// a past entry, the same date does not.
void TestMainWindowVisitEntry::anOutsideInrAfterAMissedAppointment_data() {
    QTest::addColumn<int>("daysAfterTheClearedInr");
    QTest::addColumn<bool>("askedAboutAPastEntry");
    QTest::newRow("older than the cleared INR") << -3 << true;
    QTest::newRow("as new as the cleared INR") << 0 << false;
}

// The INR "&Missed Appt" cleared from the banner still decides whether an outside INR is the
// visit's or a past entry, though the banner no longer shows it.
void TestMainWindowVisitEntry::anOutsideInrAfterAMissedAppointment() {
    QFETCH(int, daysAfterTheClearedInr);
    QFETCH(bool, askedAboutAPastEntry);
    QVERIFY(open());
    const QDate cleared =
        *WorkstationFormats::parseShortDate(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text());
    boxes->answer(MessageButton::Ok, "Missed appointment flag set.");
    control<QPushButton>(*w, QStringLiteral("btnMissed"))->click();
    QVERIFY(control<QLabel>(*w, QStringLiteral("lblINRdate"))->text().isEmpty());
    showPage(*w, QStringLiteral("tsOLD"));
    offerOutsideInr("2.2", cleared.addDays(daysAfterTheClearedInr));
    // The panel tells whether the question was raised. While it is open the banner stays empty; it
    // does not show the outside INR before the user has decided, nor bring the cleared one back.
    QCOMPARE(!control<QWidget>(*w, QStringLiteral("pnlHistorical"))->isHidden(), askedAboutAPastEntry);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblINRval"))->text(),
             askedAboutAPastEntry ? QString() : QStringLiteral("2.2"));
}

// Follows the comments through accepting, an unfinished outside lab and cancelling.
void TestMainWindowVisitEntry::entryComments() {
    QVERIFY(open());
    // Every visit has its comments, whether or not an entry was saved for later.
    QVERIFY(control<QPlainTextEdit>(*w, QStringLiteral("memNewComments"))->isVisible());
    QVERIFY(control<QPushButton>(*w, QStringLiteral("btnNewOK"))->isVisible());
    // The field is addressed with its page's name in front, which settles which edtPN is meant.
    // Return in it moves the focus on to the comments instead of pressing a button.
    control<QLineEdit>(*w, QStringLiteral("tsNewFSEntry/edtPN"))->setFocus();
    QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("tsNewFSEntry/edtPN")), "Call if bruising");
    QTest::keyClick(control<QLineEdit>(*w, QStringLiteral("tsNewFSEntry/edtPN")), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), control<QPlainTextEdit>(*w, QStringLiteral("memNewComments")));
    // Accepted with nothing written, the comments are filled with "NONE", so that an empty entry
    // is a stated one. The page is then left.
    control<QPushButton>(*w, QStringLiteral("btnNewOK"))->click();
    QVERIFY(control<TNewEntryPage>(*w, QStringLiteral("tsNewFSEntry"))->EntryCommentsAccepted());
    QCOMPARE(control<QPlainTextEdit>(*w, QStringLiteral("memNewComments"))->toPlainText(),
             QStringLiteral("NONE"));
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsHidden"));

    // A location typed but not accepted sends the user back to the outside lab.
    showPage(*w, QStringLiteral("tsNewFSEntry"));
    // A location alone is an outside lab begun but not finished. OK on the comments leads to that
    // page without a message box, so the data is not left behind unnoticed.
    control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->setText("Lakeside Lab");
    control<QPushButton>(*w, QStringLiteral("btnNewOK"))->click();
    QCOMPARE(currentPage(*w, QStringLiteral("pcInfo")), QStringLiteral("tsOLD"));

    // Cancelling takes back the earlier acceptance as well, and clears both the comments, "NONE"
    // included, and the line above them.
    control<QPushButton>(*w, QStringLiteral("btnNewCancel"))->click();
    QVERIFY(!control<TNewEntryPage>(*w, QStringLiteral("tsNewFSEntry"))->EntryCommentsAccepted());
    QVERIFY(control<QPlainTextEdit>(*w, QStringLiteral("memNewComments"))->toPlainText().isEmpty());
    QVERIFY(control<QLineEdit>(*w, QStringLiteral("tsNewFSEntry/edtPN"))->text().isEmpty());
    QVERIFY(boxes->boxes().isEmpty());
}

// Supplies main() with the QApplication the widgets need and runs the class's slots. The moc
// output is included below it because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestMainWindowVisitEntry)
#include "tst_visit_entry.moc"
