/*
 * Checks the window that pages through the logged broker calls, from its captions to the log
 * capacity it sets on closing. The tests fill the process-wide call log with numbered calls, open
 * the window, and compare its text with what entry() builds for the same number. The log and its
 * capacity are shared by the whole program, so init() resets both before each test. LoadNewest()
 * is called by the tests that build the window themselves, while ShowBrokerCallLog() is tested as
 * the complete modal path.
 */
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "TemporarySettings.h"
#include "fxBroker.h"
#include "fxBrokerUpDown.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The text expected for call(n), line by line. The two functions have to change together: the time
// 10:00 appears as "10:00:00.0 a", 1 millisecond as "00:00:00.1", and the empty parameter list as
// a heading with only the blank line after it.
QStringList entry(int n) {
    return {QStringLiteral("QXAM CALL %1").arg(n),
            "Ran at:10:00:00.0 a",
            "Run time:00:00:00.1",
            " ",
            "Params ------------------------------------------------------------------",
            " ",
            "Results -----------------------------------------------------------------",
            QStringLiteral("result of %1").arg(n)};
}

// The call that entry(n) shows.
TLoggedCall call(int n) {
    TLoggedCall logged;
    logged.rpcName = QStringLiteral("QXAM CALL %1").arg(n);
    logged.ranAt = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    logged.runMilliseconds = 1;
    logged.results = {QStringLiteral("result of %1").arg(n)};
    return logged;
}

// Both ends are included, and the calls go in with the lowest number first, so the highest is the
// newest.
void logCalls(int from, int to) {
    for (int n = from; n <= to; ++n)
        CallLog().Add(call(n));
}

QString shown(const TfrmBroker &window) {
    return window.memData->toPlainText();
}

} // namespace

class TestFxBroker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void windowAndControls();
    void pagesThroughSixtyCalls();
    void callsWhileOpenDoNotMoveTheNewest();
    void capacityOnClose_data();
    void capacityOnClose();
    void cursorKeysStepTheNumber();
    void showBrokerCallLogOpensModallyAndEscapeCloses();
    void rltWithoutTheKey();

private:
    TemporarySettings settings;
};

void TestFxBroker::init() {
    // Calls and capacity left by an earlier test would shift the numbers that the paging tests
    // count on.
    CallLog().Clear();
    SetLogCapacity(100);
}

void TestFxBroker::windowAndControls() {
    TfrmBroker window;
    QCOMPARE(window.windowTitle(), "Broker Calls");
    QCOMPARE(window.lblMaxCalls->text(), "Max Calls Retained");
    QCOMPARE(window.txtMaxCalls->accessibleName(), "Max Calls Retained");
    QCOMPARE(window.btnRLT->text(), "RLT");
    QCOMPARE(window.cmdPrev->text(), "Prev");
    QCOMPARE(window.cmdNext->text(), "Next");
    QVERIFY(!window.cmdPrev->icon().isNull());
    QVERIFY(!window.cmdNext->icon().isNull());
    QVERIFY(window.memData->isReadOnly());
    QCOMPARE(window.memData->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window.memData->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window.udMax->Min(), 1);
    QCOMPARE(window.txtMaxCalls->text(), "100"); // the log's capacity
    QVERIFY(!(window.windowFlags() & Qt::WindowMinMaxButtonsHint));
    // The control's object name is the same as its member name, so it can also be found by name.
    QCOMPARE(window.findChild<QWidget *>("txtMaxCalls"), window.txtMaxCalls);
}

void TestFxBroker::pagesThroughSixtyCalls() {
    // Set before logging, so that the log drops its oldest calls: of 60 calls the last 50 stay,
    // numbers 11 to 60.
    SetLogCapacity(50);
    logCalls(1, 60);
    TfrmBroker window;
    QCOMPARE(window.txtMaxCalls->text(), "50");
    window.LoadNewest();
    window.show();
    QCOMPARE(shown(window), entry(60).join('\n'));
    QCOMPARE(window.lblCallID->text(), "Last Call Minus: 0");
    // The cursor at position 0 means that a call is shown from its first line; the same is checked
    // again after paging.
    QCOMPARE(window.memData->textCursor().position(), 0);
    saveScreenshot(&window, "broker_calls");

    // From call 60, 49 steps back lead to 60 - 49 = 11, the oldest one kept.
    for (int press = 1; press <= 49; ++press)
        QTest::mouseClick(window.cmdPrev, Qt::LeftButton);
    QCOMPARE(window.lblCallID->text(), "Last Call Minus: 49");
    QCOMPARE(shown(window), entry(11).join('\n'));
    // One press more at the oldest call changes neither the label nor the text.
    QTest::mouseClick(window.cmdPrev, Qt::LeftButton);
    QCOMPARE(window.lblCallID->text(), "Last Call Minus: 49");
    QCOMPARE(shown(window), entry(11).join('\n'));

    QTest::mouseClick(window.cmdNext, Qt::LeftButton);
    QCOMPARE(window.lblCallID->text(), "Last Call Minus: 48");
    QCOMPARE(shown(window), entry(12).join('\n'));
    QCOMPARE(window.memData->textCursor().position(), 0);
}

void TestFxBroker::callsWhileOpenDoNotMoveTheNewest() {
    logCalls(1, 3);
    TfrmBroker window;
    window.LoadNewest();
    QTest::mouseClick(window.cmdPrev, Qt::LeftButton);
    // Logged while the window is open. The window keeps to the calls it had when it loaded: the
    // first Next goes from call 2 to call 3, and the second stays there instead of reaching 4 or
    // 5.
    logCalls(4, 5);
    QTest::mouseClick(window.cmdNext, Qt::LeftButton);
    QTest::mouseClick(window.cmdNext, Qt::LeftButton);
    QCOMPARE(window.lblCallID->text(), "Last Call Minus: 0");
    QCOMPARE(shown(window), entry(3).join('\n'));
}

void TestFxBroker::capacityOnClose_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("capacity");
    QTest::newRow("a number") << "12" << 12;
    // Text that is no number falls back to 5, whereas a number below 1 is ignored and the capacity
    // of 50 stays.
    QTest::newRow("not a number gives 5") << "x" << 5;
    QTest::newRow("empty gives 5") << "" << 5;
    QTest::newRow("0 leaves it") << "0" << 50;
    QTest::newRow("negative leaves it") << "-3" << 50;
}

void TestFxBroker::capacityOnClose() {
    QFETCH(QString, typed);
    QFETCH(int, capacity);
    SetLogCapacity(50);
    TfrmBroker window;
    window.show();
    // The field opens with the current capacity, so without clearing it the typed text would be
    // mixed with the 50.
    window.txtMaxCalls->clear();
    QTest::keyClicks(window.txtMaxCalls, typed);
    // The capacity is read after the close, which is when the typed number has to have taken
    // effect.
    window.close();
    QCOMPARE(LogCapacity(), capacity);
}

void TestFxBroker::cursorKeysStepTheNumber() {
    SetLogCapacity(2);
    TfrmBroker window;
    window.show();
    QTest::keyClick(window.txtMaxCalls, Qt::Key_Up);
    QCOMPARE(window.txtMaxCalls->text(), "3");
    // The first two presses go from 3 to 2 and 1; the other three must have no effect.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(window.txtMaxCalls, Qt::Key_Down);
    QCOMPARE(window.txtMaxCalls->text(), "1"); // never below 1
    window.txtMaxCalls->setText("40");
    // The step starts from the text in the field, here 40, and not from the last number reached
    // with the keys.
    QTest::mouseClick(window.udMax->btnUp, Qt::LeftButton);
    QCOMPARE(window.txtMaxCalls->text(), "41");
    window.close();
    QCOMPARE(LogCapacity(), 41);
}

void TestFxBroker::showBrokerCallLogOpensModallyAndEscapeCloses() {
    logCalls(1, 2);
    QString label, text;
    bool modal = false;
    // Set up before ShowBrokerCallLog(), which does not return until the window closes. The lambda
    // copies what it sees into local variables, because the window is not there to be asked
    // afterwards.
    answerModal<TfrmBroker>([&](TfrmBroker *window) {
        modal = window->isModal();
        label = window->lblCallID->text();
        text = shown(*window);
        window->txtMaxCalls->setText("7");
        // Escape has to apply the typed capacity just as closing does, hence the 7 checked below.
        QTest::keyClick(window, Qt::Key_Escape);
    });
    ShowBrokerCallLog();
    QVERIFY(modal);
    QCOMPARE(label, "Last Call Minus: 0");
    QCOMPARE(text, entry(2).join('\n'));
    QCOMPARE(LogCapacity(), 7);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFxBroker::rltWithoutTheKey() {
    // Without a session the key question goes unanswered, and unanswered means no key.
    MessageBoxResponder responder;
    responder.answer(MessageButton::Ok, "How'd you get in here, anyway?!");
    // Queued without a text, since the second box contains a measured time that differs from run
    // to run; its form is checked further down.
    responder.answer(MessageButton::Ok);
    TfrmBroker window;
    window.show();
    QTest::mouseClick(window.btnRLT, Qt::LeftButton);
    QCOMPARE(responder.boxes().size(), 2);
    QCOMPARE(responder.boxes()[0].caption, "It's a Miracle!");
    QCOMPARE(responder.boxes()[0].flags, MessageFlags::Ok);
    const MessageBoxResponder::Box &lapsed = responder.boxes()[1];
    QCOMPARE(lapsed.caption, "NOTE: Strictly relative indicator:");
    QCOMPARE(lapsed.flags, MessageFlags::Ok);
    QVERIFY2(QRegularExpression("^Lapsed time \\(milliseconds\\) = \\d+\\.$").match(lapsed.text).hasMatch(),
             qPrintable(lapsed.text));
    QCOMPARE(LoggedCallCount(), 0); // a call before any connection logs nothing
}

QTEST_MAIN(TestFxBroker)
#include "tst_fxbroker.moc"
