/*
 * Tests the inactivity timer and the countdown window it opens before the application is closed.
 * The timer and the clock speed are shared by the whole process, so cleanup() resets both after
 * each test. StartInactivityTimer() takes the action that closes and a condition that decides
 * whether to close without a countdown. An interval is set after the start, because it has no
 * effect while there is no timer.
 */
#include "Clock.h"
#include "ModalAnswer.h"
#include "fTimeout.h"
#include "uInit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Records every countdown window that is shown, so a test can tell "closed without warning" from
// "closed after the countdown".
class CountdownWatcher : public QObject {
public:
    int shown = 0;
    // A filter on the application object sees events for every object in its thread, so the
    // watcher needs no pointer to a countdown window created elsewhere.
    CountdownWatcher() { qApp->installEventFilter(this); }
    ~CountdownWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && qobject_cast<TfrmTimeout *>(watched))
            ++shown;
        // False lets the event continue, so watching does not change what is being tested.
        return false;
    }
};

} // namespace

class TestTimeout : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void startupConditionClosesAtOnce();
    void countdownShowsTwentyThenCountsDown();
    void nobodyAnsweringTimesOut();
    void continuingRestartsTheFullInterval_data();
    void continuingRestartsTheFullInterval();
    void userInputRestartsTheInterval_data();
    void userInputRestartsTheInterval();
    void keyReleaseInAModalWindowRestarts();
    void secondStartIsIgnoredAndIntervalNeedsATimer();
};

// This runs even after a failed test, so a running timer or a raised speed cannot leak into the
// next one.
void TestTimeout::cleanup() {
    StopInactivityTimer();
    Clock::setTimerSpeed(1);
}

void TestTimeout::startupConditionClosesAtOnce() {
    Clock::setTimerSpeed(1000);
    CountdownWatcher watcher;
    bool closed = false;
    // The condition returns true, so the closing action must run with no countdown shown in
    // between.
    StartInactivityTimer([&] { closed = true; }, [] { return true; });
    QTRY_VERIFY(closed);
    QVERIFY(InactivityTimedOut());
    QCOMPARE(watcher.shown, 0);
    QVERIFY(!InactivityTimer()->isActive());
}

void TestTimeout::countdownShowsTwentyThenCountsDown() {
    TfrmTimeout countdown;
    QCOMPARE(countdown.windowTitle(), QString("ZEP Timeout"));
    QCOMPARE(countdown.cmdContinue->text(), QString("Don't Close ZEP"));
    QCOMPARE(countdown.lblCount->text(), QString("20"));
    // The first step waits five seconds and the later ones a second each. Going from 20 to 0 takes
    // 20 steps, or 5 + 19 x 1 = 24 seconds.
    QCOMPARE(countdown.timCountDown->interval(), 5000);
    countdown.show();

    // The steps are called directly, so the whole count is checked without waiting for the timer.
    countdown.timCountDownTimer();
    QCOMPARE(countdown.lblCount->text(), QString("19"));
    QCOMPARE(countdown.timCountDown->interval(), 1000);
    for (int expected = 18; expected >= 1; --expected) {
        countdown.timCountDownTimer();
        QCOMPARE(countdown.lblCount->text(), QString::number(expected));
        QVERIFY(countdown.isVisible());
    }
    countdown.timCountDownTimer();
    QCOMPARE(countdown.lblCount->text(), QString("0"));
    QVERIFY(!countdown.isVisible());
    QVERIFY(!countdown.timCountDown->isActive());
    // False here means the countdown ran out, as opposed to the user choosing to continue.
    QVERIFY(!countdown.FContinue);
}

void TestTimeout::nobodyAnsweringTimesOut() {
    Clock::setTimerSpeed(1000);
    CountdownWatcher watcher;
    bool closed = false;
    StartInactivityTimer([&] { closed = true; }, [] { return false; });
    SetInactivityInterval(300 * 1000);
    // At speed 1000, the 300 seconds of inactivity and the 24 of countdown shrink to about a third
    // of a second, well inside this limit.
    QTRY_VERIFY_WITH_TIMEOUT(closed, 10000);
    QCOMPARE(watcher.shown, 1);
    QVERIFY(InactivityTimedOut());
    QVERIFY(!InactivityTimer()->isActive());
}

void TestTimeout::continuingRestartsTheFullInterval_data() {
    QTest::addColumn<bool>("useEscape");
    QTest::newRow("Don't Close ZEP") << false;
    QTest::newRow("Esc") << true;
}

void TestTimeout::continuingRestartsTheFullInterval() {
    QFETCH(bool, useEscape);
    // A short interval at real speed: the countdown then lasts long enough to be answered. The
    // interval is lengthened while the countdown is open so that no second countdown follows.
    const int interval = 60000;
    bool closed = false, answered = false;
    answerModal<TfrmTimeout>([&](TfrmTimeout *countdown) {
        answered = true;
        // The field is written before the countdown is answered, so the restart that follows the
        // answer picks up the long interval.
        InactivityTimer()->uTimeoutInterval = interval;
        if (useEscape)
            QTest::keyClick(countdown, Qt::Key_Escape);
        else
            QTest::mouseClick(countdown->cmdContinue, Qt::LeftButton);
    });
    StartInactivityTimer([&] { closed = true; }, [] { return false; });
    SetInactivityInterval(50);
    QTRY_VERIFY(answered);
    // The answer sets its flag before it clicks, so the flag alone does not show that the
    // countdown has closed. The timer is examined only after that.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!closed);
    QVERIFY(!InactivityTimedOut());
    QVERIFY(InactivityTimer()->isActive());
    QCOMPARE(InactivityTimer()->interval(), interval);
}

void TestTimeout::userInputRestartsTheInterval_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("key release") << "key" << true;
    QTest::newRow("mouse click") << "click" << true;
    QTest::newRow("double click") << "double" << true;
    // Moving the mouse alone does not count as activity.
    QTest::newRow("mouse movement") << "move" << false;
}

void TestTimeout::userInputRestartsTheInterval() {
    QFETCH(QString, input);
    QFETCH(bool, restarts);
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const int interval = 60000;
    StartInactivityTimer([] {}, [] { return false; });
    SetInactivityInterval(interval);
    TACTimeoutTimer *timer = InactivityTimer();
    // At least 100 ms must have passed, so that a restart shows as a clear rise in the remaining
    // time.
    QTRY_VERIFY(timer->remainingTime() < interval - 100);
    const int before = timer->remainingTime();

    if (input == "key")
        QTest::keyRelease(edit, Qt::Key_A);
    else if (input == "click")
        QTest::mouseClick(edit, Qt::LeftButton);
    else if (input == "double")
        QTest::mouseDClick(edit, Qt::LeftButton);
    else
        QTest::mouseMove(edit, QPoint(5, 5));

    const int after = timer->remainingTime();
    // Without a restart the remaining time can only stay or fall, so a rise proves one. With
    // 59,890 ms left, for example, a restart brings it back to about 60,000.
    QCOMPARE(after > before, restarts);
}

void TestTimeout::keyReleaseInAModalWindowRestarts() {
    const int interval = 60000;
    StartInactivityTimer([] {}, [] { return false; });
    SetInactivityInterval(interval);
    TACTimeoutTimer *timer = InactivityTimer();

    QDialog modal;
    auto *edit = new QLineEdit(&modal);
    (new QVBoxLayout(&modal))->addWidget(edit);
    // The -1 marks a reading that was never taken. QTimer also returns -1 for an inactive timer,
    // so the check for zero or more covers both cases.
    int before = -1, after = -1;
    // exec() blocks, so the typing is queued beforehand and runs inside the dialog's own event
    // loop.
    QTimer::singleShot(0, &modal, [&] {
        QTRY_VERIFY(timer->remainingTime() < interval - 100);
        before = timer->remainingTime();
        QTest::keyClicks(edit, "warfarin");
        after = timer->remainingTime();
        modal.accept();
    });
    modal.exec();
    QVERIFY(before >= 0);
    QVERIFY(after > before);
    // The input must also reach the field: noticing activity may not swallow the keys.
    QCOMPARE(edit->text(), QString("warfarin"));
}

void TestTimeout::secondStartIsIgnoredAndIntervalNeedsATimer() {
    SetInactivityInterval(10);
    // Setting an interval must not create a timer. This also relies on earlier tests having
    // stopped theirs.
    QVERIFY(InactivityTimer() == nullptr);

    Clock::setTimerSpeed(1000);
    int first = 0, second = 0;
    StartInactivityTimer([&] { ++first; }, [] { return true; });
    // The second start neither replaces the first closing action nor adds to it, so only the first
    // counter moves.
    StartInactivityTimer([&] { ++second; }, [] { return true; });
    QTRY_COMPARE(first, 1);
    QCOMPARE(second, 0);
}

QTEST_MAIN(TestTimeout)
#include "tst_timeout.moc"
