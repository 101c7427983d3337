// An inactivity time-out while the main window is still starting: the sign-on window left alone
// closes the program at once, without the countdown. (Leaving every event loop is part of it, so
// this test has a program of its own.)
#include "Clock.h"
#include "Loginfrm.h"
#include "QXNet.h"
#include "ServerProcess.h"
#include "SignOnDialogs.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"
#include "fTimeout.h"
#include "uInit.h"

#include <QApplication>
#include <QTest>

namespace {

class WindowWatcher : public QObject {
public:
    int countdowns = 0;
    int signOnWindows = 0;
    WindowWatcher() { qApp->installEventFilter(this); }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (qobject_cast<TfrmTimeout *>(watched))
                ++countdowns;
            else if (qobject_cast<TfrmSignon *>(watched))
                ++signOnWindows;
        }
        return false;
    }
};

} // namespace

class TestMainWindowTimeout : public QObject {
    Q_OBJECT
private slots:
    void signOnLeftAloneClosesWithoutTheCountdown() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        SetSignOnWindows(std::make_shared<TSignOnDialogs>());
        // Two minutes of waiting pass in a fraction of a second.
        Clock::setTimerSpeed(1000);
        WindowWatcher watcher;
        TfrmAnticoagulate w;
        const int callsBefore = LoggedCallCount();
        const bool started =
            w.FormCreate({"S=127.0.0.1", "P=" + QString::number(uint(server.port())), "D=1005"});
        Clock::setTimerSpeed(1);
        QVERIFY(!started);
        QCOMPARE(watcher.signOnWindows, 1);
        QCOMPARE(watcher.countdowns, 0);
        QVERIFY(InactivityTimedOut());
        QVERIFY(!w.isVisible());
        // The start-up never reached the patient's record.
        for (int i = callsBefore; i < LoggedCallCount(); ++i) {
            QStringList call;
            LoadLoggedCall(i, call);
            QVERIFY2(call.value(0) != QLatin1String("QXAM PATIENT"), "the patient was looked up");
        }
        SharedBroker()->SetConnected(false);
    }
};

QTEST_MAIN(TestMainWindowTimeout)
#include "tst_window_timeout.moc"
