// anticoag-server as a program: its commands, and the listener's behaviour over real sockets.
#include "RLQHash.h"
#include "ServerProcess.h"
#include "WireCodec.h"
#include "WireCodecDecode.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// A bare wire-level client, for what the broker's own transport never does on purpose.
class RawClient {
public:
    // Waits up to five seconds for the connection. Only the IPv6 test passes a host of its own.
    bool open(quint16 port, const QString &host = QStringLiteral("127.0.0.1")) {
        socket.connectToHost(host, port);
        return socket.waitForConnected(5000);
    }

    // Sends bytes and reads one whole answer; nullopt when the connection ended first.
    std::optional<Wire::Answer> exchange(const QByteArray &bytes) {
        // write() may only buffer the bytes; waitForReadyRead() below also sends them, so no event
        // loop has to run in between.
        socket.write(bytes);
        Wire::AnswerDecoder decoder;
        // Bytes received but not yet taken by the decoder. The buffer lasts for one call only, so
        // a test sends one request and reads its answer before it sends the next.
        QByteArray pending;
        while (true) {
            pending += socket.readAll();
            // feed() returns how many bytes it used, and just those are dropped. An answer may
            // arrive in several pieces; the decoder keeps its progress between rounds.
            pending.remove(0, decoder.feed(pending));
            if (decoder.status() == Wire::DecodeStatus::Complete)
                return decoder.take();
            if (decoder.status() == Wire::DecodeStatus::Error)
                return std::nullopt;
            // Reached only after the received bytes were decoded, so an answer is still found when
            // the server sends it and closes at once. The five seconds apply to each wait, not to
            // the whole exchange, and a silent server gives nullopt as a closed connection does.
            if (socket.state() != QAbstractSocket::ConnectedState || !socket.waitForReadyRead(5000))
                return std::nullopt;
        }
    }
    // Opens the broker session; the tests do this before any call(). A missing answer becomes a
    // visible text, so that a failed QCOMPARE shows it beside the expected "accept".
    QString connectAnswer() {
        const auto answer = exchange(Wire::encodeConnect("127.0.0.1", "E2E"));
        return answer ? answer->data : QStringLiteral("<no answer>");
    }
    // Returns the answer's data as it came, line ends included. Tests therefore compare with
    // "300\r\n", or check only the first line with startsWith().
    QString call(const QString &name, const QList<Wire::Param> &params = {}) {
        const auto answer = exchange(Wire::encodeCall("0", name, params));
        return answer ? answer->data : QStringLiteral("<no answer>");
    }
    // True when the server closes the connection within the time.
    bool closedByServer(int ms) {
        // Must come before the wait: waitForDisconnected() returns false with a warning on a
        // socket that is already unconnected.
        if (socket.state() == QAbstractSocket::UnconnectedState)
            return true;
        socket.waitForDisconnected(ms);
        // The state decides, not the result of the wait, so a close that happened on the way
        // counts as well.
        return socket.state() == QAbstractSocket::UnconnectedState;
    }

    // Public so that a test can abort the connection without a goodbye.
    QTcpSocket socket;
};

Wire::Param literal(const QString &v) {
    return {Wire::ParamKind::Literal, v, {}};
}

} // namespace

// Tests that run the program create a ServerProcess of their own, so settings, logs and stores do
// not mix. The patient commands are the exception: their rows share demoServer.
class TestServerCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A missing program fails the tests instead of skipping them, so a build without
        // anticoag-server cannot pass unnoticed.
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
    }

    void helpAndUnknownCommands_data() {
        // The exit codes tell two kinds of failure apart: 2 for a command line that is wrong in
        // itself, 1 for a well-formed command that could not be carried out, such as serving a
        // database that does not exist.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: anticoag-server COMMAND";
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"explode"} << 2 << "unknown command explode";
        QTest::newRow("init without --db") << QStringList{"init"} << 2 << "--db FILE";
        // 70000 lies above 65535, the highest TCP port.
        QTest::newRow("serve, port out of range")
            << QStringList{"serve", "--db", "x.db", "--port", "70000"} << 2 << "--port takes a whole number";
        QTest::newRow("serve, no worker") << QStringList{"serve", "--db", "x.db", "--workers", "0"} << 2
                                          << "--workers takes a whole number from 1 to 256";
        QTest::newRow("serve, workers not a number")
            << QStringList{"serve", "--db", "x.db", "--workers", "all"} << 2
            << "--workers takes a whole number from 1 to 256";
        // A host name is refused: the option takes a literal address.
        QTest::newRow("serve, not an address")
            << QStringList{"serve", "--db", "x.db", "--listen", "example.org"} << 2
            << "--listen takes an IPv4 or IPv6 address";
        QTest::newRow("serve, missing database")
            << QStringList{"serve", "--db", "/nonexistent/x.db"} << 1 << "does not exist";
    }
    void helpAndUnknownCommands() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        ServerProcess server;
        QCOMPARE(server.run(arguments), exitCode);
        QVERIFY2(server.lastOutput.contains(text), qPrintable(server.lastOutput));
    }

    void initKeepsAnExistingDatabaseUnlessForced() {
        ServerProcess server;
        const QString db = server.databasePath();
        // With --demo, init prints the sign-on codes of the demo users. Other tests here sign on
        // with the same pairs.
        QCOMPARE(server.run({"init", "--db", db, "--demo"}), 0);
        for (const char *code : {"DEMOPROV1", "PROVIDER#1", "DEMOEXP1", "EXPIRED#1", "DEMODIV1", "DIVISION#1",
                                 "DEMOCLERK1", "NOCONTEXT#1"})
            QVERIFY2(server.lastOutput.contains(code), code);
        // Without --force an existing store is an error, exit code 1, on either database engine.
        QCOMPARE(server.run({"init", "--db", db}), 1);
        if (ServerProcess::onPostgreSQL()) {
            // A site's database is never emptied by init, forced or not.
            QCOMPARE(server.run({"init", "--db", db, "--force"}), 1);
            QVERIFY2(server.lastOutput.contains("already holds a store"), qPrintable(server.lastOutput));
            return;
        }
        QVERIFY2(server.lastOutput.contains("already exists; give --force"), qPrintable(server.lastOutput));
        QCOMPARE(server.run({"init", "--db", db, "--force"}), 0);
        // --force was given without --demo, so the new store has no demo users to announce.
        QVERIFY(!server.lastOutput.contains("DEMOPROV1"));
    }

    // The store named without its connection string on the command line: by a file, or by
    // ANTICOAG_DB; and what the server prints names a PostgreSQL database without its password.
    void theDatabaseIsNamedByAFileOrTheEnvironment() {
        ServerProcess server;
        // start() is run only for the store it leaves behind. The site commands below read that
        // store after the server has stopped.
        QVERIFY2(server.start(), qPrintable(server.error()));
        server.stop();
        const QString location = server.databasePath();
        QFile file(server.folder() + "/database");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The line end is written on purpose: the program has to drop it from the location it
        // reads.
        file.write(location.toUtf8() + "\n");
        file.close();
        // The "@" marks the value as the name of a file that holds the location.
        QCOMPARE(server.run({"site", "--db", "@" + file.fileName()}), 0);
        QVERIFY2(server.lastOutput.contains("attempt_limit=3\n"), qPrintable(server.lastOutput));
        qputenv("ANTICOAG_DB", location.toUtf8());
        // The result is kept and compared only after qunsetenv(). QCOMPARE leaves the test on a
        // mismatch, and ANTICOAG_DB would then stay set for the tests that follow.
        const int fromEnvironment = server.run({"site"});
        qunsetenv("ANTICOAG_DB");
        QCOMPARE(fromEnvironment, 0);
        QVERIFY2(server.lastOutput.contains("attempt_limit=3\n"), qPrintable(server.lastOutput));
        // With neither --db nor ANTICOAG_DB the command line is incomplete, hence 2.
        QCOMPARE(server.run({"site"}), 2);
        if (!ServerProcess::onPostgreSQL())
            return;
        // The test cluster trusts its socket, so the password is never asked for.
        server.run({"serve", "--db", location + " password=NotShown1", "--port", "0"}, 3000);
        QVERIFY2(server.lastOutput.contains("serving PostgreSQL database "), qPrintable(server.lastOutput));
        QVERIFY2(!server.lastOutput.contains("NotShown1"), qPrintable(server.lastOutput));
    }

    void siteValuesAreShownAndChanged() {
        ServerProcess server;
        const QString db = server.databasePath();
        QCOMPARE(server.run({"init", "--db", db}), 0);
        QCOMPARE(server.run({"site", "--db", db}), 0);
        // The values a new store starts with. Each is matched with its line end, so
        // attempt_limit=30 would not pass for 3.
        QVERIFY2(server.lastOutput.contains("attempt_limit=3\n") &&
                     server.lastOutput.contains("hash_opslimit=2\n"),
                 qPrintable(server.lastOutput));
        QCOMPARE(server.run({"site", "--db", db, "--set", "attempt_limit=5", "--set", "broker_timeout=300"}),
                 0);
        QVERIFY(server.lastOutput.contains("attempt_limit=5\n") &&
                server.lastOutput.contains("broker_timeout=300\n"));
        // A refused value takes the command's other changes with it.
        QCOMPARE(server.run({"site", "--db", db, "--set", "broker_timeout=240", "--set", "hash_memlimit=10"}),
                 1);
        QVERIFY2(server.lastOutput.contains("outside what argon2id accepts"), qPrintable(server.lastOutput));
        // "attempt_limit" without "=" makes the command line itself wrong, so the code is 2, where
        // the refused value above gave 1.
        QCOMPARE(server.run({"site", "--db", db, "--set", "broker_timeout=240", "--set", "attempt_limit"}),
                 2);

        QVERIFY2(server.start(), qPrintable(server.error()));
        RawClient client;
        QVERIFY(client.open(server.port()));
        client.connectAnswer();
        // Still 300: neither of the two failed commands stored its 240. It also shows that start()
        // keeps the existing store and that the server answers with the site's broker_timeout.
        QCOMPARE(client.call("RLQ GET BROKER INFO"), QStringLiteral("300\r\n"));
    }

    void servesUntilSigterm() {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        RawClient client;
        QVERIFY(client.open(server.port()));
        QCOMPARE(client.connectAnswer(), QStringLiteral("accept"));
        QCOMPARE(client.call("RLQ IM HERE"), QStringLiteral("1"));
        // The client is still connected here. An open session must not keep the server from ending
        // with 0, and the client must then see its connection closed.
        QCOMPARE(server.stop(), 0);
        QVERIFY(client.closedByServer(5000));
        QVERIFY(server.log().contains("stopping"));
        // The store was closed properly: no write-ahead log left behind.
        QVERIFY(!QFile::exists(server.databasePath() + "-wal"));
    }

    void byeEndsTheConnection() {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        RawClient client;
        QVERIFY(client.open(server.port()));
        client.connectAnswer();
        const auto bye = client.exchange(Wire::encodeDisconnect());
        // Checked before the answer is dereferenced below; exchange() gives nullopt when nothing
        // came.
        QVERIFY(bye);
        QCOMPARE(bye->data, QStringLiteral("#BYE#"));
        // The goodbye is answered first and the connection closed afterwards, by the server and
        // not by the client.
        QVERIFY(client.closedByServer(5000));
    }

    void sessionsPastTheLimitAreRefusedAndDroppedOnesFreeTheirPlace() {
        ServerProcess server;
        // One place, so that a single signed-on session fills the server.
        QVERIFY2(server.start({"--max-sessions", "1"}), qPrintable(server.error()));
        RawClient first, second, third;
        QVERIFY(first.open(server.port()));
        QCOMPARE(first.connectAnswer(), QStringLiteral("accept"));
        // The places are those of signed-on sessions.
        QVERIFY(
            first.call("KNS AV CODE", {literal(ScrambleText("DEMOPROV1;PROVIDER#1"))}).startsWith("101\r\n"));
        // The second client is turned away at TCPConnect, before it could try to sign on.
        QVERIFY(second.open(server.port()));
        QCOMPARE(second.connectAnswer(), QStringLiteral("(connection lost)"));
        QVERIFY(second.closedByServer(5000));
        first.socket.abort(); // gone without "#BYE#"
        QVERIFY(third.open(server.port()));
        // Waits until the server has noticed the abort. Third is connected already but sends its
        // TCPConnect only after this line; sent earlier, it could still find the place taken. The
        // count of exactly 1 also means that the refused second connection logs no "ended".
        QTRY_COMPARE_WITH_TIMEOUT(server.log().count("ended"), 1, 5000);
        QCOMPARE(third.connectAnswer(), QStringLiteral("accept"));
    }

    void theContextManagersValuesAreMaskedAndTheThrottleShown() {
        ServerProcess server;
        const QString db = server.databasePath();
        QCOMPARE(server.run({"init", "--db", db}), 0);
        QCOMPARE(server.run({"site", "--db", db, "--set", "ccow_token=TOKEN-SECRET", "--set",
                             "ccow_vault_first=VAULT-ONE", "--set", "throttle_window_seconds=120"}),
                 0);
        const QString shown = server.lastOutput;
        // A value that is present prints as "(set)" and a missing one as nothing, so
        // ccow_vault_second tells the two cases apart. The throttle window is no secret and
        // appears in full.
        QVERIFY2(shown.contains("ccow_token=(set)\n") && shown.contains("ccow_vault_first=(set)\n") &&
                     shown.contains("ccow_vault_second=\n") &&
                     shown.contains("throttle_window_seconds=120\n"),
                 qPrintable(shown));
        QVERIFY(!shown.contains("TOKEN-SECRET") && !shown.contains("VAULT-ONE"));
    }

    void idleConnectionsAreClosed() {
        ServerProcess server;
        // The limit is one second; the five seconds allowed below leave room for a slow machine.
        QVERIFY2(server.start({"--idle-timeout", "1"}), qPrintable(server.error()));
        RawClient client;
        QVERIFY(client.open(server.port()));
        QCOMPARE(client.connectAnswer(), QStringLiteral("accept"));
        QVERIFY(client.closedByServer(5000));
        // The log is polled because its line may become visible a little later than the closed
        // connection.
        QTRY_VERIFY_WITH_TIMEOUT(server.log().contains("idle too long"), 5000);
    }

    void unreadableRequestsGetAnErrorAndAClosedConnection() {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        RawClient client;
        QVERIFY(client.open(server.port()));
        client.connectAnswer();
        // The literal is split after \x01 because a hex escape takes all hex digits that follow
        // and would swallow the "0".
        const auto answer = client.exchange("[RLQ]11302\x01"
                                            "0\x0bRLQ IM HERE5099");
        // The length field is fine so far; the server waits for the rest, then a broken tail.
        QVERIFY(!answer);
        RawClient other;
        QVERIFY(other.open(server.port()));
        other.connectAnswer();
        // This does not begin with "[RLQ]" as the request above does, so the server can refuse it
        // without waiting for more.
        const auto broken = other.exchange("GET / HTTP/1.1\r\n\r\n");
        QVERIFY(broken);
        // Character 24, \x18, marks the answer as an error.
        QVERIFY(broken->data.startsWith(QChar(24)));
        QVERIFY(other.closedByServer(5000));
        // The server still serves others.
        RawClient third;
        QVERIFY(third.open(server.port()));
        QCOMPARE(third.connectAnswer(), QStringLiteral("accept"));
    }

    void listensOnIpv6Loopback() {
        ServerProcess server;
        // A machine may have no IPv6 loopback, so a start that fails here skips the test.
        if (!server.start({}, "::1"))
            QSKIP("no IPv6 loopback here");
        RawClient client;
        QVERIFY(client.open(server.port(), "::1"));
        QCOMPARE(client.connectAnswer(), QStringLiteral("accept"));
    }

    void aSiteTableMustMatchTheWorkstations() {
        ServerProcess server;
        QStringList rows;
        const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#;";
        // Builds the 20 rows a table must have, each one the 38-character alphabet turned by r
        // places: row 0 starts with A, row 1 starts with B and ends with A. Each row thus holds
        // every character once, including the "#" and ";" that the codes contain.
        for (int r = 0; r < 20; ++r)
            rows << alphabet.mid(r) + alphabet.left(r);
        const QString tablePath = server.folder() + "/table.txt";
        QFile file(tablePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rows.join('\n').toLatin1());
        file.close();
        QString error;
        // The client side reads the same file as the server. A mistake in the rows shows up here
        // with its reason, before a server is started.
        const auto table = RLQHash::ScrambleTable::fromFile(tablePath, &error);
        QVERIFY2(table, qPrintable(error));

        QVERIFY2(server.start({"--scramble-table", tablePath}), qPrintable(server.error()));
        RawClient client;
        QVERIFY(client.open(server.port()));
        client.connectAnswer();
        const QString pair = "DEMOPROV1;PROVIDER#1";
        // The same codes are sent twice and only the table differs. Scrambled with the built-in
        // table they do not sign on and the first line is 0; with the site's table the first line
        // is 101.
        QVERIFY(client.call("KNS AV CODE", {literal(ScrambleText(pair, RLQHash::ScrambleTable::builtIn()))})
                    .startsWith("0\r\n"));
        QVERIFY(client.call("KNS AV CODE", {literal(ScrambleText(pair, *table))}).startsWith("101\r\n"));
    }

    void scriptedChecksThroughAnticoagRpc() {
        const QString rpc = qEnvironmentVariable("ANTICOAG_RPC_BIN");
        if (rpc.isEmpty())
            QFAIL("ANTICOAG_RPC_BIN is not set: anticoag-rpc is not built");
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Runs anticoag-rpc once against this server. The codes travel in ANTICOAG_AV instead of
        // among the arguments. The output is both streams joined, so the checks below find results
        // and error messages alike; -1 after a timeout matches none of the expected exit codes.
        auto run = [&](const QString &codes, const QStringList &arguments, QByteArray *output) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("ANTICOAG_AV", codes);
            process.setProcessEnvironment(environment);
            process.start(
                rpc, QStringList{"--server", "127.0.0.1", "--port", QString::number(uint(server.port()))} +
                         arguments);
            // Closes the program's standard input, so that reading from it would meet the end
            // instead of waiting.
            process.closeWriteChannel();
            if (!process.waitForFinished(30000))
                return -1;
            *output = process.readAllStandardOutput() + process.readAllStandardError();
            return process.exitCode();
        };
        QByteArray output;
        QCOMPARE(run({}, {"--no-sign-on", "RLQ GET BROKER INFO"}, &output), 0);
        // 180 is the value without any site change; siteValuesAreShownAndChanged() gets 300 from
        // the same procedure after setting broker_timeout.
        QCOMPARE(output, QByteArray("180\r\n"));
        // The same procedure succeeds below once the run signs on and names a context.
        QCOMPARE(run({}, {"--no-sign-on", "QXWU HASKEY", "literal:KNPROGMODE"}, &output), 1);
        QVERIFY2(output.contains("needs a signed-on session") && output.contains("20002"),
                 output.constData());

        QCOMPARE(run("DEMOPROV1;PROVIDER#1",
                     {"--context", "QXAM ANTICOAGULATION CONTEXT", "QXWU HASKEY", "literal:KNPROGMODE"},
                     &output),
                 0);
        QCOMPARE(output, QByteArray("1"));
        QCOMPARE(run("DEMODIV1;DIVISION#1", {"--division", "500A", "KNS GET USER INFO"}, &output), 0);
        // Splitting at '\n' leaves the '\r' of each CRLF in place, so the fourth line, index 3, is
        // compared with its '\r'.
        QCOMPARE(output.split('\n').value(3), QByteArray("2^ANTICOAG CLINIC NORTH^500A\r"));
        QCOMPARE(run("DEMOPROV1;WRONG#123", {"RLQ IM HERE"}, &output), 1);
        // These codes are DEMOCLERK1's own, but the context is refused to this user, so the run
        // fails although the same call worked for DEMOPROV1.
        QCOMPARE(run("DEMOCLERK1;NOCONTEXT#1",
                     {"--context", "QXAM ANTICOAGULATION CONTEXT", "QXWU HASKEY", "literal:KNPROGMODE"},
                     &output),
                 1);
        // Six runs were made above, failed ones included, and each leaves one "ended". Waiting for
        // all six also means that the log searched next covers every run.
        QTRY_VERIFY_WITH_TIMEOUT(server.log().count("ended") == 6, 5000);
        // A wrong code is checked too: a mistyped one may be close to the real one.
        for (const char *code : {"PROVIDER#1", "DIVISION#1", "NOCONTEXT#1", "WRONG#123"})
            QVERIFY2(!server.log().contains(code), code);
    }

    void aMalformedSiteTableIsRefused() {
        ServerProcess server;
        QFile file(server.folder() + "/bad.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ABC\n");
        file.close();
        // The store is created first, so that the exit code 1 below comes from the table and not
        // from a missing database.
        QCOMPARE(server.run({"init", "--db", server.databasePath()}), 0);
        QCOMPARE(server.run({"serve", "--db", server.databasePath(), "--scramble-table", file.fileName()}),
                 1);
        QVERIFY2(server.lastOutput.contains("is malformed: a scramble table has 20 rows"),
                 qPrintable(server.lastOutput));
    }
    // The commands that print one patient's records share their argument and patient checks.
    void patientCommandsNameWhatTheyCannotShow_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        // Three rows for each of the four commands, 12 in all; the two rows after the loop make
        // 14.
        for (const char *command : {"notes", "history", "orders", "flowsheet"}) {
            // Puts the command in front of the row's name, as in "notes: no patient", which keeps
            // the names distinct, and fills the first column. The caller streams the other three.
            const auto row = [command](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", command, name) << QString::fromLatin1(command);
            };
            row("no patient") << QStringList{} << 2 << "give --db FILE --patient P";
            row("patient not a number")
                << QStringList{"--patient", "HOLLOWAY"} << 2 << "give --db FILE --patient P";
            // A well-formed number that belongs to no patient gives 1, while a missing or
            // non-numeric one is a usage error with 2.
            row("no such patient") << QStringList{"--patient", "4242"} << 1 << "there is no patient 4242";
        }
        // A patient who exists but has nothing to show is not an error: the command says so and
        // exits with 0.
        QTest::newRow("notes: none yet")
            << "notes" << QStringList{"--patient", "1005"} << 0 << "Patient 1005 has no progress notes";
        QTest::newRow("flowsheet: not enrolled")
            << "flowsheet" << QStringList{"--patient", "1003"} << 0 << "is not in the anticoagulation file";
    }
    void patientCommandsNameWhatTheyCannotShow() {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        // The first row to run creates the demo store and the later rows reuse it, which saves an
        // init for each. That works as long as the commands tested here only print.
        if (!demoServer) {
            demoServer = std::make_unique<ServerProcess>();
            QCOMPARE(demoServer->run({"init", "--db", demoServer->databasePath(), "--demo"}), 0);
        }
        QCOMPARE(demoServer->run(QStringList{command, "--db", demoServer->databasePath()} + arguments),
                 exitCode);
        QVERIFY2(demoServer->lastOutput.contains(printed), qPrintable(demoServer->lastOutput));
    }

private:
    // Empty until patientCommandsNameWhatTheyCannotShow() first needs it, then kept until the test
    // object is destroyed.
    std::unique_ptr<ServerProcess> demoServer;
};

// Provides a QCoreApplication without a GUI, so the tests run on a machine that has no display.
QTEST_GUILESS_MAIN(TestServerCli)
#include "tst_server_e2e_cli.moc"
