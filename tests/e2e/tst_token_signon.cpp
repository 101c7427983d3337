// The token route end to end: the test token service over HTTPS with client certificates, the
// server checking the issuer's signature, and the tool and anticoag-rpc signing on without codes.
// Also the cutting of the token's attributes.
#include "MessageBoxResponder.h"
#include "QXNet.h"
#include "RLQHash.h"
#include "RLQSSOi.h"
#include "RpcSLogin.h"
#include "ServerProcess.h"
#include "SettingsStore.h"
#include "SignOnWindowsDouble.h"
#include "TestTokenService.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"

#include <QProcess>
#include <QTest>

// QTest data columns need a type known to the meta-object system; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(TestTokenService::Answer)

namespace {

const SignOnWindowsDouble::Codes Provider{"DEMOPROV1", "PROVIDER#1"};
// Given both to the server in initTestCase() and to the workstation in init(); a token is bound
// only when the two agree.
const QString BindKey = QStringLiteral("SiteBindingKey#20chr");

// The workstation keeps the binding key scrambled in its machine-wide settings.
void setWorkstationBindKey(const QString &key) {
    SettingsStore::writeValue(SettingsStore::Store::Machine, SSOiSettings::Key, SSOiSettings::BindKey,
                              ScrambleText(key));
}

} // namespace

// The token service and the server run for the whole class. signOn() offers both routes, the token
// first and the window as the fallback, and the double it returns counts windows: 0 means the
// token was accepted, 1 that codes were needed. Being connected alone does not tell the routes
// apart, as the double has the provider's codes ready.
class TestTokenSignOn : public QObject {
    Q_OBJECT
    ServerProcess server;
    TestTokenService service;

    std::unique_ptr<TRPCBroker> broker(std::shared_ptr<SignOnWindowsDouble> windows) {
        auto b = std::make_unique<TRPCBroker>();
        b->SetServer("127.0.0.1");
        b->SetListenerPort(server.port());
        b->SetSignOnLayer(std::make_shared<TSignOnSequence>(windows, std::make_shared<TSSOiTokenRoute>()));
        return b;
    }
    // Signs on through whatever route the sequence takes; the window, when it opens, gets the
    // provider's codes.
    std::shared_ptr<SignOnWindowsDouble> signOn(std::unique_ptr<TRPCBroker> &b) {
        auto windows = std::make_shared<SignOnWindowsDouble>();
        windows->typedCodes = {Provider};
        b = broker(windows);
        b->SetConnected(true);
        return windows;
    }

private slots:
    // Qt Test runs the slots in the order declared here, and the server keeps a binding from one
    // test to the next. wrongBindingKeyBindsNothing needs the token still unbound;
    // rpcSignsOnWithoutCodes and toolSignsOnWithoutCodes need the binding that
    // firstCodesBindTheTokenThenTheTokenSignsOn makes.
    void initTestCase();
    void init();
    void attributes_data();
    void attributes();
    void wrongBindingKeyBindsNothing();
    void firstCodesBindTheTokenThenTheTokenSignsOn();
    void refusedTokensOpenTheWindow_data();
    void refusedTokensOpenTheWindow();
    void identityOfARefusedTokenIsNotBound();
    void rpcSignsOnWithoutCodes();
    void toolSignsOnWithoutCodes();
    void nothingToAskWithGoesStraightToTheWindow_data();
    void nothingToAskWithGoesStraightToTheWindow();
};

void TestTokenSignOn::initTestCase() {
    // The service's public key goes into the site settings below, so the server can check the
    // signatures of the tokens it issues.
    QVERIFY2(service.start(), qPrintable(service.error()));
    QVERIFY2(server.start(), qPrintable(server.error()));
    QCOMPARE(
        server.run({"site", "--db", server.databasePath(), "--set",
                    "token_issuer_keys=" + service.issuerPublicKey(), "--set", "iam_bind_key=" + BindKey}),
        0);
    // The server keeps only a hash of the key.
    QVERIFY(!server.lastOutput.contains(BindKey));
}

// Runs before each test and each data row, so a changed answer, certificate, binding key or
// deleted setting does not carry over to the next.
void TestTokenSignOn::init() {
    service.answer = TestTokenService::Answer::Valid;
    service.configureWorkstation();
    setWorkstationBindKey(BindKey);
}

void TestTokenSignOn::wrongBindingKeyBindsNothing() {
    // As long as the right key, 20 characters, so only its content is wrong.
    setWorkstationBindKey("NotTheSitesKey#00001");
    std::unique_ptr<TRPCBroker> first;
    QCOMPARE(signOn(first)->windowsCreated, 1);
    QVERIFY(first->Connected());
    first->SetConnected(false);
    std::unique_ptr<TRPCBroker> second;
    // The window opens again: the codes typed the first time signed the user on but did not bind
    // the token.
    QCOMPARE(signOn(second)->windowsCreated, 1);
}

void TestTokenSignOn::attributes_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("value");
    const QString token =
        "<saml:Attribute Name=\"upn\"><saml:AttributeValue>a@b</saml:AttributeValue></saml:Attribute>"
        "<saml:Attribute Name=\"urn:x:secid\"><saml:AttributeValue>S-1-5</saml:AttributeValue>"
        "</saml:Attribute><saml:Attribute Name=\"urn:x:empty\"></saml:Attribute>";
    QTest::newRow("upn") << token << "<saml:Attribute Name=\"upn\""
                         << "a@b";
    QTest::newRow("secid") << token << "urn:x:secid"
                           << "S-1-5";
    QTest::newRow("missing attribute") << token << "urn:x:none"
                                       << "";
    // The cut stops at the next value's end, so an attribute without a value takes none.
    QTest::newRow("attribute without value") << token << "urn:x:empty"
                                             << "";
    QTest::newRow("no token") << QString() << "urn:x:secid"
                              << "";
}

void TestTokenSignOn::attributes() {
    QFETCH(QString, token);
    QFETCH(QString, marker);
    QFETCH(QString, value);
    // The value is the text between the AttributeValue tags that follow the marker: "urn:x:secid"
    // gives "S-1-5". Without a match for the marker, or without a value, the result is empty.
    QCOMPARE(TokenAttribute(token, marker), value);
}

void TestTokenSignOn::firstCodesBindTheTokenThenTheTokenSignsOn() {
    // The service keeps the requests of earlier tests, so only the difference is compared.
    const qsizetype requestsBefore = service.requests.size();
    std::unique_ptr<TRPCBroker> first;
    const auto firstWindows = signOn(first);
    QVERIFY2(first->Connected(), qPrintable(first->RPCBError()));
    // The server knew no user for the token yet: the window opened and the codes bound it.
    QCOMPARE(firstWindows->windowsCreated, 1);
    QCOMPARE(service.requests.size(), requestsBefore + 1);
    const QString request = service.requests.last();
    QVERIFY(request.contains(
        "<wst:RequestType>http://schemas.xmlsoap.org/ws/2005/02/trust/Validate</wst:RequestType>"));
    QVERIFY(request.contains("/RPCBroker/tst_token_signon</wsa:Address>"));
    QVERIFY(request.contains(
        "<wsa:Address xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">https://127.0.0.1/test-issuer"));
    first->SetConnected(false);

    std::unique_ptr<TRPCBroker> second;
    const auto secondWindows = signOn(second);
    QVERIFY2(second->Connected(), qPrintable(second->RPCBError()));
    // No window this time: the token alone found the user that the first sign-on bound to it.
    QCOMPARE(secondWindows->windowsCreated, 0);
    QCOMPARE(secondWindows->notifications, 1);
    QCOMPARE(second->User().Name, "PROVIDER,DEMO");
    QCOMPARE(second->SSOiSECID, service.secId);
    QCOMPARE(second->SSOiADUPN, service.upn);
    QCOMPARE(second->SSOiLogonName, service.logonName);
    // The token itself is not kept once the session is open.
    QCOMPARE(second->SSOiToken, QString());
}

void TestTokenSignOn::refusedTokensOpenTheWindow_data() {
    QTest::addColumn<TestTokenService::Answer>("answer");
    QTest::addColumn<bool>("foreignCertificate");
    QTest::addColumn<QString>("errorText");
    using Answer = TestTokenService::Answer;
    // In the first three rows a token arrives and the server refuses it, which leaves an error
    // text. In the last two no token is obtained, so there is nothing to refuse and the text stays
    // empty.
    QTest::newRow("unknown issuer") << Answer::UnknownIssuer << false << "Invalid 2-Factor Authentication";
    QTest::newRow("expired") << Answer::Expired << false << "Invalid 2-Factor Authentication";
    QTest::newRow("tampered") << Answer::Tampered << false << "Invalid 2-Factor Authentication";
    // No token at all: the token check does not run.
    QTest::newRow("service does not answer") << Answer::Silent << false << "";
    QTest::newRow("certificate of another authority") << Answer::Valid << true << "";
}

void TestTokenSignOn::refusedTokensOpenTheWindow() {
    QFETCH(TestTokenService::Answer, answer);
    QFETCH(bool, foreignCertificate);
    QFETCH(QString, errorText);
    service.answer = answer;
    service.configureWorkstation(1, foreignCertificate);
    const qsizetype requestsBefore = service.requests.size();
    std::unique_ptr<TRPCBroker> b;
    const auto windows = signOn(b);
    QVERIFY2(b->Connected(), qPrintable(b->RPCBError()));
    QCOMPARE(windows->windowsCreated, 1);
    QCOMPARE(windows->notifications, 0);
    // The refusal stays readable here even though the codes have signed the user on since.
    QCOMPARE(b->LogIn().ErrorText, errorText);
    // The service turns a workstation of another authority away before it hears the request.
    QCOMPARE(service.requests.size() - requestsBefore, foreignCertificate ? 0 : 1);
}

void TestTokenSignOn::identityOfARefusedTokenIsNotBound() {
    // A tampered token names S-1-22-1-4102; signing on with codes after it must not bind that
    // identity, so a correctly signed token for it is still refused.
    service.answer = TestTokenService::Answer::Tampered;
    // The window opens for the refused token and its codes sign the user on, which is the point
    // where an accepted identity would be bound.
    std::unique_ptr<TRPCBroker> tampered;
    signOn(tampered);
    QVERIFY(tampered->Connected());
    tampered->SetConnected(false);

    service.answer = TestTokenService::Answer::Valid;
    const QString boundIdentity = service.secId;
    service.secId = "S-1-22-1-4102";
    std::unique_ptr<TRPCBroker> b;
    const auto windows = signOn(b);
    // Put back before the checks, as a failing check returns at once and the later tests need the
    // bound identity.
    service.secId = boundIdentity;
    QVERIFY(b->Connected());
    QCOMPARE(windows->windowsCreated, 1);
}

void TestTokenSignOn::rpcSignsOnWithoutCodes() {
    QProcess rpc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Taken out so that nothing from the tester's environment under this name reaches the program.
    environment.remove("ANTICOAG_AV");
    rpc.setProcessEnvironment(environment);
    // With no input to read, a prompt for codes would meet the end of the file instead of waiting.
    rpc.setStandardInputFile(QProcess::nullDevice());
    rpc.start(qEnvironmentVariable("ANTICOAG_RPC_BIN"),
              {"--server", "127.0.0.1", "--port", QString::number(int(server.port())), "--context",
               "QXAM ANTICOAGULATION CONTEXT", "KNS GET USER INFO"});
    // The service answers from this process's event loop, so the wait must keep it running.
    QTRY_VERIFY_WITH_TIMEOUT(rpc.state() == QProcess::NotRunning, 60000);
    const QString stdErr = QString::fromUtf8(rpc.readAllStandardError());
    QVERIFY2(rpc.exitCode() == 0, qPrintable(stdErr));
    QVERIFY(QString::fromUtf8(rpc.readAllStandardOutput()).contains("PROVIDER,DEMO"));
}

void TestTokenSignOn::toolSignsOnWithoutCodes() {
    MessageBoxResponder boxes;
    auto windows = std::make_shared<SignOnWindowsDouble>();
    // Has to come before FormCreate, which signs on. The double is given no codes here, as the
    // token should make the window needless.
    SetSignOnWindows(windows);
    TfrmAnticoagulate w;
    QVERIFY(w.FormCreate({"S=127.0.0.1", "P=" + QString::number(int(server.port())), "D=1005"}));
    QCOMPARE(windows->windowsCreated, 0);
    QCOMPARE(SharedBroker()->User().Name, "PROVIDER,DEMO");
    // The broker is shared beyond this form, so its session is ended here and not left to the next
    // test.
    SharedBroker()->SetConnected(false);
}

void TestTokenSignOn::nothingToAskWithGoesStraightToTheWindow_data() {
    QTest::addColumn<QString>("missing");
    QTest::newRow("no token service") << SSOiSettings::TokenService;
    QTest::newRow("no client certificate") << SSOiSettings::ClientCertificate;
    QTest::newRow("no client key") << SSOiSettings::ClientKey;
}

void TestTokenSignOn::nothingToAskWithGoesStraightToTheWindow() {
    QFETCH(QString, missing);
    const qsizetype requestsBefore = service.requests.size();
    // init() has just written the full set; taking one setting away must be enough to skip the
    // token route.
    SettingsStore::deleteValue(SettingsStore::Store::Machine, SSOiSettings::Key, missing);
    std::unique_ptr<TRPCBroker> b;
    const auto windows = signOn(b);
    QVERIFY(b->Connected());
    QCOMPARE(windows->windowsCreated, 1);
    // Shows that the service was not even asked, which sets this apart from a refused token.
    QCOMPARE(service.requests.size(), requestsBefore);
}

QTEST_MAIN(TestTokenSignOn)
#include "tst_token_signon.moc"
