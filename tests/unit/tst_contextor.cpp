// The broker with a context manager attached: the user taken over from the current context, the
// signed-on user published to it, and the questions a site's integration asks the broker.
#include "CannedSignOnServer.h"
#include "ErrorDisplay.h"
#include "TemporarySettings.h"
#include "Trpcb.h"

#include <QTest>

#include <stdexcept>

Q_DECLARE_METATYPE(TContextItemCollection)

namespace {

// A context manager that keeps the current context in memory and records what it was asked.
class MemoryContextor : public IContextor {
public:
    void Run(const QString &applicationName, const QString &passcode, const QString &site,
             bool survey) override {
        // Recorded before the refusal, so a refused run is listed too.
        runs << QStringList{applicationName, passcode, site, survey ? "survey" : "no survey"};
        if (refuseRun)
            throw std::runtime_error("the context manager refused the application");
    }
    TContextItemCollection CurrentContext() const override { return context; }
    void StartContextChange() override { ++changesStarted; }
    // Committed items replace the whole context and are not merged into it, so the broker has to
    // hand over every item that should remain. Without commit the context stays as it was.
    void EndContextChange(bool commit, const TContextItemCollection &items) override {
        if (commit)
            context = items;
    }

    TContextItemCollection context;
    QList<QStringList> runs;
    int changesStarted = 0;
    bool refuseRun = false;
};

// Gives each item as name=value, in order, so that one comparison covers names, values and
// sequence and a mismatch can be read in the test output.
QStringList itemTexts(const TContextItemCollection &items) {
    QStringList texts;
    for (const TContextItem &item : items)
        texts << item.Name + u'=' + item.Value;
    return texts;
}

// The user as the canned server describes him, without the token item that the broker also
// publishes. The values have to agree with those expected in signedOnUserIsPublished.
const TContextItemCollection SignedOnUser = {{"user.id.logon.tarsalogon", "LOGON9"},
                                             {"user.id.logon.tarsaname", "PROVIDER,DEMO"},
                                             {"user.id.logon.kpid", "1000000101"},
                                             {"user.co.name", "PROVIDER,DEMO"}};

} // namespace

class TestContextor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void signedOnUserIsPublished();
    void knownTokenIsNotAskedForAgain();
    void serverWithoutVaultLeavesContextAlone();
    void refusedRunIsReportedAndConnectionGoesOn();
    void contextTokenSignsOnByHandle();
    void userCleared_data();
    void userCleared();
    void userContextPending_data();
    void userContextPending();

private:
    std::unique_ptr<CannedSignOnServer> server;
    std::shared_ptr<MemoryContextor> contextor;
    std::unique_ptr<TemporarySettings> settings;
    QStringList shownMessages;
    ErrorDisplay::Handler previousDisplay;
};

// Qt Test runs this before each test function and each data row, so every case begins with a fresh
// server, context manager and message list.
void TestContextor::init() {
    settings = std::make_unique<TemporarySettings>();
    server = std::make_unique<CannedSignOnServer>();
    server->set("KNS GET CCOW TOKEN", {"CCOWTOKEN42", "LOGON9"});
    // The two entries are joined to make the passcode for Run: "VAULT" and "PASS" arrive there as
    // "VAULTPASS".
    server->set("KNS CCOW VAULT PARAM", {"VAULT", "PASS"});
    contextor = std::make_shared<MemoryContextor>();
    // The token is held by the class and not by one broker. Left over from an earlier test, it
    // would keep the server from being asked for it.
    TRPCBroker::ForgetCCOWtoken();
    shownMessages.clear();
    previousDisplay = ErrorDisplay::install([this](const QString &text) { shownMessages << text; });
}

void TestContextor::cleanup() {
    // The handler installed in init writes to this object's message list, so the previous one is
    // put back after each test.
    ErrorDisplay::install(previousDisplay);
    server.reset();
}

// Starts from an empty context: the broker signs on with its codes, runs the context manager once
// and publishes the user in a single change.
void TestContextor::signedOnUserIsPublished() {
    auto broker = server->broker();
    broker->SetContextor(contextor);
    broker->SetConnected(true);
    QVERIFY(broker->Connected());

    QCOMPARE(contextor->runs, (QList<QStringList>{{"BrokerLoginModule#", "VAULTPASS", "*", "survey"}}));
    QCOMPARE(contextor->changesStarted, 1);
    QCOMPARE(itemTexts(contextor->context),
             (QStringList{"user.id.logon.tarsalogon=LOGON9", "user.id.logon.tarsatoken=CCOWTOKEN42",
                          "user.id.logon.tarsaname=PROVIDER,DEMO", "user.id.logon.kpid=1000000101",
                          "user.co.name=PROVIDER,DEMO"}));
    QCOMPARE(broker->CCOWLogonIDName, "user.id.logon.tarsalogon");
    // The broker keeps what it published, which is what later questions about the user are
    // compared with.
    QCOMPARE(broker->CCOWLogonIDValue, "LOGON9");
    QCOMPARE(broker->CCOWLogonNameValue, "PROVIDER,DEMO");
    QCOMPARE(broker->CCOWLogonKpidValue, "1000000101");
    QVERIFY(broker->WasUserDefined());
    QCOMPARE(TRPCBroker::CCOWtoken(), "CCOWTOKEN42");
    // The exchange uses a session of its own: the application's next call is left as it was.
    QCOMPARE(broker->RemoteProcedure(), QString());
    QVERIFY(shownMessages.isEmpty());
}

// The second broker finds the token kept by the class, so the server is asked once in all, yet
// each broker still runs the context manager for itself.
void TestContextor::knownTokenIsNotAskedForAgain() {
    auto first = server->broker();
    first->SetContextor(contextor);
    first->SetConnected(true);
    auto second = server->broker();
    second->SetContextor(contextor);
    second->SetConnected(true);
    QCOMPARE(server->sent("KNS GET CCOW TOKEN").size(), 1);
    QCOMPARE(contextor->runs.size(), 2);
}

void TestContextor::serverWithoutVaultLeavesContextAlone() {
    // The answer is empty and carries an error text, on every call. The broker takes this as a
    // site without a context vault: it stays connected, shows no message and never runs the
    // context manager.
    server->fault("KNS CCOW VAULT PARAM", ScriptedServer::answer({}, "no vault here"),
                  CannedSignOnServer::EveryCall);
    auto broker = server->broker();
    broker->SetContextor(contextor);
    broker->SetConnected(true);
    QVERIFY(broker->Connected());
    QVERIFY(contextor->runs.isEmpty());
    QVERIFY(contextor->context.isEmpty());
    QVERIFY(!broker->WasUserDefined());
    QVERIFY(shownMessages.isEmpty());
}

// The exception from Run must not end the sign-on. The user sees one fixed message, without the
// exception's own text, and nothing is published.
void TestContextor::refusedRunIsReportedAndConnectionGoesOn() {
    contextor->refuseRun = true;
    auto broker = server->broker();
    broker->SetContextor(contextor);
    broker->SetConnected(true);
    QVERIFY(broker->Connected());
    QCOMPARE(shownMessages, QStringList{"Problem with Contextor.Run"});
    QVERIFY(contextor->context.isEmpty());
    QVERIFY(!broker->WasUserDefined());
}

void TestContextor::contextTokenSignsOnByHandle() {
    contextor->context = {{"user.id.logon.tarsatoken", "HANDLE-FROM-CONTEXT"},
                          {"user.id.logon.tarsalogon", "LOGON9"}};
    auto broker = server->broker();
    // With the codes emptied, the token in the context is what is left to sign on with. The broker
    // changes the log-in mode to the handle by itself.
    broker->SetAccessVerifyCodes({});
    broker->SetContextor(contextor);
    broker->SetConnected(true);
    QVERIFY(broker->Connected());
    // The handle goes to the server as it is, not scrambled.
    QCOMPARE(server->sent("KNS AV CODE"), QStringList{"HANDLE-FROM-CONTEXT"});
    QCOMPARE(broker->LogIn().Mode, TLoginMode::lmAppHandle);
    QCOMPARE(broker->CCOWLogonIDValue, "LOGON9");
}

void TestContextor::userCleared_data() {
    QTest::addColumn<TContextItemCollection>("context");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("defined");
    QTest::newRow("empty context") << TContextItemCollection{} << true << false;
    // A logon item with an empty value counts as no user, just like a missing item.
    QTest::newRow("empty logon") << TContextItemCollection{{"user.id.logon.tarsalogon", ""}} << true << false;
    QTest::newRow("a user") << TContextItemCollection{{"user.id.logon.tarsalogon", "LOGON9"}} << false
                            << true;
}

void TestContextor::userCleared() {
    QFETCH(TContextItemCollection, context);
    QFETCH(bool, cleared);
    QFETCH(bool, defined);
    contextor->context = context;
    // This broker is never connected: both questions are answered from the context manager
    // attached to it.
    TRPCBroker broker;
    broker.SetContextor(contextor);
    QCOMPARE(broker.IsUserCleared(), cleared);
    QCOMPARE(broker.WasUserDefined(), defined);
}

void TestContextor::userContextPending_data() {
    QTest::addColumn<TContextItemCollection>("proposed");
    QTest::addColumn<bool>("pending");
    // The proposed items hold no token although the published ones do, and this must not count as
    // another user.
    QTest::newRow("the same user") << SignedOnUser << false;
    // Makes one row per item and changes that item alone, for example "LOGON9" to "LOGON9X", so
    // each of them has to be enough to make a change pending.
    for (qsizetype i = 0; i < SignedOnUser.size(); ++i) {
        TContextItemCollection other = SignedOnUser;
        other[i].Value += "X";
        QTest::newRow(qPrintable("another " + other[i].Name)) << other << true;
    }
}

void TestContextor::userContextPending() {
    QFETCH(TContextItemCollection, proposed);
    QFETCH(bool, pending);
    auto broker = server->broker();
    broker->SetContextor(contextor);
    // Signing on publishes the canned user, who is then the one the proposed items are compared
    // with.
    broker->SetConnected(true);
    QCOMPARE(broker->IsUserContextPending(proposed), pending);

    // A broker that never had a user from the context has nothing pending.
    TRPCBroker fresh;
    QVERIFY(!fresh.IsUserContextPending(proposed));
}

QTEST_MAIN(TestContextor)
#include "tst_contextor.moc"
