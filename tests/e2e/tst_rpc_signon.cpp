// anticoag-rpc signing on to a live anticoag-server with the demo users.
#include "ServerProcess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the real anticoag-rpc program against one live server, a row of the data table at a time,
// and judges it by exit code, standard output and standard error. initTestCase starts the server
// that the rows share, and signOn builds a fresh environment and process for each row, so the
// codes of one row do not reach the next. The rows cover codes that are right, wrong, expired or
// left out, and the choice of a division.
class TestRpcSignOn : public QObject {
    Q_OBJECT
    ServerProcess server;
    // Handed to the program as its settings folder, so settings already on the machine do not
    // decide a row; deleted with the test object.
    QTemporaryDir settings;

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariable("ANTICOAG_RPC_BIN").isEmpty(), "ANTICOAG_RPC_BIN not set");
        QVERIFY2(!ServerProcess::program().isEmpty(), "ANTICOAG_SERVER_BIN not set");
        QVERIFY2(server.start(), qPrintable(server.error()));
    }
    void signOn_data();
    void signOn();
};

void TestRpcSignOn::signOn_data() {
    QTest::addColumn<QString>("codes"); // ANTICOAG_AV; empty: not set
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a part of standard error
    const QStringList key{"--context", "QXAM ANTICOAGULATION CONTEXT", "QXWU HASKEY", "literal:KNPROGMODE"};
    QTest::newRow("provider holds the key") << "DEMOPROV1;PROVIDER#1" << key << 0 << "1"
                                            << "";
    QTest::newRow("codes typed in lower case") << "demoprov1;provider#1" << key << 0 << "1"
                                               << "";
    // A refused sign-on prints nothing on standard output and exits with 1. A missing set of
    // codes, in the last row, exits with 2.
    QTest::newRow("wrong codes") << "DEMOPROV1;WRONG" << key << 1 << ""
                                 << "Sign-on was not completed.\nInvalid Access/Verify Codes\nCode: 20004";
    QTest::newRow("expired code") << "DEMOEXP1;EXPIRED#1" << key << 1 << ""
                                  << "Expired Verify Code";
    QTest::newRow("no context for the clerk") << "DEMOCLERK1;NOCONTEXT#1" << key << 1 << ""
                                              << "the user may not use the context";
    QTest::newRow("division chosen") << "DEMODIV1;DIVISION#1"
                                     << QStringList{"--division", "500A", "KNS GET USER INFO"} << 0
                                     << "2^ANTICOAG CLINIC NORTH^500A"
                                     << "";
    QTest::newRow("division not the user's")
        << "DEMODIV1;DIVISION#1" << QStringList{"--division", "999", "KNS GET USER INFO"} << 1 << ""
        << "Division 999 is not one of the user's divisions.";
    QTest::newRow("several divisions, none given")
        << "DEMODIV1;DIVISION#1" << QStringList{"KNS GET USER INFO"} << 1 << ""
        << "give one with --division";
    QTest::newRow("no codes and no terminal") << "" << key << 2 << ""
                                              << "set ANTICOAG_AV";
}

void TestRpcSignOn::signOn() {
    QFETCH(QString, codes);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess rpc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Codes already set in the shell that runs the tests would otherwise reach the row that
    // expects none.
    environment.remove("ANTICOAG_AV");
    if (!codes.isEmpty())
        environment.insert("ANTICOAG_AV", codes);
    environment.insert("ANTICOAG_SETTINGS_DIR", settings.path());
    rpc.setProcessEnvironment(environment);
    // With no input to read, the program cannot sit waiting for typed codes.
    rpc.setStandardInputFile(QProcess::nullDevice());
    rpc.start(qEnvironmentVariable("ANTICOAG_RPC_BIN"),
              QStringList{"--server", "127.0.0.1", "--port", QString::number(uint(server.port()))} +
                  arguments);
    QVERIFY(rpc.waitForFinished(60000));
    const QString stdErr = QString::fromUtf8(rpc.readAllStandardError());
    // Compared before the exit code, so that a failure shows what the program said. An empty err
    // is contained in any text, so rows without one leave standard error unchecked.
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    QCOMPARE(rpc.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(rpc.readAllStandardOutput());
    // An empty expectation has to be compared exactly, because contains("") is true of any output.
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
}

QTEST_MAIN(TestRpcSignOn)
#include "tst_rpc_signon.moc"
