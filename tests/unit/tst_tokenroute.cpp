// The token route's calls as the server receives them, against a scripted server: the token in
// pieces of 200 characters, the outcomes of the check, and the binding with its key from the
// workstation's settings.
#include "CannedSignOnServer.h"
#include "RLQHash.h"
#include "RLQSSOi.h"
#include "RpcSLogin.h"
#include "SettingsStore.h"
#include "SignOnWindowsDouble.h"
#include "TemporarySettings.h"
#include "Trpcb.h"

#include <QTest>

namespace {

// A token service that hands out a fixed token and records the bindings asked for.
class FixedTokenRoute : public ITokenRoute {
public:
    explicit FixedTokenRoute(QString token) : token(std::move(token)) {}
    QString ObtainToken(TRPCBroker &broker) override {
        broker.SSOiSECID = QStringLiteral("S-1-22-1-4101");
        return token;
    }
    void BindUser(TRPCBroker &) override { ++bindings; }

    QString token;
    // A count rather than a flag, so that checkOutcomes can tell one binding from a repeated one.
    int bindings = 0;
};

// Returns the parameters of the first request with this name; later ones go unnoticed. The empty
// list at the end means that no such request arrived.
QList<Wire::Param> paramsOf(const ScriptedServer &server, const QString &procedure) {
    for (const Wire::Request &request : server.requests())
        if (request.name == procedure)
            return request.params;
    return {};
}

} // namespace

// Each test connects a broker to a scripted server and then looks at what the server received or
// what the sign-on left behind. The first two use a fixed token through TSignOnSequence; the last
// calls the real TSSOiTokenRoute directly.
class TestTokenRoute : public QObject {
    Q_OBJECT
private slots:
    void init();
    void tokenTravelsInPieces_data();
    void tokenTravelsInPieces();
    void checkOutcomes_data();
    void checkOutcomes();
    void bindingParameters_data();
    void bindingParameters();

private:
    // Declared before the server and therefore destroyed after it.
    std::unique_ptr<TemporarySettings> settings;
    std::unique_ptr<CannedSignOnServer> server;
};

// Runs before each row. There is no cleanup, so the objects of one row live until the next init
// replaces them.
void TestTokenRoute::init() {
    settings = std::make_unique<TemporarySettings>();
    server = std::make_unique<CannedSignOnServer>();
}

void TestTokenRoute::tokenTravelsInPieces_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("subscripts");
    QTest::newRow("one short piece") << 20 << QStringList{"0"};
    QTest::newRow("exactly one piece") << 200 << QStringList{"0"};
    // A piece holds at most 200 characters, so 201 need a second one for the last character; 450
    // make 200, 200 and 50. Subscripts count from 0.
    QTest::newRow("one more character") << 201 << QStringList{"0", "1"};
    QTest::newRow("three pieces") << 450 << QStringList{"0", "1", "2"};
}

void TestTokenRoute::tokenTravelsInPieces() {
    QFETCH(int, length);
    QFETCH(QStringList, subscripts);
    QString token;
    // The letters repeat every 26 characters and 200 is no multiple of 26, so the pieces start
    // with a, s and k; swapped or repeated pieces would change the joined text.
    for (int i = 0; i < length; ++i)
        token += QChar(u'a' + i % 26);
    server->set("KNS ESSO VALIDATE", {"101", "0", "0", "", "0", "0"});
    auto broker = server->broker(std::make_shared<SignOnWindowsDouble>());
    broker->SetAccessVerifyCodes({});
    broker->SetSignOnLayer(std::make_shared<TSignOnSequence>(std::make_shared<SignOnWindowsDouble>(),
                                                             std::make_shared<FixedTokenRoute>(token)));
    // Connecting runs the sign-on, so the server's answer, the codes and the sign-on layer must be
    // in place before this line.
    broker->SetConnected(true);
    QVERIFY(broker->Connected());

    const QList<Wire::Param> params = paramsOf(server->server, "KNS ESSO VALIDATE");
    // QCOMPARE leaves the test on a mismatch, so params[0] below is not reached with an empty
    // list.
    QCOMPARE(params.size(), 1);
    QCOMPARE(params[0].kind, Wire::ParamKind::Global);
    QStringList sentSubscripts;
    QString joined;
    // Entries are taken in the order they arrived, so the comparisons after the loop check the
    // order as well as the contents.
    for (const Wire::Entry &entry : params[0].entries) {
        sentSubscripts << entry.subscript;
        QVERIFY(entry.value.size() <= 200);
        joined += entry.value;
    }
    QCOMPARE(sentSubscripts, subscripts);
    QCOMPARE(joined, token);
}

void TestTokenRoute::checkOutcomes_data() {
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("errorText");
    QTest::newRow("accepted") << QStringList{"101", "0", "0", "", "0", "0"} << false << "";
    // The error text here and in the expired row is a fixed one, not the server's fourth field; in
    // the last row that field comes through unchanged.
    QTest::newRow("refused") << QStringList{"0", "0", "0", "The token was refused."} << true
                             << "Invalid 2-Factor Authentication";
    QTest::newRow("expired") << QStringList{"0", "0", "1", "x"} << true << "Expired Verify Code";
    QTest::newRow("other refusal") << QStringList{"-1", "0", "0", "Try later."} << true << "Try later.";
}

void TestTokenRoute::checkOutcomes() {
    QFETCH(QStringList, answer);
    QFETCH(bool, window);
    QFETCH(QString, errorText);
    server->set("KNS ESSO VALIDATE", answer);
    auto windows = std::make_shared<SignOnWindowsDouble>();
    // What the window double enters when the token fails, so that rows with a window end connected
    // too.
    windows->typedCodes = {{"ACCESS", "VERIFY"}};
    // Kept by the test as well as by the sequence, so the bindings can be counted afterwards.
    auto route = std::make_shared<FixedTokenRoute>("TOKEN");
    auto broker = server->broker();
    broker->SetAccessVerifyCodes({});
    broker->SetSignOnLayer(std::make_shared<TSignOnSequence>(windows, route));
    broker->SetConnected(true);
    QVERIFY(broker->Connected());
    QCOMPARE(windows->windowsCreated, window ? 1 : 0);
    // The notice follows a token sign-on only.
    QCOMPARE(windows->notifications, window ? 0 : 1);
    // The token's error remains readable in LogIn even though the window then signed on
    // successfully.
    QCOMPARE(broker->LogIn().ErrorText, errorText);
    // A token that did not sign on is bound after the window, once.
    QCOMPARE(route->bindings, window ? 1 : 0);
}

void TestTokenRoute::bindingParameters_data() {
    QTest::addColumn<QString>("secId");
    QTest::addColumn<QString>("upn");
    QTest::addColumn<QStringList>("sent"); // empty: no call
    // The parameters go out as identity, key and principal name. Without a principal name the
    // third is left out, not sent empty.
    QTest::newRow("with a principal name")
        << "S-1-5-21-7"
        << "u@site" << QStringList{"S-1-5-21-7", "BindKey#0123456789AB", "u@site"};
    QTest::newRow("without one") << "S-1-5-21-7"
                                 << "" << QStringList{"S-1-5-21-7", "BindKey#0123456789AB"};
    // A principal name alone is not enough: without an identity the server is not called at all.
    QTest::newRow("no identity, no call") << ""
                                          << "u@site" << QStringList{};
}

// Calls BindUser on a broker that is already connected. The stored key is scrambled but the rows
// expect it readable, so BindUser has to undo the scrambling before sending.
void TestTokenRoute::bindingParameters() {
    QFETCH(QString, secId);
    QFETCH(QString, upn);
    QFETCH(QStringList, sent);
    // The key is kept scrambled in the machine-wide settings, never in the program.
    QVERIFY(SettingsStore::writeValue(SettingsStore::Store::Machine, SSOiSettings::Key, SSOiSettings::BindKey,
                                      ScrambleText("BindKey#0123456789AB")));
    // A server that fails the call does not fail the sign-on.
    server->fault("KNS IAM BIND USER", ScriptedServer::answer({}, "binding refused"),
                  CannedSignOnServer::EveryCall);
    auto broker = server->connectedBroker();
    broker->SSOiSECID = secId;
    broker->SSOiADUPN = upn;
    TSSOiTokenRoute().BindUser(*broker);
    QVERIFY(broker->Connected());
    // Stays empty when no call was made, which is what the last row expects.
    QStringList values;
    for (const Wire::Param &param : paramsOf(server->server, "KNS IAM BIND USER"))
        values << param.value;
    QCOMPARE(values, sent);
}

QTEST_MAIN(TestTokenRoute)
#include "tst_tokenroute.moc"
