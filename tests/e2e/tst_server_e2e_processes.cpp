// Two anticoag-server processes serving one PostgreSQL database serve one site: a chart held
// through one is refused through the other with the holder's name, the locks of a process killed
// outright are free at once, and wrong sign-on codes count across both.
#include "ServerProcess.h"
#include "WireSession.h"

#include <QElapsedTimer>
#include <QTest>

#include <csignal>

namespace {

const QString chart = QStringLiteral("1005");

QStringList lines(const QString &answer) {
    return answer.split(QStringLiteral("\r\n"));
}

// The sign-on's answer lines for these codes, on a fresh connection.
QStringList signOn(quint16 port, const QString &codes) {
    WireSession ws;
    ws.socket.connectToHost("127.0.0.1", port);
    if (!ws.socket.waitForConnected(5000) || ws.answer(Wire::encodeConnect("127.0.0.1", "WS")) != "accept")
        return {};
    return lines(ws.answer(WireSession::call("KNS AV CODE", ScrambleText(codes))));
}

} // namespace

class TestServerProcesses : public QObject {
    Q_OBJECT

    ServerProcess first, second;

    bool startBoth(const QStringList &siteValues = {}) {
        second.stop();
        first.stop();
        if (!first.start()) // makes the demo database
            return false;
        first.stop();
        QStringList site{"site", "--db", first.databasePath()};
        for (const QString &value : siteValues)
            site << "--set" << value;
        if (!siteValues.isEmpty() && first.run(site) != 0)
            return false;
        second.shareDatabaseOf(first);
        return first.start() && second.start();
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
        if (!ServerProcess::onPostgreSQL())
            QSKIP("several server processes share one database on PostgreSQL only; a SQLite file has one");
    }

    // Both workstations ask at once, each through its own server: one gets the chart, the other is
    // told who has it, and either server names the holder.
    void twoProcessesRacingForOneChart() {
        QVERIFY2(startBoth(), qPrintable(first.error() + second.error()));
        WireSession a, b;
        QVERIFY(a.open(first.port(), "DEMOPROV1", "PROVIDER#1"));
        QVERIFY(b.open(second.port(), "DEMODIV1", "DIVISION#1"));
        for (int round = 0; round < 10; ++round) {
            (round % 2 ? a : b).send(WireSession::call("QXAM1 LOCK", chart + "^101"));
            (round % 2 ? b : a).send(WireSession::call("QXAM1 LOCK", chart + "^103"));
            const QStringList answers{a.read(), b.read()};
            QCOMPARE(answers.count("1"), 1);
            const bool firstHolds = answers[0] == "1";
            QCOMPARE(firstHolds ? answers[1] : answers[0],
                     firstHolds ? QStringLiteral("0^PROVIDER,DEMO") : QStringLiteral("0^PHARMACIST,TWODIV"));
            WireSession &other = firstHolds ? b : a;
            const QString holderName =
                firstHolds ? QStringLiteral("PROVIDER,DEMO") : QStringLiteral("PHARMACIST,TWODIV");
            QCOMPARE(lines(other.answer(WireSession::call("QXAM1 GETPT", ""))).value(0),
                     "1005^HOLLOWAY,RAYMOND^" + holderName);
            QCOMPARE((firstHolds ? a : b).answer(WireSession::call("QXAM1 UNLOCK", chart)),
                     QStringLiteral("1"));
        }
        QCOMPARE(a.answer(WireSession::call("QXAM1 GETPT", "")), QString());
    }

    // A server killed with a chart held leaves nothing behind: the other server gives the chart
    // to the next workstation at once, well within half a minute.
    void aKilledProcessesLocksAreFree() {
        QVERIFY2(startBoth(), qPrintable(first.error() + second.error()));
        WireSession holder, next;
        QVERIFY(holder.open(first.port(), "DEMOPROV1", "PROVIDER#1"));
        QVERIFY(next.open(second.port(), "DEMODIV1", "DIVISION#1"));
        QCOMPARE(holder.answer(WireSession::call("QXAM1 LOCK", chart + "^101")), QStringLiteral("1"));
        QCOMPARE(next.answer(WireSession::call("QXAM1 LOCK", chart + "^103")),
                 QStringLiteral("0^PROVIDER,DEMO"));

        QElapsedTimer sinceKill;
        ::kill(pid_t(first.processId()), SIGKILL);
        sinceKill.start();
        QTRY_COMPARE_WITH_TIMEOUT(next.answer(WireSession::call("QXAM1 LOCK", chart + "^103")),
                                  QStringLiteral("1"), 30000);
        QVERIFY2(sinceKill.elapsed() < 30000, qPrintable(QString::number(sinceKill.elapsed())));
        QCOMPARE(lines(next.answer(WireSession::call("QXAM1 GETPT", ""))).value(0),
                 QStringLiteral("1005^HOLLOWAY,RAYMOND^PHARMACIST,TWODIV"));
    }

    // The database server restarting under a running server costs at most the calls under way:
    // the next ones connect again, and the charts held are held still.
    void connectionsLostAreMadeAgain() {
        QVERIFY2(startBoth(), qPrintable(first.error() + second.error()));
        WireSession holder, other;
        QVERIFY(holder.open(first.port(), "DEMOPROV1", "PROVIDER#1"));
        QVERIFY(other.open(first.port(), "DEMODIV1", "DIVISION#1"));
        QCOMPARE(holder.answer(WireSession::call("QXAM1 LOCK", chart + "^101")), QStringLiteral("1"));
        QCOMPARE(first.dropConnections(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(lines(other.answer(WireSession::call("QXAM1 GETPT", ""))).value(0),
                                  QStringLiteral("1005^HOLLOWAY,RAYMOND^PROVIDER,DEMO"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(other.answer(WireSession::call("QXAM1 LOCK", chart + "^103")),
                                  QStringLiteral("0^PROVIDER,DEMO"), 10000);
        QVERIFY(first.log().contains("serving"));
    }

    // Guessing spread over both servers is counted as one: past the limit through one server, the
    // right code is not judged through the other either.
    void wrongCodesCountAcrossProcesses() {
        QVERIFY2(
            startBoth({"throttle_code_limit=2", "throttle_address_limit=100", "throttle_window_seconds=600"}),
            qPrintable(first.error() + second.error()));
        QCOMPARE(signOn(second.port(), "DEMOPROV1;PROVIDER#1").value(0), QStringLiteral("101"));
        QCOMPARE(signOn(first.port(), "DEMOPROV1;WRONG#1").value(0), QStringLiteral("0"));
        QCOMPARE(signOn(second.port(), "DEMOPROV1;WRONG#2").value(0), QStringLiteral("0"));
        const QStringList throttled = signOn(second.port(), "DEMOPROV1;PROVIDER#1");
        QCOMPARE(throttled.value(0), QStringLiteral("0"));
        QCOMPARE(throttled.value(3), QStringLiteral("Too many sign-on attempts; try again in 10 minutes."));
        QCOMPARE(signOn(first.port(), "DEMOPROV1;PROVIDER#1").value(0), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestServerProcesses)
#include "tst_server_e2e_processes.moc"
