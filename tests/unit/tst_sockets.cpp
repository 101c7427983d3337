/*
 * Checks the text made from a socket address and the error left by a refused connection. The
 * address rows go through inet_pton into a sockaddr, which AddressText() turns back into text. The
 * connection test finds a free port with plain system calls, then goes through the Sockets
 * functions from creation to close.
 */
#include "Sockets.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

class TestSockets : public QObject {
    Q_OBJECT
private slots:
    void addressText_data();
    void addressText();
    void connectRefused();
};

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

// A port with no listener: the refusal arrives as the table's code.
void TestSockets::connectRefused() {
    // The port is left at 0, so bind() picks a free one and getsockname() reports it. The probe
    // never listens and is closed before the connection attempt.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QCOMPARE(bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const std::string port = std::to_string(unsigned(ntohs(address.sin_port)));
    ::close(probe);

    const Sockets::Handle s = Sockets::CreateDualStack();
    QVERIFY(s != Sockets::InvalidHandle);
    // With IPv6-only off, this socket can also reach an IPv4 address such as 127.0.0.1.
    QVERIFY(Sockets::SetIPv6OnlyOff(s));
    Sockets::Endpoints endpoints;
    QVERIFY(!Sockets::ConnectByName(s, "127.0.0.1", port, 5000, endpoints));
    QCOMPARE(Sockets::LastError(), 10061);
    Sockets::Close(s);
}

QTEST_APPLESS_MAIN(TestSockets)
#include "tst_sockets.moc"
