/*
 * Checks how command-line arguments become session options and how the port text becomes a number.
 * Parsing keeps the port as text, so "abc" passes through unchanged; SessionPortNumber decides
 * later what it is worth.
 */
#include "QXNetOptions.h"

#include <QObject>
#include <QTest>

class TestQXNetOptions : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void portNumber_data();
    void portNumber();
};

void TestQXNetOptions::options_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("showCalls");
    QTest::newRow("short names") << QStringList{"s=SRV1", "p=abc"} << "SRV1"
                                 << "abc" << false << false;
    QTest::newRow("server without port") << QStringList{"SERVER=SRV2"} << "SRV2"
                                         << "" << false << false;
    QTest::newRow("any letter case") << QStringList{"Server=a.example", "pOrT=9300", "debug", "ShowRpcs"}
                                     << "a.example"
                                     << "9300" << true << true;
    QTest::newRow("later ones win") << QStringList{"S=FIRST", "P=1", "SERVER=SECOND", "PORT=2"} << "SECOND"
                                    << "2" << false << false;
    // Without an equals sign the value is empty, and it replaces the earlier SRV because the later
    // argument wins.
    QTest::newRow("a bare S empties the server") << QStringList{"S=SRV", "S"} << ""
                                                 << "" << false << false;
    // Only the part between the first and the second equals sign counts, so the port here is 9201.
    QTest::newRow("value ends at a second =") << QStringList{"S=a=b", "P=9201=x"} << "a"
                                              << "9201" << false << false;
    // None of these is recognised: a switch with a value, a name with a letter added, and names
    // that merely begin like a known one all leave the defaults.
    QTest::newRow("whole words only")
        << QStringList{"DEBUG=1", "SHOWRPCSX", "SS=x", "D=12345", "PORTS=7"} << ""
        << "" << false << false;
}

void TestQXNetOptions::options() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(bool, debug);
    QFETCH(bool, showCalls);
    const TSessionOptions options = ParseSessionOptions(arguments);
    QCOMPARE(options.server, server);
    QCOMPARE(options.port, port);
    QCOMPARE(options.debugMode, debug);
    QCOMPARE(options.showCalls, showCalls);
}

void TestQXNetOptions::portNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("number") << "9201" << 9201;
    // Text that is not a number, empty text included, falls back to 9200.
    QTest::newRow("not a number") << "abc" << 9200;
    QTest::newRow("empty") << "" << 9200;
    // The fallback covers unreadable text, not the range: a negative number is returned as it is.
    QTest::newRow("negative stays") << "-4" << -4;
}

void TestQXNetOptions::portNumber() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(SessionPortNumber(text), number);
}

QTEST_APPLESS_MAIN(TestQXNetOptions)
#include "tst_qxnet_options.moc"
