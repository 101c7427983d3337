// anticoag-server under clients that mean it harm, over real sockets: names the wire cannot
// carry, answers left unread, sign-ons in a crowd, connections that drip or stay silent, guessing
// over fresh connections, and a store that cannot grow.
#include "RLQHash.h"
#include "ServerProcess.h"
#include "ServerSession.h"
#include "WireCodec.h"
#include "WireCodecDecode.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString anticoagContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");

Wire::Param literal(const QString &value) {
    return {Wire::ParamKind::Literal, value, {}};
}

// A bare wire-level client on a blocking loopback socket, usable from any thread.
class RawClient {
public:
    explicit RawClient(quint16 port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawClient() {
        if (fd >= 0)
            ::close(fd);
    }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool isOpen() const { return fd >= 0; }

    bool send(const QByteArray &bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    // The next whole answer; nothing when the connection ends first or none comes in time.
    std::optional<Wire::Answer> answer(int timeoutMs = 30000) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            pending.remove(0, decoder.feed(pending));
            if (decoder.status() == Wire::DecodeStatus::Complete)
                return decoder.take();
            if (decoder.status() == Wire::DecodeStatus::Error || waited.elapsed() > timeoutMs)
                return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buffer[65536];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return std::nullopt;
            pending.append(buffer, got);
        }
    }
    QString exchange(const QByteArray &bytes) {
        if (!send(bytes))
            return QStringLiteral("<not sent>");
        const auto got = answer();
        return got ? got->data : QStringLiteral("<no answer>");
    }
    QString connectSession() { return exchange(Wire::encodeConnect("127.0.0.1", "HOSTILE")); }
    QString call(const QString &name, const QList<Wire::Param> &params = {}) {
        return exchange(Wire::encodeCall("0", name, params));
    }
    QStringList signOn(const QString &access, const QString &verify) {
        return call("KNS AV CODE", {literal(ScrambleText(access + ";" + verify))}).split("\r\n");
    }
    bool signOnInContext() {
        return connectSession() == "accept" && signOn("DEMOPROV1", "PROVIDER#1").value(0) == "101" &&
               call("RLQ CREATE CONTEXT", {literal(ScrambleText(anticoagContext))}).startsWith("1");
    }

    // True once the server has closed the connection (all it sent before is read and dropped).
    bool closedByServer() {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {
            char buffer[4096];
            if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0)
                return true;
        }
        return false;
    }

private:
    int fd = -1;
    QByteArray pending;
    Wire::AnswerDecoder decoder;
};

qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A server of its own on a fresh demo database, with site values set before it serves.
bool startWithSite(ServerProcess &server, const QStringList &siteValues,
                   const QStringList &serveArguments = {}) {
    if (server.run({"init", "--db", server.databasePath(), "--demo"}) != 0)
        return false;
    QStringList arguments{"site", "--db", server.databasePath()};
    for (const QString &value : siteValues)
        arguments << "--set" << value;
    return server.run(arguments) == 0 && server.start(serveArguments);
}

} // namespace

class TestServerHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
    }

    void namesTheWireCannotCarryAreRefusedAndTheServerGoesOn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("end-of-message byte") << QStringLiteral("QXAM\x04X") << "QXAM\\x04X";
        QTest::newRow("NUL") << (QStringLiteral("QXAM") + QChar(0) + u'X') << "QXAM\\x00X";
        QTest::newRow("0xFF") << (QStringLiteral("QXAM") + QChar(0xff) + u'X') << "QXAM\\xffX";
    }
    void namesTheWireCannotCarryAreRefusedAndTheServerGoesOn() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        for (bool connectFirst : {false, true}) {
            RawClient hostile(server.port());
            if (connectFirst)
                QCOMPARE(hostile.connectSession(), QStringLiteral("accept"));
            const QString answer = hostile.call(name);
            QVERIFY2(answer.startsWith(QChar(24)), qPrintable(answer));
            if (connectFirst)
                QVERIFY2(answer.contains(shown), qPrintable(answer));
        }
        RawClient next(server.port());
        QCOMPARE(next.connectSession(), QStringLiteral("accept"));
        QVERIFY(next.call("KNS INTRO MSG").contains("demonstration server"));
    }

    // A client that sends a hundred large searches at once and reads nothing holds about the
    // backlog limit of the server's memory, and another session on the same worker is answered
    // meanwhile.
    void unreadAnswersHoldLittleMemoryAndDelayNoOne() {
        // Under the address sanitizer freed memory would stay resident in its quarantine and be
        // counted as held.
        const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
        qputenv("ASAN_OPTIONS",
                sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + "quarantine_size_mb=0");
        ServerProcess server;
        const bool started = server.start({"--workers", "1"});
        qputenv("ASAN_OPTIONS", sanitizerOptions);
        QVERIFY2(started, qPrintable(server.error()));
        RawClient greedy(server.port());
        QVERIFY(greedy.signOnInContext());
        const qint64 before = residentKiB(server.processId());
        QVERIFY(before > 0);
        const QByteArray search =
            Wire::encodeCall("0", "QXWLEX GETI10DX", {literal("A"), literal("3241222")});
        constexpr int searches = 100;
        QVERIFY(greedy.send(search.repeated(searches)));

        RawClient other(server.port());
        QCOMPARE(other.connectSession(), QStringLiteral("accept"));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(other.call("KNS INTRO MSG").contains("demonstration server"));
        QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
        const qint64 grown = residentKiB(server.processId()) - before;
        QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));

        // Nothing was lost: every search is answered once the client reads.
        for (int i = 0; i < searches; ++i) {
            const auto answer = greedy.answer();
            QVERIFY2(answer && answer->data.contains("^"), qPrintable(QString::number(i)));
        }
    }

    void twelveThreadsSignOnAndOffWithoutARefusal() {
        ServerProcess server;
        QVERIFY2(server.start({"--workers", "3"}), qPrintable(server.error()));
        std::atomic<int> signedOn = 0;
        std::atomic<int> refused = 0;
        std::vector<std::thread> threads;
        QElapsedTimer running;
        running.start();
        for (int t = 0; t < 12; ++t)
            threads.emplace_back([&] {
                while (running.elapsed() < 10000) {
                    RawClient ws(server.port());
                    if (ws.connectSession() != "accept" ||
                        ws.signOn("DEMOPROV1", "PROVIDER#1").value(0) != "101") {
                        ++refused;
                        continue;
                    }
                    ++signedOn;
                    ws.exchange(Wire::encodeDisconnect());
                }
            });
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(refused.load(), 0);
        QVERIFY(signedOn.load() >= 12);
    }

    void slowConnectionsAreClosed_data() {
        QTest::addColumn<QByteArray>("connectRequest");
        QTest::addColumn<QByteArray>("partOfACall");
        const QByteArray call = Wire::encodeCall("0", "KNS INTRO MSG", {});
        QTest::newRow("silent") << QByteArray() << QByteArray();
        QTest::newRow("connect request begun")
            << QByteArray() << Wire::encodeConnect("127.0.0.1", "WS").left(6);
        QTest::newRow("call begun") << Wire::encodeConnect("127.0.0.1", "WS") << call.left(call.size() - 1);
    }
    void slowConnectionsAreClosed() {
        QFETCH(QByteArray, connectRequest);
        QFETCH(QByteArray, partOfACall);
        ServerProcess server;
        QVERIFY2(server.start({"--connect-timeout", "1", "--request-timeout", "1"}),
                 qPrintable(server.error()));
        RawClient slow(server.port());
        if (!connectRequest.isEmpty())
            QCOMPARE(slow.exchange(connectRequest), QStringLiteral("accept"));
        QVERIFY(slow.send(partOfACall));
        QTRY_VERIFY_WITH_TIMEOUT(slow.closedByServer(), 10000);
    }

    // Connections that connect and then drip a request byte by byte do not keep a new user from
    // signing on.
    void drippingConnectionsLeaveRoomForANewUser() {
        ServerProcess server;
        QVERIFY2(server.start({"--workers", "3"}), qPrintable(server.error()));
        std::vector<std::unique_ptr<RawClient>> drippers;
        const QByteArray call = Wire::encodeCall("0", "KNS INTRO MSG", {});
        for (int i = 0; i < 240; ++i) {
            auto dripper = std::make_unique<RawClient>(server.port());
            QVERIFY(dripper->isOpen());
            QVERIFY(dripper->send(Wire::encodeConnect("127.0.0.1", "DRIP")));
            QVERIFY(dripper->send(call.left(1)));
            drippers.push_back(std::move(dripper));
        }
        RawClient user(server.port());
        QCOMPARE(user.connectSession(), QStringLiteral("accept"));
        QCOMPARE(user.signOn("DEMOPROV1", "PROVIDER#1").value(0), QStringLiteral("101"));
        for (auto &dripper : drippers)
            QCOMPARE(dripper->answer().value_or(Wire::Answer{}).data, QStringLiteral("accept"));
    }

    void guessingIsThrottledAcrossConnections_data() {
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QStringList>("guesses"); // each "ACCESS;VERIFY", or "" for a forged token
        QTest::newRow("one access code")
            << QStringList{"throttle_code_limit=3", "throttle_address_limit=100"}
            << QStringList{"DEMOPROV1;WRONG#1", "DEMOPROV1;WRONG#2", "DEMOPROV1;WRONG#3"};
        QTest::newRow("one address") << QStringList{"throttle_code_limit=100", "throttle_address_limit=3"}
                                     << QStringList{"NOSUCH1;WRONG#1", "NOSUCH2;WRONG#2", "DEMODIV1;WRONG#3"};
        QTest::newRow("forged tokens from one address")
            << QStringList{"throttle_code_limit=100", "throttle_address_limit=3"} << QStringList{"", "", ""};
    }
    void guessingIsThrottledAcrossConnections() {
        QFETCH(QStringList, limits);
        QFETCH(QStringList, guesses);
        ServerProcess server;
        QVERIFY2(startWithSite(server, limits + QStringList{"throttle_window_seconds=5"}),
                 qPrintable(server.error()));
        for (const QString &guess : guesses) {
            RawClient ws(server.port());
            QCOMPARE(ws.connectSession(), QStringLiteral("accept"));
            const QStringList answer = guess.isEmpty()
                                           ? ws.call("KNS ESSO VALIDATE", {literal("forged")}).split("\r\n")
                                           : ws.signOn(guess.section(u';', 0, 0), guess.section(u';', 1));
            QCOMPARE(answer.value(0), QStringLiteral("0"));
            QVERIFY2(!answer.value(3).contains("Too many"), qPrintable(answer.join('|')));
        }
        auto signOnRight = [&] {
            RawClient ws(server.port());
            ws.connectSession();
            return ws.signOn("DEMOPROV1", "PROVIDER#1");
        };
        // The right code is not even judged while the window holds the failures.
        const QStringList throttled = signOnRight();
        QCOMPARE(throttled.value(0), QStringLiteral("0"));
        QCOMPARE(throttled.value(3), QStringLiteral("Too many sign-on attempts; try again in 1 minute."));
        QTRY_COMPARE_WITH_TIMEOUT(signOnRight().value(0), QStringLiteral("101"), 20000);

        QTRY_VERIFY(server.log().contains("sign-on throttled"));
        for (const char *code : {"PROVIDER#1", "WRONG#1", "NOSUCH1", "DEMOPROV1"})
            QVERIFY2(!server.log().contains(code), code);
    }

    void aFullStoreRefusesTheFilingAndServesOn() {
        if (ServerProcess::onPostgreSQL())
            QSKIP(
                "the store's size limit is a SQLite file's; a PostgreSQL database's is its administration's");
        ServerProcess server;
        QCOMPARE(server.run({"init", "--db", server.databasePath(), "--demo"}), 0);
        // Room the test can free while the server runs: pages the store gets back.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(server.databasePath().toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(
                     db,
                     "CREATE TABLE ballast (b BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < 256) INSERT INTO ballast SELECT randomblob(4000) FROM n;",
                     nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // A limit below the store's size holds it at the size it has.
        QVERIFY2(server.start({"--store-limit", "1"}), qPrintable(server.error()));
        ServerSession clinician;
        QVERIFY2(clinician.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(clinician.error()));
        QCOMPARE(clinician.value("QXAM1 LOCK", {"1001^101"}), QStringLiteral("1"));
        const QString day = QDate::currentDate().addDays(30).toString("MM/dd/yy");
        const QString text = QString(900, u'R');
        QString answer;
        for (int i = 0; i < 2000 && !answer.startsWith("0^"); ++i)
            answer = clinician.value("QXAM2 REMIND", {"1001", day, text + QString::number(i)});
        QCOMPARE(answer,
                 QStringLiteral("0^The server's store is full, so nothing was filed; try again later."));
        // Reads go on.
        QVERIFY(!clinician.call("QXAM1 ACDATA", {"1001"}).isEmpty());

        QCOMPARE(sqlite3_exec(db, "DELETE FROM ballast", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        QCOMPARE(clinician.value("QXAM2 REMIND", {"1001", day, "Room again"}), QStringLiteral("1"));
        QCOMPARE(clinician.call("QXAM1 ACDATA", {"1001"}).value(4).section(u'^', 1),
                 QStringLiteral("Room again"));
    }

    void theLogKeepsNoWorkstationTextAndLosesNoFilingOnAKill() {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        RawClient forger(server.port());
        QCOMPARE(forger.exchange(Wire::encodeConnect("10.9.8.7", "FORGED\nsession 1 call")),
                 QStringLiteral("accept"));
        ServerSession clinician;
        QVERIFY2(clinician.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(clinician.error()));
        QCOMPARE(clinician.value("QXAM1 LOCK", {"1001^101"}), QStringLiteral("1"));
        const QString day = QDate::currentDate().addDays(30).toString("MM/dd/yy");
        QCOMPARE(clinician.value("QXAM2 REMIND", {"1001", day, "Kept"}), QStringLiteral("1"));
        ::kill(pid_t(server.processId()), SIGKILL);
        server.stop();
        const QString log = server.log();
        QVERIFY2(log.contains("call \"QXAM2 REMIND\""), qPrintable(log));
        QVERIFY(!log.contains("FORGED") && !log.contains("10.9.8.7"));
    }
};

QTEST_MAIN(TestServerHostile)
#include "tst_server_e2e_hostile.moc"
