#include "Sockets.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

// The same cases run against the POSIX half on Linux and the Windows Sockets half under wine: the
// transport shows the user the table's code, whichever half produced it.
class TestSockets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void addressText_data();
    void addressText();
    void connect_data();
    void connect();
    void closedConnection();
};

namespace {

enum class Peer { Listening, NoListener, FullBacklog };

// A free loopback port that nothing listens on any more.
quint16 unusedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

struct Connected {
    Sockets::Handle handle = Sockets::InvalidHandle;
    bool ok = false;
    int error = 0;
    Sockets::Endpoints endpoints;
    ~Connected() {
        if (handle != Sockets::InvalidHandle)
            Sockets::Close(handle);
    }
};

std::unique_ptr<Connected> connectTo(const std::string &host, quint16 port, int timeoutMs) {
    auto c = std::make_unique<Connected>();
    c->handle = Sockets::CreateDualStack();
    if (c->handle == Sockets::InvalidHandle || !Sockets::SetIPv6OnlyOff(c->handle)) {
        c->error = Sockets::LastError();
        return c;
    }
    Sockets::SetLastError(0);
    c->ok = Sockets::ConnectByName(c->handle, host, std::to_string(unsigned(port)), timeoutMs, c->endpoints);
    c->error = c->ok ? 0 : Sockets::LastError();
    return c;
}

} // namespace

void TestSockets::initTestCase() {
    QVERIFY(Sockets::Startup());
}

void TestSockets::cleanupTestCase() {
    QVERIFY(Sockets::Cleanup());
}

void TestSockets::addressText_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("IPv4") << "10.2.3.4"
                          << "10.2.3.4";
    // Each group is padded to four upper-case digits and "::" is written out in full.
    QTest::newRow("IPv6 without compression") << "fe80::210:5aff:fe12:3456"
                                              << "FE80:0000:0000:0000:0210:5AFF:FE12:3456";
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "0000:0000:0000:0000:0000:0000:0000:0001";
    QTest::newRow("IPv4-mapped") << "::ffff:127.0.0.1"
                                 << "127.0.0.1";
    QTest::newRow("IPv4-compatible is not mapped") << "::127.0.0.1"
                                                   << "0000:0000:0000:0000:0000:0000:7F00:0001";
}

void TestSockets::addressText() {
    QFETCH(QString, address);
    QFETCH(QString, text);
    // sockaddr_storage is large enough and aligned for both families; the family field set below
    // tells them apart.
    sockaddr_storage storage{};
    if (address.contains(':')) {
        auto *a6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        a6->sin6_family = AF_INET6;
        QCOMPARE(inet_pton(AF_INET6, address.toLatin1().constData(), &a6->sin6_addr), 1);
    } else {
        auto *a4 = reinterpret_cast<sockaddr_in *>(&storage);
        a4->sin_family = AF_INET;
        QCOMPARE(inet_pton(AF_INET, address.toLatin1().constData(), &a4->sin_addr), 1);
    }
    QCOMPARE(QString::fromStdString(Sockets::AddressText(&storage)), text);
}

// What a connect by name ends in, as the transport reports it. A name starting with a hyphen is
// no host name at all, so the resolver refuses it without asking a name server.
void TestSockets::connect_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<int>("error");
    QTest::newRow("accepted") << "127.0.0.1" << Peer::Listening << 0;
    QTest::newRow("accepted by name") << "localhost" << Peer::Listening << 0;
    QTest::newRow("refused") << "127.0.0.1" << Peer::NoListener << 10061;
    QTest::newRow("unanswered within the limit") << "127.0.0.1" << Peer::FullBacklog << 10060;
    QTest::newRow("name not found") << "-no-such-workstation-" << Peer::Listening << 11001;
}

void TestSockets::connect() {
    QFETCH(QString, host);
    QFETCH(Peer, peer);
    QFETCH(int, error);
    QTcpServer server;
    quint16 port = 0;
    std::vector<std::unique_ptr<Connected>> queued;
    if (peer == Peer::NoListener) {
        port = unusedPort();
    } else {
        // A listener that never accepts and queues one connection at most: once the queue is full
        // the system drops further connection requests, which then get no answer at all.
        if (peer == Peer::FullBacklog)
            server.setListenBacklogSize(0);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        port = server.serverPort();
        if (peer == Peer::FullBacklog) {
            for (int i = 0; i < 16; ++i) {
                auto c = connectTo("127.0.0.1", port, 300);
                const bool stalled = !c->ok && c->error == 10060;
                queued.push_back(std::move(c));
                if (stalled)
                    break;
            }
            QCOMPARE(queued.back()->error, 10060);
        }
    }

    const int limitMs = 1500;
    QElapsedTimer timer;
    timer.start();
    const auto c = connectTo(host.toStdString(), port, limitMs);
    const qint64 spent = timer.elapsed();
    QCOMPARE(c->error, error);
    QCOMPARE(c->ok, error == 0);
    if (error == 0) {
        QCOMPARE(QString::fromStdString(c->endpoints.remote), QStringLiteral("127.0.0.1"));
        QCOMPARE(QString::fromStdString(c->endpoints.local), QStringLiteral("127.0.0.1"));
    }
    if (error == 10060) {
        QVERIFY2(spent >= limitMs - 100, qPrintable(QString::number(spent)));
        QVERIFY2(spent < limitMs + 3000, qPrintable(QString::number(spent)));
    }
}

// A peer that closes: the receive reports the end of the connection (0 bytes), and a receive with
// nothing to read reports the time-out, the one code after which the transport reads on.
void TestSockets::closedConnection() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const auto c = connectTo("127.0.0.1", server.serverPort(), 5000);
    QVERIFY(c->ok);
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);

    char buffer[16];
    QVERIFY(Sockets::SetReceiveWait(c->handle, 200));
    QCOMPARE(Sockets::Receive(c->handle, buffer, sizeof buffer), -1L);
    QCOMPARE(Sockets::LastError(), 10060);

    QVERIFY(Sockets::SendAll(c->handle, "ping", 4, 5000));
    while (accepted->bytesAvailable() < 4 && accepted->waitForReadyRead(5000)) {
    }
    QCOMPARE(accepted->readAll(), QByteArray("ping"));
    accepted->write("pong");
    accepted->flush();
    accepted->disconnectFromHost();
    if (accepted->state() != QAbstractSocket::UnconnectedState)
        QVERIFY(accepted->waitForDisconnected(5000));

    QVERIFY(Sockets::SetReceiveWait(c->handle, 5000));
    QCOMPARE(Sockets::Receive(c->handle, buffer, sizeof buffer), 4L);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("pong"));
    QCOMPARE(Sockets::Receive(c->handle, buffer, sizeof buffer), 0L);
}

QTEST_GUILESS_MAIN(TestSockets)
#include "tst_sockets.moc"
