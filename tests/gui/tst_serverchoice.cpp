/*
 * Tests ChooseServer, and the Connect To and Add Server windows behind it, against server lists in
 * temporary settings. A test writes its entries, sets up an answer with answerModal and only then
 * calls ChooseServer, which does not return while its window is open. The answer runs during that
 * call, checks the window and presses a button; afterwards the test checks the returned choice
 * and, in some cases, the store. With no server or just one stored, no window may appear, and
 * failOnWindow watches for that.
 */
#include "AddServer.h"
#include "HelpViewer.h"
#include "MFunStr.h"
#include "ModalAnswer.h"
#include "Rpcconf1.h"
#include "Screenshot.h"
#include "TemporarySettings.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// Closes the window whatever a check inside an answer did, so a failure cannot hang the test.
auto closingGuard(QDialog *window) {
    // A failed QVERIFY or QCOMPARE only returns from the answer and would leave the window open;
    // the guard runs on that return too. The isVisible test skips a window that a button has
    // already closed, so an accepted result is not turned into a rejected one. Keep the guard in a
    // named variable, since an unnamed one would act at once.
    return qScopeGuard([window] {
        if (window->isVisible())
            window->reject();
    });
}

void storeServers(Store store, const QList<QPair<QString, QString>> &values) {
    for (const auto &[name, data] : values)
        WriteStoredValue(store, ServersKey, name, data);
}
} // namespace

// Receives the help viewer's requests instead of the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by its name through setUrlHandler, so it has to stay a slot and keep the name given
    // there.
    void open(const QUrl &url) { opened.append(url); }
};

class TestServerChoice : public QObject {
    Q_OBJECT
private slots:
    void init() { settings = std::make_unique<TemporarySettings>(); }
    void cleanup() { settings.reset(); }

    void noServerStored();
    void oneServerIsUsedSilently_data();
    void oneServerIsUsedSilently();
    void severalServersAreOfferedInConnectTo();
    void cancelGivesNoServer();
    void newServerIsAddedToTheUsersList();
    void cancelledNewServerChangesNothing();
    void brokerHelpWhileTheWindowIsOpen();

private:
    // Fails (and closes it) if ChooseServer shows a window where it should not.
    void failOnWindow() {
        // A delay of 0 runs this in the next event loop that turns, which is the modal window's
        // own if one opens. Without such a window the cast gives null and nothing happens.
        QTimer::singleShot(0, this, [] {
            if (auto *window = qobject_cast<TrpcConfig *>(QApplication::activeModalWidget())) {
                window->reject();
                QTest::qFail("Connect To was shown", __FILE__, __LINE__);
            }
        });
    }
    void populateThreeServers() {
        storeServers(Store::Machine, {{"10.1.2.3,9201", "clinic"}, {"127.0.0.1,9200", ""}});
        storeServers(Store::User, {{"10.1.2.3,9201", "clinic"}, {"localhost,9300", ""}});
    }

    std::unique_ptr<TemporarySettings> settings;
};

void TestServerChoice::noServerStored() {
    failOnWindow();
    const ServerChoice choice = ChooseServer();
    // Runs the timer from failOnWindow now, in case ChooseServer returned without turning an event
    // loop. Left pending, it could fire during a later test and close the window that test
    // expects.
    QCoreApplication::processEvents();
    QCOMPARE(choice.outcome, ChoiceOk);
    QCOMPARE(choice.server, "BROKERSERVER");
    QCOMPARE(choice.port, "9200");
    QCOMPARE(choice.tunnelUser, "");
    QCOMPARE(ReadStoredValues(Store::User, ServersKey), QStringList{"BROKERSERVER,9200="});
    // A store without servers reads as a list with one empty string, not as an empty list.
    QCOMPARE(ReadStoredValues(Store::Machine, ServersKey), QStringList{QString()});
}

void TestServerChoice::oneServerIsUsedSilently_data() {
    QTest::addColumn<bool>("inMachineStore");
    QTest::addColumn<bool>("inUserStore");
    QTest::newRow("machine-wide") << true << false;
    QTest::newRow("user's") << false << true;
    QTest::newRow("the same entry in both") << true << true;
}

void TestServerChoice::oneServerIsUsedSilently() {
    QFETCH(bool, inMachineStore);
    QFETCH(bool, inUserStore);
    if (inMachineStore)
        storeServers(Store::Machine, {{"SRV1,9201", "tunuser"}});
    if (inUserStore)
        storeServers(Store::User, {{"SRV1,9201", "tunuser"}});
    failOnWindow();
    const ServerChoice choice = ChooseServer();
    QCoreApplication::processEvents();
    QCOMPARE(choice.outcome, ChoiceOk);
    QCOMPARE(choice.server, "SRV1");
    QCOMPARE(choice.port, "9201");
    QCOMPARE(choice.tunnelUser, "tunuser");
    // Nothing was added to either list.
    QCOMPARE(ReadStoredValues(Store::User, ServersKey).size(), 1);
}

void TestServerChoice::severalServersAreOfferedInConnectTo() {
    populateThreeServers();
    bool answered = false;
    answerModal<TrpcConfig>([&](TrpcConfig *window) {
        const auto close = closingGuard(window);
        // Checked after ChooseServer returns, because without a window none of the checks in this
        // answer would run.
        answered = true;
        QCOMPARE(window->windowTitle(), "Connect To");
        QCOMPARE(window->size(), QSize(358, 139));
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowSystemMenuHint));

        auto *cboServer = window->findChild<QComboBox *>("cboServer");
        auto *pnlAddress = window->findChild<QLabel *>("pnlAddress");
        auto *pnlPort = window->findChild<QLabel *>("pnlPort");
        auto *pnlSSHUsername = window->findChild<QLabel *>("pnlSSHUsername");
        QVERIFY(cboServer && pnlAddress && pnlPort && pnlSSHUsername);
        QCOMPARE(cboServer->toolTip(), "Choose a Server Name");
        QVERIFY(!cboServer->isEditable());
        QStringList items;
        for (int i = 0; i < cboServer->count(); ++i)
            items.append(cboServer->itemText(i));
        // The extra parentheses are needed: QCOMPARE is a macro, and the commas between the braces
        // would otherwise split its arguments.
        QCOMPARE(items, (QStringList{"10.1.2.3,9201=clinic", "127.0.0.1,9200=", "localhost,9300="}));
        QCOMPARE(window->ServerPairs, items);
        for (const char *name : {"btnOk", "btnCancel", "btnHelp", "btnNew"})
            QVERIFY2(window->findChild<QPushButton *>(name), name);
        QCOMPARE(window->findChild<QPushButton *>("btnOk")->text(), "&OK");
        QCOMPARE(window->findChild<QPushButton *>("btnCancel")->text(), "&Cancel");
        QCOMPARE(window->findChild<QPushButton *>("btnNew")->text(), "&New");

        // The first server is shown, its address as it is written.
        QCOMPARE(cboServer->currentIndex(), 0);
        QCOMPARE(pnlPort->text(), "9201");
        QCOMPARE(pnlSSHUsername->text(), "clinic");
        QTRY_COMPARE(pnlAddress->text(), "10.1.2.3");
        saveScreenshot(window, "ConnectTo");

        // A name is looked up.
        cboServer->setCurrentIndex(2);
        // Port and user are part of the entry and must change at once. The address of a name may
        // arrive later, so it is polled for.
        QCOMPARE(pnlPort->text(), "9300");
        QCOMPARE(pnlSSHUsername->text(), "");
        QTRY_COMPARE(pnlAddress->text(), "127.0.0.1");

        cboServer->setCurrentIndex(0);
        // Not polled for, unlike the two address checks above: going back to this entry must show
        // its address before setCurrentIndex returns.
        QCOMPARE(pnlAddress->text(), "10.1.2.3");
        QTest::mouseClick(window->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    const ServerChoice choice = ChooseServer();
    QVERIFY(answered);
    QCOMPARE(choice.outcome, ChoiceOk);
    QCOMPARE(choice.server, "10.1.2.3");
    QCOMPARE(choice.port, "9201");
    QCOMPARE(choice.tunnelUser, "clinic");
}

void TestServerChoice::cancelGivesNoServer() {
    populateThreeServers();
    answerModal<TrpcConfig>([](TrpcConfig *window) {
        const auto close = closingGuard(window);
        // Another entry is picked first, to show that Cancel also discards a selection already
        // made.
        window->cboServer->setCurrentIndex(1);
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    });
    const ServerChoice choice = ChooseServer();
    QCOMPARE(choice.outcome, ChoiceCancel);
    QCOMPARE(choice.server, "");
    QCOMPARE(choice.port, "");
    QCOMPARE(choice.tunnelUser, "");
}

void TestServerChoice::newServerIsAddedToTheUsersList() {
    populateThreeServers();
    answerModal<TrpcConfig>([this](TrpcConfig *window) {
        const auto close = closingGuard(window);
        // Set up before the click on New, because that click does not return until Add Server
        // closes. The answers are nested just as the windows are.
        answerModal<TfrmAddServer>([](TfrmAddServer *add) {
            const auto closeAdd = closingGuard(add);
            QCOMPARE(add->windowTitle(), "Add Server");
            QCOMPARE(add->size(), QSize(335, 139));
            QCOMPARE(add->edtAddress->toolTip(), "Enter Server Address, either as Server Name or IP Address");
            QCOMPARE(add->edtPortNumber->toolTip(), "Enter the Port Number to use for this server");
            QTest::keyClicks(add->findChild<QLineEdit *>("edtAddress"), "10.9.8.7");
            // The port field must drop the x, so 95x55 ends up as 9555.
            QTest::keyClicks(add->findChild<QLineEdit *>("edtPortNumber"), "95x55");
            QTest::keyClicks(add->findChild<QLineEdit *>("edtSSHusername"), "tuser");
            QCOMPARE(add->edtPortNumber->text(), "9555");
            saveScreenshot(add, "AddServer");
            QTest::mouseClick(add->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(window->findChild<QPushButton *>("btnNew"), Qt::LeftButton);

        QCOMPARE(window->cboServer->count(), 4);
        QCOMPARE(window->cboServer->currentText(), "10.9.8.7,9555=tuser");
        QCOMPARE(window->ServerPairs.last(), "10.9.8.7,9555=tuser");
        QCOMPARE(window->pnlPort->text(), "9555");
        QCOMPARE(window->pnlSSHUsername->text(), "tuser");
        QTRY_COMPARE(window->pnlAddress->text(), "10.9.8.7");
        QCOMPARE(ReadStoredValue(Store::User, ServersKey, "10.9.8.7,9555"), "tuser");
        QCOMPARE(ReadStoredValue(Store::Machine, ServersKey, "10.9.8.7,9555"), "");
        QTest::mouseClick(window->btnOk, Qt::LeftButton);
    });
    const ServerChoice choice = ChooseServer();
    QCOMPARE(choice.outcome, ChoiceOk);
    QCOMPARE(choice.server, "10.9.8.7");
    QCOMPARE(choice.port, "9555");
    QCOMPARE(choice.tunnelUser, "tuser");
    // The next time the new server is in the list, read from the store.
    QVERIFY(KnownServerEntries().contains("10.9.8.7,9555=tuser"));
}

void TestServerChoice::cancelledNewServerChangesNothing() {
    populateThreeServers();
    const QStringList userBefore = ReadStoredValues(Store::User, ServersKey);
    answerModal<TrpcConfig>([](TrpcConfig *window) {
        const auto close = closingGuard(window);
        answerModal<TfrmAddServer>([](TfrmAddServer *add) {
            const auto closeAdd = closingGuard(add);
            QTest::keyClicks(add->edtAddress, "10.9.8.7");
            QTest::mouseClick(add->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(window->btnNew, Qt::LeftButton);
        QCOMPARE(window->cboServer->count(), 3);
        // Cancelling Add Server must leave the first entry selected as well as the list at three.
        QCOMPARE(window->cboServer->currentIndex(), 0);
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    });
    QCOMPARE(ChooseServer().outcome, ChoiceCancel);
    QCOMPARE(ReadStoredValues(Store::User, ServersKey), userBefore);
}

void TestServerChoice::brokerHelpWhileTheWindowIsOpen() {
    populateThreeServers();
    const QString brokerFolder = QDir(settings->folder()).filePath("broker");
    QVERIFY(QDir().mkpath(brokerFolder));
    const QString brokerHelp = QDir(brokerFolder).filePath("clagent.hlp");
    QFile help(brokerHelp);
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    WriteStoredValue(Store::Machine, "Software\\Tarsa\\Broker", "BrokerDr", brokerFolder);
    // Set beforehand so that the last check can see it restored: the broker's own help file
    // applies only while Connect To is open.
    HelpViewer::setHelpFile("Anticoag_help_file.chm");

    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    // Declared after the recorder, so it runs before the recorder is destroyed, even when a check
    // returns early. The handler must not outlive its receiver.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
    answerModal<TrpcConfig>([&](TrpcConfig *window) {
        const auto close = closingGuard(window);
        QCOMPARE(HelpViewer::helpFile(), brokerHelp);
        QTest::mouseClick(window->btnHelp, Qt::LeftButton);
        QCOMPARE(recorder.opened.size(), 1);
        QCOMPARE(recorder.opened.first().toLocalFile(), QFileInfo(brokerHelp).absoluteFilePath());
        QCOMPARE(recorder.opened.first().fragment(), "4");
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    });
    ChooseServer();
    QCOMPARE(recorder.opened.size(), 1);
    QCOMPARE(HelpViewer::helpFile(), "Anticoag_help_file.chm");
}

// The moc include below is needed because both Q_OBJECT classes are declared in a .cpp file.
QTEST_MAIN(TestServerChoice)
#include "tst_serverchoice.moc"
