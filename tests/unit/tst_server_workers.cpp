// The listener's worker threads over real loopback sockets: sessions on different workers share
// the record locks, a filing that meets a busy database waits for it, and thousands of
// connections come and go without leaving anything behind.
#include "BrokerServer.h"
#include "store/Users.h"
#include "tst_server_harness.h"

#include <QDir>
#include <QEventLoop>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <thread>

namespace {

// A workstation on a blocking loopback socket, for a thread without an event loop.
class SocketClient {
public:
    explicit SocketClient(quint16 port) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval patience{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            close();
    }
    ~SocketClient() { close(); }
    SocketClient(const SocketClient &) = delete;
    SocketClient &operator=(const SocketClient &) = delete;

    bool send(const QByteArray &bytes) {
        for (qsizetype sent = 0; fd >= 0 && sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return fd >= 0;
    }
    // One whole answer, or nothing when none came in ten seconds or the connection broke.
    std::optional<ClientAnswer> answer() {
        Wire::AnswerDecoder decoder;
        char buffer[4096];
        while (fd >= 0 && decoder.status() == Wire::DecodeStatus::NeedMore) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return std::nullopt;
            decoder.feed(QByteArrayView(buffer, n));
        }
        if (decoder.status() != Wire::DecodeStatus::Complete)
            return std::nullopt;
        const QString data = decoder.take().data;
        const bool error = data.startsWith(QChar(24));
        return ClientAnswer{error, error ? data.mid(1) : data};
    }
    // True when an answer has begun to arrive within the time given.
    bool answerWithin(int milliseconds) {
        pollfd wait{fd, POLLIN, 0};
        return ::poll(&wait, 1, milliseconds) > 0;
    }
    // The answer to a call with one literal parameter.
    QString call(const QString &name, const QString &literalValue) {
        return send(Wire::encodeCall("0", name, {literal(literalValue)})) ? answerText() : noAnswer;
    }
    bool connectSession() {
        return send(Wire::encodeConnect("127.0.0.1", "WS1")) && answerText() == QStringLiteral("accept");
    }
    // Signed on as the demo provider (user 101), in the record application's context.
    bool signOnInContext() {
        return connectSession() &&
               call("KNS AV CODE", ScrambleText(Demo::providerAccess + ";" + Demo::providerVerify))
                   .startsWith(QStringLiteral("101\r\n")) &&
               call("RLQ CREATE CONTEXT", ScrambleText(AnticoagContext)) == QStringLiteral("1");
    }
    // The text of the next answer; noAnswer for none or for an error.
    QString answerText() {
        const auto got = answer();
        return got && !got->serverError ? got->data : noAnswer;
    }
    inline static const QString noAnswer = QStringLiteral("(no answer or an error)");
    bool isOpen() const { return fd >= 0; }

private:
    void close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int fd;
};

// Runs the clients on a thread of their own while this thread's event loop runs the listener.
template <typename Work> void whileServing(Work work) {
    QEventLoop loop;
    std::thread clients([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    clients.join();
}

// The sockets this process has open (the database's files are left out: SQLite may keep a
// closed connection's file open a while longer, for locks another connection holds).
int openSockets() {
    int count = 0;
    for (const QString &name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System)) {
        char target[64] = {};
        const QByteArray link = ("/proc/self/fd/" + name).toLatin1();
        count += ::readlink(link.constData(), target, sizeof target - 1) > 0 &&
                 qstrncmp(target, "socket:", 7) == 0;
    }
    return count;
}

const QString patient = QStringLiteral("1001"), chart = patient + QStringLiteral("^101");

} // namespace

class TestServerWorkers : public QObject {
    Q_OBJECT

    ServerHarness harness;
    std::unique_ptr<BrokerServer> server;

    quint16 serve(int workers) {
        server = std::make_unique<BrokerServer>(harness.server(), workers);
        QString error;
        if (!server->listen(QHostAddress::LocalHost, 0, &error))
            qFatal("the server does not listen: %s", qPrintable(error));
        return server->port();
    }
    QString providerName() { return Users(*harness.store).user(101)->name; }

private slots:
    void initTestCase() { harness.makeTemplate(); }
    void init() { harness.start(); }
    void cleanup() {
        server.reset();
        harness.stop();
    }

    // Both sessions ask for the same chart at the same moment from two threads: one gets it, the
    // other is told who has it; the winner gives it back for the next round.
    void sessionsOnTwoWorkersRacingForOneChartGetItOnceEachRound() {
        const quint16 port = serve(2);
        constexpr int rounds = 400;
        QList<int> placed;
        QStringList unexpected;
        int winsOfFirst = 0;
        const QString holderAnswer = QStringLiteral("0^") + providerName();
        whileServing([&] {
            SocketClient first(port), second(port);
            if (!first.signOnInContext() || !second.signOnInContext()) {
                unexpected << QStringLiteral("a session did not open");
                return;
            }
            placed = server->connectionsPerWorker();
            for (int round = 0; round < rounds; ++round) {
                const QByteArray lock = Wire::encodeCall("0", "QXAM1 LOCK", {literal(chart)});
                SocketClient &early = round % 2 ? second : first, &late = round % 2 ? first : second;
                early.send(lock);
                late.send(lock);
                const QString firstAnswer = first.answerText(), secondAnswer = second.answerText();
                const bool firstWon = firstAnswer == QStringLiteral("1");
                SocketClient &winner = firstWon ? first : second;
                const QString loserAnswer = firstWon ? secondAnswer : firstAnswer;
                if ((firstAnswer == QStringLiteral("1")) == (secondAnswer == QStringLiteral("1")) ||
                    loserAnswer != holderAnswer)
                    unexpected
                        << QStringLiteral("round %1: %2 and %3").arg(round).arg(firstAnswer, secondAnswer);
                winsOfFirst += firstWon;
                if (winner.call("QXAM1 UNLOCK", patient) != QStringLiteral("1"))
                    unexpected
                        << QStringLiteral("round %1: the winner could not give the chart back").arg(round);
            }
        });
        QCOMPARE(placed, (QList<int>{1, 1}));
        QCOMPARE(unexpected.value(0), QString());
        qInfo("the first session won %d of %d rounds", winsOfFirst, rounds);
    }

    // Another program holds the database's write lock for a while: the sign-on, which writes,
    // neither fails nor answers until the lock is free, then succeeds.
    void aFilingThatMeetsABusyDatabaseWaitsAndSucceeds() {
        const quint16 port = serve(2);
        bool answeredWhileHeld = true;
        std::optional<ClientAnswer> signedOn;
        QString failure;
        whileServing([&] {
            SocketClient client(port);
            if (!client.connectSession()) {
                failure = QStringLiteral("the session did not open");
                return;
            }
            try {
                Database other(harness.store->path(), false);
                Transaction holding(other);
                client.send(Wire::encodeCall(
                    "0", "KNS AV CODE",
                    {literal(ScrambleText(Demo::providerAccess + ";" + Demo::providerVerify))}));
                answeredWhileHeld = client.answerWithin(500);
                holding.commit();
            } catch (const StoreError &e) {
                failure = QString::fromStdString(e.what());
            }
            signedOn = client.answer();
        });
        QCOMPARE(failure, QString());
        QVERIFY(!answeredWhileHeld);
        QVERIFY(signedOn.has_value());
        QVERIFY2(!signedOn->serverError, qPrintable(signedOn->data));
        QCOMPARE(signedOn->lines().value(0), QStringLiteral("101"));
    }

    // Stopping ends the sessions still open on the workers there and then: their locks are free
    // and their clients see the connection close.
    void stoppingEndsOpenSessionsAndFreesTheirLocks() {
        const quint16 port = serve(3);
        std::unique_ptr<SocketClient> client;
        QString locked;
        whileServing([&] {
            client = std::make_unique<SocketClient>(port);
            if (client->signOnInContext())
                locked = client->call("QXAM1 LOCK", chart);
        });
        QCOMPARE(locked, QStringLiteral("1"));
        QCOMPARE(harness.server().locks.held().size(), 1);
        server->stop();
        QCOMPARE(harness.server().locks.held().size(), 0);
        QCOMPARE(harness.server().openSessions.load(), 0);
        QVERIFY(!client->answer());
    }

    // Connections that end in every way a connection ends, a few open at a time across four
    // workers; afterwards nothing is left open or held, and a new session is served as usual.
    void tenThousandConnectionsLeaveNothingBehind() {
        if (!QDir(QStringLiteral("/proc/self/fd")).exists())
            QSKIP("this system does not list a process's open files");
        const quint16 port = serve(4);
        const int socketsBefore = openSockets();
        constexpr int connections = 10000;
        int notServed = 0;
        QList<int> busiest{0, 0, 0, 0};
        whileServing([&] {
            std::deque<std::unique_ptr<SocketClient>> open;
            for (int i = 0; i < connections; ++i) {
                auto client = std::make_unique<SocketClient>(port);
                switch (i % 4) {
                case 0: // gone before a word
                    notServed += !client->isOpen();
                    break;
                case 1: // connected and dropped
                    notServed += !client->connectSession();
                    break;
                case 2: // said goodbye
                    notServed += !client->connectSession() || !client->send(Wire::encodeDisconnect()) ||
                                 client->answerText() != QStringLiteral("#BYE#");
                    break;
                case 3: // dropped in the middle of a request
                    notServed += !client->connectSession() ||
                                 !client->send(Wire::encodeCall("0", "RLQ IM HERE", {}).left(9));
                    break;
                }
                open.push_back(std::move(client));
                if (open.size() > 8)
                    open.pop_front();
                const QList<int> now = server->connectionsPerWorker();
                for (int w = 0; w < busiest.size(); ++w)
                    busiest[w] = qMax(busiest[w], now.value(w));
            }
        });
        QCOMPARE(notServed, 0);
        for (int w = 0; w < busiest.size(); ++w)
            QVERIFY2(busiest[w] > 0, qPrintable(QStringLiteral("worker %1 served nothing").arg(w)));
        QTRY_COMPARE(server->connectionsPerWorker(), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(harness.server().openSessions.load(), 0);
        QTRY_COMPARE(openSockets(), socketsBefore);

        QString locked;
        whileServing([&] {
            SocketClient client(port);
            if (client.signOnInContext())
                locked = client.call("QXAM1 LOCK", chart);
        });
        QCOMPARE(locked, QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestServerWorkers)
#include "tst_server_workers.moc"
