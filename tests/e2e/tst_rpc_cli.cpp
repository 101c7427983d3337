// anticoag-rpc against the scripted loopback server: what it sends, prints and exits with.
#include "ScriptedServer.h"

#include <QProcess>
#include <QTest>

using Reply = ScriptedServer::Reply;
using Wire::ParamKind;

namespace {

// What one finished anticoag-rpc process left behind. The two output streams stay apart, so a test
// can demand that one of them is empty.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// Blocks until the program has ended, so both streams are complete when read, and the requests a
// test then takes from the server are those of the whole run.
Run runRpc(const QStringList &arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("ANTICOAG_RPC_BIN"), arguments);
    // A program that could not be started ends up here too, since waitForFinished() returns false
    // for it at once. qFatal() aborts the whole test program.
    if (!process.waitForFinished(60000))
        qFatal("anticoag-rpc did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The options that come before the procedure name. With --no-sign-on the program goes straight
// from TCPConnect to the call, which is why a run makes just three requests.
QStringList target(const ScriptedServer &server) {
    return {"--server", "127.0.0.1", "--port", QString::number(uint(server.port())), "--no-sign-on"};
}

// Scripts the reply to one procedure. For any other name it returns nullopt, which leaves the
// request to the server's own handling: TCPConnect succeeds that way in everyParameterKind(). Both
// arguments are captured by value because the handler outlives this call.
ScriptedServer::Handler answering(const QString &rpc, const Reply &reply) {
    return [rpc, reply](const Wire::Request &r, int) -> std::optional<Reply> {
        return r.name == rpc ? std::optional<Reply>(reply) : std::nullopt;
    };
}

} // namespace

class TestRpcCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A failure in initTestCase() keeps Qt Test from running the other tests, which would have
        // no program to start.
        QVERIFY2(!qEnvironmentVariable("ANTICOAG_RPC_BIN").isEmpty(), "ANTICOAG_RPC_BIN not set");
    }
    void everyParameterKind();
    void brokerErrors_data();
    void brokerErrors();
    void refusedSession();
    void badArguments_data();
    void badArguments();
    void help();
};

void TestRpcCli::everyParameterKind() {
    const QByteArray data = "1^caf\xe9\r\n2^line\r\n";
    // The length 2 is needed because a plain literal would end at its first zero byte. Neither
    // these two bytes nor the closing \x04 may show up in the output, while the Latin-1 \xe9 and
    // the CRLFs must pass unchanged.
    ScriptedServer server(
        answering("QXAM1 COMPTEST", {ScriptedServer::send(QByteArray("\0\0", 2) + data + "\x04")}));
    // Commas part the entries of a list and "=" parts name from value, so either one inside a text
    // is written in percent form: x%3Dy=%E9 is the name "x=y" with the value U+00E9.
    const Run run = runRpc(target(server) << "--rpc-version"
                                          << "1.5"
                                          << "QXAM1 COMPTEST"
                                          << "literal:123"
                                          << "reference:^TMP(1)"
                                          << "stream:a%2Cb"
                                          << "empty"
                                          << "undefined"
                                          << "list:1=A,2=,x%3Dy=%E9"
                                          << "global:g=v"
                                          << "list:");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, data);

    const QList<Wire::Request> requests = server.requests();
    // QCOMPARE leaves the test when the count differs, so the indexes below stay in range.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests[0].name, "TCPConnect");
    const Wire::Request call = requests[1];
    QCOMPARE(call.name, "QXAM1 COMPTEST");
    QCOMPARE(call.version, "1.5");
    // Eight arguments give seven parameters, as "undefined" sends nothing. The empty value in "2="
    // travels as the character U+0001, and "list:" alone is a list without entries.
    const QList<Wire::Param> expected = {
        {ParamKind::Literal, "123", {}},
        {ParamKind::Reference, "^TMP(1)", {}},
        {ParamKind::Stream, "a,b", {}},
        {ParamKind::Empty, {}, {}},
        {ParamKind::List, {}, {{"1", "A"}, {"2", QString(QChar(1))}, {"x=y", u"\u00e9"_qs}}},
        {ParamKind::Global, {}, {{"g", "v"}}},
        {ParamKind::List, {}, {}},
    };
    QCOMPARE(call.params, expected);
    QCOMPARE(requests[2].name, "#BYE#");
}

// In the control byte row the literal is split after \x18, or the escape would swallow the hex
// digits "bad". Its first line is cut after 22 escaped characters and 228 x's, 250 together; the
// second, 30 + 40 * 4 = 190, stays whole.
void TestRpcCli::brokerErrors_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QByteArray>("err");
    // The length is 2 zero bytes, the \x18 that marks an error, 18 characters of text and the
    // \x04: 22.
    QTest::newRow("server error")
        << Reply{ScriptedServer::send(QByteArray("\0\0\x18undefined variable\x04", 22))}
        << QByteArray("anticoag-rpc: Error encountered.\nFunction was: undefined variable\n"
                      "Error was: M Error - Use ^JVER\nCode: 20002\n"
                      "Mnemonic: M Error - Use ^JVER\n");
    // What a broken or hostile server puts in its error reaches the terminal printable and cut.
    QTest::newRow("server error of control bytes and a long line")
        << Reply{ScriptedServer::send(QByteArray("\0\0\x18"
                                                 "bad\x1b[2J\rline\x7f",
                                                 16) +
                                      QByteArray(300, 'x') + "\r\n" + QByteArray(30, 'y') +
                                      QByteArray(40, '\r') + "\x04")}
        << QByteArray("anticoag-rpc: Error encountered.\nFunction was: bad\\x1B[2J\\x0Dline\\x7F") +
               QByteArray(228, 'x') + "...\n" + QByteArray(30, 'y') + QByteArray("\\x0D").repeated(40) +
               "\nError was: M Error - Use ^JVER\nCode: 20002\n"
               "Mnemonic: M Error - Use ^JVER\n";
    QTest::newRow("security text") << ScriptedServer::answer("", "Not signed on")
                                   << QByteArray("anticoag-rpc: Not signed on\nCode: 0\nMnemonic: \n");
    // The connection closes before any \x04 arrives. The partial "par" must not be printed as a
    // result.
    QTest::newRow("connection lost")
        << Reply{ScriptedServer::send(QByteArray("\0\0par", 5)), ScriptedServer::close()}
        << QByteArray("anticoag-rpc: Error encountered.\nFunction was: connection lost\n"
                      "Error was: No error code returned\nCode: 0\n"
                      "Mnemonic: No error code returned\n");
}

void TestRpcCli::brokerErrors() {
    QFETCH(Reply, reply);
    QFETCH(QByteArray, err);
    ScriptedServer server(answering("X", reply));
    const Run run = runRpc(target(server) << "X");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, err);
}

void TestRpcCli::refusedSession() {
    // Here the handler answers TCPConnect itself, so the session is refused before X could be
    // sent.
    ScriptedServer server(answering("TCPConnect", ScriptedServer::answer("(connection lost)")));
    const Run run = runRpc(target(server) << "X");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Code: 10002"), run.err.constData());
    QCOMPARE(server.count("X"), 0);
}

void TestRpcCli::badArguments_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown kind") << QStringList{"literal:1", "number:2"}
                                  << QByteArray("parameter 2: \"number:2\" is not a parameter (see --help)");
    // The length 1000 has four digits, the "4 chars" of the message.
    QTest::newRow("literal too long") << QStringList{"literal:" + QString(1000, 'x')}
                                      << QByteArray("call to LPack where Length of string of 4 chars");
}

void TestRpcCli::badArguments() {
    QFETCH(QStringList, params);
    QFETCH(QByteArray, message);
    ScriptedServer server;
    const Run run = runRpc(target(server) << "X" << params);
    // Bad arguments exit with 2, broker errors with 1, and X must not have reached the server.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(server.count("X"), 0);
}

void TestRpcCli::help() {
    const Run run = runRpc({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("%2C"));
    QVERIFY(run.out.contains("global:SUB=VALUE"));
}

// No application object is made: runRpc() waits by blocking and needs no event loop in this
// process.
QTEST_APPLESS_MAIN(TestRpcCli)
#include "tst_rpc_cli.moc"
