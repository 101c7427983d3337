// Signing on through the real sign-on windows against a live anticoag-server: typing into the
// windows by control name as a user would.
#include "../gui/tst_signon_helpers.h"
#include "Loginfrm.h"
#include "ModalAnswer.h"
#include "RpcSLogin.h"
#include "Screenshot.h"
#include "SelDiv.h"
#include "ServerProcess.h"
#include "SignOnDialogs.h"
#include "TemporarySettings.h"
#include "Trpcb.h"
#include "VCEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <memory>

namespace {

// Types both codes and presses OK; with an empty verify code only the access field is filled.
void typeCodes(TfrmSignon *window, const QString &access, const QString &verify = {}) {
    QTest::keyClicks(window->accessCode, access);
    if (!verify.isEmpty())
        QTest::keyClicks(window->verifyCode, verify);
    // The click is handled before mouseClick returns, so answers to any windows or boxes it opens
    // must be arranged before typeCodes is called.
    QTest::mouseClick(window->btnOk, Qt::LeftButton);
}

} // namespace

// Most of the work happens inside connect(), which runs the whole sign-on. A test first arranges
// with answerWindow what to do when a window comes up; that code then types into the windows while
// connect() is still waiting, and checks on the outcome follow once it returns. The tests share
// one server, except the one that changes a code and starts its own.
class TestSignonWindowsE2E : public QObject {
    Q_OBJECT
    ServerProcess server;
    std::unique_ptr<TemporarySettings> settings;

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.start(), qPrintable(server.error()));
    }
    void init() { settings = std::make_unique<TemporarySettings>(); }
    // Dropped here so that the old settings are gone before init() builds the next; assigning over
    // them would build the new one first.
    void cleanup() { settings.reset(); }

    void aProviderSignsOnByTypingIntoTheWindow();
    void bothCodesInTheAccessField();
    void bothFieldsEmptyCancels();
    void wrongCodesKeepTheWindowOpenUntilTheAttemptLimit();
    void anExpiredCodeIsChangedOnTheWay();
    void cancellingTheChangeLeavesTheUserUnsigned();
    void aUserOfTwoDivisionsPicksOne();
    void aChangeAskedForAfterSigningOnMayBeCancelled();

private:
    // A port of 0 stands for the shared server. The broker comes back unconnected, with the real
    // dialogs as its sign-on layer.
    std::unique_ptr<TRPCBroker> newBroker(quint16 port = 0) {
        auto broker = std::make_unique<TRPCBroker>();
        broker->SetServer("127.0.0.1");
        broker->SetListenerPort(port ? port : server.port());
        broker->SetSignOnLayer(std::make_shared<TSignOnSequence>(std::make_shared<TSignOnDialogs>()));
        return broker;
    }
    // Connects; the broker error text when the sign-on failed, empty when it succeeded.
    static QString connect(TRPCBroker &broker) {
        // The name hides QObject::connect inside this class, so signal connections here are
        // written with QObject:: in full. The broker's own error text is preferred; the
        // exception's message is used when that is empty.
        try {
            broker.SetConnected(true);
        } catch (const EBrokerError &error) {
            return broker.RPCBError().isEmpty() ? error.Message : broker.RPCBError();
        }
        return QString();
    }
};

void TestSignonWindowsE2E::aProviderSignsOnByTypingIntoTheWindow() {
    auto broker = newBroker();
    answerWindow<TfrmSignon>([this](TfrmSignon *window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Tarsa Sign-on"));
        QCOMPARE(window->lblServer->text(), QStringLiteral("ANTICOAG-DEMO"));
        QCOMPARE(window->lblVolume->text(), QStringLiteral("DEMO"));
        QCOMPARE(window->lblUCI->text(), QStringLiteral("ACM"));
        QCOMPARE(window->lblPort->text(), QString::number(uint(server.port())));
        // Waits with the event loop running, because the text may not be there yet when the window
        // opens.
        QTRY_VERIFY(!window->introText->toPlainText().isEmpty());
        QCOMPARE(window->focusWidget(), window->accessCode);
        QVERIFY(!saveScreenshot(window, QStringLiteral("signon-window")).isEmpty());
        // Typed in small letters, though the other tests give the same codes in capitals: both
        // forms have to sign on.
        typeCodes(window, "demoprov1", "provider#1");
    });
    QCOMPARE(connect(*broker), QString());
    QVERIFY(broker->Connected());
    QCOMPARE(broker->User().DUZ, QStringLiteral("101"));
    QCOMPARE(broker->User().Name, QStringLiteral("PROVIDER,DEMO"));
    QVERIFY(broker->CreateContext("QXAM ANTICOAGULATION CONTEXT"));
}

// Typing "DEMOPROV1;PROVIDER#1" in the access field alone has to be split at the semicolon into
// the two fields by the time the window closes.
void TestSignonWindowsE2E::bothCodesInTheAccessField() {
    auto broker = newBroker();
    QString shownAccess, shownVerify;
    answerWindow<TfrmSignon>([&](TfrmSignon *window) {
        QTest::keyClicks(window->accessCode, "DEMOPROV1;PROVIDER#1");
        // The window closes during the click; what the fields held is read as it goes.
        QObject::connect(window, &QDialog::finished, window, [&, window] {
            shownAccess = window->accessCode->text();
            shownVerify = window->verifyCode->text();
        });
        QTest::mouseClick(window->btnOk, Qt::LeftButton);
    });
    QCOMPARE(connect(*broker), QString());
    QCOMPARE(shownAccess, QStringLiteral("DEMOPROV1"));
    QCOMPARE(shownVerify, QStringLiteral("PROVIDER#1"));
    QCOMPARE(broker->User().DUZ, QStringLiteral("101"));
}

void TestSignonWindowsE2E::bothFieldsEmptyCancels() {
    auto broker = newBroker();
    answerWindow<TfrmSignon>([](TfrmSignon *window) { QTest::mouseClick(window->btnOk, Qt::LeftButton); });
    const QString error = connect(*broker);
    QVERIFY(!broker->Connected());
    QVERIFY2(error.contains("Sign-on was not completed."), qPrintable(error));
    QVERIFY2(error.endsWith("\nUser Cancelled Login Process"), qPrintable(error));
}

void TestSignonWindowsE2E::wrongCodesKeepTheWindowOpenUntilTheAttemptLimit() {
    auto broker = newBroker();
    BoxRecorder boxes;
    int attemptsSeenOpen = 0;
    answerWindow<TfrmSignon>([&](TfrmSignon *window) {
        // Three wrong tries are made: the first two leave the window open with a box each, the
        // third ends the sign-on. That gives 2 in attemptsSeenOpen and 3 recorded boxes.
        for (const char *verify : {"WRONG#1", "WRONG#2"}) {
            boxes.answerNext();
            typeCodes(window, "DEMOPROV1", verify);
            QVERIFY(window->isVisible());
            // Were the fields not emptied, the next try would be typed onto the end of the last
            // one.
            QCOMPARE(window->accessCode->text(), QString());
            QCOMPARE(window->verifyCode->text(), QString());
            QCOMPARE(window->focusWidget(), window->accessCode);
            // Reached only if the checks above pass, as a failing one returns from the lambda, so
            // the count shows that both rounds ran to the end.
            ++attemptsSeenOpen;
        }
        boxes.answerNext();
        typeCodes(window, "DEMOPROV1", "WRONG#3");
    });
    const QString error = connect(*broker);
    QCOMPARE(attemptsSeenOpen, 2);
    QVERIFY(!broker->Connected());
    QVERIFY2(error.contains("Sign-on was not completed."), qPrintable(error));
    QCOMPARE(boxes.texts.size(), 3);
    QCOMPARE(boxes.icons,
             (QList<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Critical, QMessageBox::Critical}));
    QVERIFY2(boxes.texts.last().contains("Too many invalid sign-on attempts"),
             qPrintable(boxes.texts.last()));
}

void TestSignonWindowsE2E::anExpiredCodeIsChangedOnTheWay() {
    // The change stays on the server: a server of its own keeps the other tests' demo data as it was.
    ServerProcess ownServer;
    QVERIFY2(ownServer.start(), qPrintable(ownServer.error()));
    auto broker = newBroker(ownServer.port());
    BoxRecorder boxes;
    // The answers are nested in the order the windows come: the warning box, the change window,
    // then the box that confirms the change. Each is arranged before the step that opens it, and
    // typeCodes sets it all off.
    answerWindow<TfrmSignon>([&](TfrmSignon *window) {
        boxes.answerNext();
        answerWindow<TfrmVCEdit>([&, window](TfrmVCEdit *change) {
            QVERIFY(!window->isEnabled());
            QCOMPARE(change->windowTitle(), QStringLiteral("Change Tarsa Verify Code"));
            // The old code is carried over from the sign-on window and cannot be edited, so only
            // the new one is typed, twice.
            QCOMPARE(change->edtOldVC->text(), QStringLiteral("EXPIRED#1"));
            QVERIFY(!change->edtOldVC->isEnabled());
            QTest::keyClicks(change->edtNewVC, "fresh.code42");
            QTest::keyClicks(change->edtConfirmVC, "fresh.code42");
            QVERIFY(!saveScreenshot(change, QStringLiteral("signon-verify-code")).isEmpty());
            boxes.answerNext();
            QTest::keyClick(change->edtConfirmVC, Qt::Key_Return);
        });
        typeCodes(window, "DEMOEXP1", "EXPIRED#1");
    });
    QCOMPARE(connect(*broker), QString());
    QCOMPARE(boxes.texts, (QStringList{"You must change your VERIFY CODE at this time.",
                                       "Your VERIFY CODE has been changed"}));
    QCOMPARE(boxes.icons.first(), QMessageBox::Warning);
    QCOMPARE(broker->User().DUZ, QStringLiteral("102"));

    // The new code, sent in capitals, is the one that signs on now.
    auto again = newBroker(ownServer.port());
    again->SetAccessVerifyCodes("DEMOEXP1;FRESH.CODE42");
    QCOMPARE(connect(*again), QString());
}

// Cancelling leaves the code as it was, so the shared server can be used. The user is not signed
// on, as an expired code has to be changed first.
void TestSignonWindowsE2E::cancellingTheChangeLeavesTheUserUnsigned() {
    auto broker = newBroker();
    BoxRecorder boxes;
    answerWindow<TfrmSignon>([&](TfrmSignon *window) {
        boxes.answerNext();
        answerWindow<TfrmVCEdit>([&](TfrmVCEdit *change) {
            boxes.answerNext();
            QTest::mouseClick(change->btnCancel, Qt::LeftButton);
        });
        typeCodes(window, "DEMOEXP1", "EXPIRED#1");
    });
    const QString error = connect(*broker);
    QVERIFY(!broker->Connected());
    QVERIFY2(error.contains("Sign-on was not completed."), qPrintable(error));
    // The second box; the first is the one that demands the change. value() gives an empty text if
    // it never came, so the check fails without reading past the end.
    QCOMPARE(boxes.texts.value(1),
             QStringLiteral("Your VERIFY code was not changed.\nYou chose to cancel the change.\n"));
}

void TestSignonWindowsE2E::aUserOfTwoDivisionsPicksOne() {
    auto broker = newBroker();
    QStringList items;
    QString preselected;
    answerWindow<TfrmSignon>([&](TfrmSignon *signon) {
        // The division window comes once the sign-on window has closed.
        answerWindow<TSelDivForm>([&](TSelDivForm *window) {
            for (int i = 0; i < window->DivListBox->count(); ++i)
                items.append(window->DivListBox->item(i)->text());
            // currentItem() is null when no row is selected; the empty text then fails the check
            // after the sign-on.
            preselected =
                window->DivListBox->currentItem() ? window->DivListBox->currentItem()->text() : QString();
            window->DivListBox->setCurrentRow(window->DivListBox->count() - 1);
            QTest::mouseClick(window->btnOK, Qt::LeftButton);
        });
        typeCodes(signon, "DEMODIV1", "DIVISION#1");
    });
    QCOMPARE(connect(*broker), QString());
    QCOMPARE(items.size(), 2);
    QVERIFY2(!preselected.isEmpty(), "the default division is not pre-selected");
    const QString picked = items.last();
    // The list text starts with the division in brackets. For "(500) CLINIC" the closing bracket
    // is at 4, so mid(1, 3) gives "500".
    QCOMPARE(broker->User().Division, picked.mid(1, picked.indexOf(u')') - 1));
}

void TestSignonWindowsE2E::aChangeAskedForAfterSigningOnMayBeCancelled() {
    auto broker = newBroker();
    BoxRecorder boxes;
    bool changeShown = false;
    answerWindow<TfrmSignon>([&](TfrmSignon *window) {
        answerWindow<TfrmVCEdit>([&](TfrmVCEdit *change) {
            // Stays false if the window never opens, so one flag checks both that it came up and
            // that the old code was filled in.
            changeShown = change->edtOldVC->text() == QLatin1String("PROVIDER#1");
            boxes.answerNext();
            QTest::mouseClick(change->btnCancel, Qt::LeftButton);
        });
        clickIndicator(window->cbxChangeVerifyCode);
        typeCodes(window, "DEMOPROV1", "PROVIDER#1");
    });
    // Unlike an expired code, a change the user asked for is optional: cancelling it keeps the
    // session.
    QCOMPARE(connect(*broker), QString());
    QVERIFY(changeShown);
    QVERIFY(broker->Connected());
}

QTEST_MAIN(TestSignonWindowsE2E)
#include "tst_signonwin.moc"
