/*
 * Checks how a configured server entry is split, which texts pass as addresses, and what is
 * displayed for a name. An entry reads server,port=user, where the port and the user may be
 * missing. The address test and the display belong together: text that already looks like an
 * address is shown unchanged, and other names are looked up. A lookup handles events while it
 * waits, so a second one can be asked for in the meantime and must be turned away.
 */
#include "Rpcconf1.h"
#include "Rpcnet.h"

#include <QTest>
#include <QTimer>

class TestServerEntries : public QObject {
    Q_OBJECT
private slots:
    void parseServerEntry_data();
    void parseServerEntry();
    void isAddressText_data();
    void isAddressText();
    void addressDisplay_data();
    void addressDisplay();
    void secondLookupWhileOneRuns();
};

void TestServerEntries::parseServerEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("tunnelUser");
    QTest::newRow("tunnel user") << "SRV1,9201=tunuser"
                                 << "SRV1"
                                 << "9201"
                                 << "tunuser";
    QTest::newRow("empty data") << "BROKERSERVER,9200="
                                << "BROKERSERVER"
                                << "9200"
                                << "";
    QTest::newRow("no data") << "BROKERSERVER,9200"
                             << "BROKERSERVER"
                             << "9200"
                             << "";
    QTest::newRow("no port") << "SRV2=user"
                             << "SRV2"
                             << ""
                             << "user";
    // Only the piece between the first two commas is the port; the x is dropped.
    QTest::newRow("extra comma") << "SRV3,9300,x=u"
                                 << "SRV3"
                                 << "9300"
                                 << "u";
    // The user ends at a second equals sign, so "=u=v" yields u.
    QTest::newRow("second equals sign") << "SRV4,9400=u=v"
                                        << "SRV4"
                                        << "9400"
                                        << "u";
    // The entry is divided at the equals sign before commas are looked at. Otherwise "a,b" would
    // lose its tail or be taken for a port.
    QTest::newRow("comma only in data") << "SRV5=a,b"
                                        << "SRV5"
                                        << ""
                                        << "a,b";
}

void TestServerEntries::parseServerEntry() {
    QFETCH(QString, entry);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, tunnelUser);
    const ServerEntry parsed = ParseServerEntry(entry);
    QCOMPARE(parsed.server, server);
    QCOMPARE(parsed.port, port);
    QCOMPARE(parsed.tunnelUser, tunnelUser);
}

void TestServerEntries::isAddressText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("IPv4") << "10.1.2.3" << true;
    QTest::newRow("IPv6") << "FE80::1" << true;
    // Empty text counts as an address, in keeping with addressDisplay(), where it comes back empty
    // and not as "Unknown!".
    QTest::newRow("empty") << "" << true;
    // The characters decide, not the form: CAFE is no valid address but consists of upper-case hex
    // digits. For the same reason, lower-case fe80::1 and a trailing blank fail.
    QTest::newRow("upper-case hex only") << "CAFE" << true;
    QTest::newRow("lower-case hex") << "fe80::1" << false;
    QTest::newRow("name") << "localhost" << false;
    QTest::newRow("blank") << "10.1.2.3 " << false;
}

void TestServerEntries::isAddressText() {
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(IsAddressText(name), expected);
}

void TestServerEntries::addressDisplay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("address shown as it is") << "10.1.2.3"
                                            << "10.1.2.3";
    QTest::newRow("empty") << ""
                           << "";
    // This row needs a machine whose resolver gives the IPv4 loopback address for localhost.
    QTest::newRow("name resolved") << "localhost"
                                   << "127.0.0.1";
    // Not a valid host name, so no resolver is asked.
    QTest::newRow("does not resolve") << "no..such..host"
                                      << "Unknown!";
}

void TestServerEntries::addressDisplay() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(AddressDisplayText(name), expected);
}

void TestServerEntries::secondLookupWhileOneRuns() {
    // The timer fires while the first lookup waits, as a user's second pick would.
    QString second;
    // A zero timer fires only once events are processed, which first happens inside the lookup on
    // the next line. If that lookup blocked without handling events, second would still be empty
    // at its check.
    QTimer::singleShot(0, this, [&] { second = AddressDisplayText("localhost"); });
    QCOMPARE(AddressDisplayText("localhost"), "127.0.0.1");
    QCOMPARE(second, "Call in Progress");
    // A third lookup succeeds, so the busy state ends with the first one and isn't left set by the
    // refused one.
    QCOMPARE(AddressDisplayText("localhost"), "127.0.0.1");
}

// The timer and the waiting lookup need an application object for their events, but no GUI.
QTEST_GUILESS_MAIN(TestServerEntries)
#include "tst_serverentries.moc"
