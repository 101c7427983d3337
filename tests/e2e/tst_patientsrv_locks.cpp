// Chart locks on a live anticoag-server: taken atomically by one session, named to the others,
// released however the session ends, and released for others from Utilities with a log line.
#include "ServerProcess.h"
#include "ServerSession.h"
#include "WireCodec.h"
#include "WireSession.h"

#include <QTest>

namespace {

const QString chart = QStringLiteral("1005");

QString piece(const QString &line, int n) {
    return line.section(u'^', n - 1, n - 1);
}

QString lockField(ServerSession &session) {
    return piece(session.call("QXAM1 ACDATA", {chart, ""}).value(3), 19);
}

} // namespace

class TestPatientServerLocks : public QObject {
    Q_OBJECT

    ServerProcess server;

    void openProvider(ServerSession &s) {
        QVERIFY2(s.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(s.error()));
    }
    void openPharmacist(ServerSession &s) {
        QVERIFY2(s.open(server.port(), "DEMODIV1", "DIVISION#1"), qPrintable(s.error()));
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
        QVERIFY2(server.start({"--idle-timeout", "3"}), qPrintable(server.error()));
    }

    // Both workstations find the chart free, then both take the lock at once: one gets it, the
    // other is told who has it.
    void twoSessionsRacingForOneChart() {
        WireSession a, b;
        QVERIFY(a.open(server.port(), "DEMOPROV1", "PROVIDER#1"));
        QVERIFY(b.open(server.port(), "DEMODIV1", "DIVISION#1"));
        for (int round = 0; round < 10; ++round) {
            WireSession &first = round % 2 ? a : b;
            WireSession &second = round % 2 ? b : a;
            const QByteArray profile =
                Wire::encodeCall("0", "QXAM1 ACDATA",
                                 {{Wire::ParamKind::Literal, chart, {}}, {Wire::ParamKind::Literal, "", {}}});
            first.send(profile);
            second.send(profile);
            QCOMPARE(piece(first.read().split("\r\n").value(3), 19), QStringLiteral("0"));
            QCOMPARE(piece(second.read().split("\r\n").value(3), 19), QStringLiteral("0"));

            first.send(WireSession::call("QXAM1 LOCK", chart + "^101"));
            second.send(WireSession::call("QXAM1 LOCK", chart + "^103"));
            const QStringList answers{a.read(), b.read()};
            QCOMPARE(answers.count("1"), 1);
            const QString refused = answers[0] == "1" ? answers[1] : answers[0];
            // The one refused is told who holds the chart.
            QCOMPARE(refused, answers[0] == "1" ? QStringLiteral("0^PROVIDER,DEMO")
                                                : QStringLiteral("0^PHARMACIST,TWODIV"));
            WireSession &holder = answers[0] == "1" ? a : b;
            QCOMPARE(holder.answer(WireSession::call("QXAM1 UNLOCK", chart)), QStringLiteral("1"));
        }
    }

    void theLockNamesItsHolderToOthers() {
        ServerSession provider, pharmacist;
        openProvider(provider);
        openPharmacist(pharmacist);
        // The lock is the session's, whoever the second piece names.
        QCOMPARE(provider.value("QXAM1 LOCK", {chart + "^103"}), QStringLiteral("1"));
        QCOMPARE(provider.value("QXAM1 LOCK", {chart + "^101"}), QStringLiteral("1"));
        QCOMPARE(lockField(provider), QStringLiteral("0"));
        QCOMPARE(lockField(pharmacist), QStringLiteral("1|PROVIDER,DEMO"));
        QCOMPARE(pharmacist.value("QXAM1 LOCK", {chart + "^103"}), QStringLiteral("0^PROVIDER,DEMO"));
        QCOMPARE(pharmacist.call("QXAM1 GETPT"), QStringList{"1005^HOLLOWAY,RAYMOND^PROVIDER,DEMO"});

        // Another session of the same user is another workstation: it is refused too.
        ServerSession secondDesk;
        openProvider(secondDesk);
        QCOMPARE(lockField(secondDesk), QStringLiteral("1|PROVIDER,DEMO"));
        QCOMPARE(provider.value("QXAM1 UNLOCK", {chart}), QStringLiteral("1"));
        QCOMPARE(provider.value("QXAM1 UNLOCK", {chart}), QStringLiteral("0"));
        QCOMPARE(lockField(pharmacist), QStringLiteral("0"));
        QCOMPARE(pharmacist.call("QXAM1 GETPT"), QStringList());
    }

    void theLockEndsWithItsSession_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("#BYE#") << "bye";
        QTest::newRow("connection dropped") << "drop";
        QTest::newRow("idle past the time-out") << "idle";
    }
    void theLockEndsWithItsSession() {
        QFETCH(QString, ending);
        ServerSession other;
        openPharmacist(other);
        WireSession holder;
        QVERIFY(holder.open(server.port(), "DEMOPROV1", "PROVIDER#1"));
        QCOMPARE(holder.answer(WireSession::call("QXAM1 LOCK", chart + "^101")), QStringLiteral("1"));
        QCOMPARE(other.value("QXAM1 LOCK", {chart + "^103"}), QStringLiteral("0^PROVIDER,DEMO"));

        if (ending == "bye")
            QCOMPARE(holder.answer(Wire::encodeDisconnect()), QStringLiteral("#BYE#"));
        else if (ending == "drop")
            holder.socket.abort();
        // "idle": the holder says nothing more and the server's time-out ends the session.
        QTRY_COMPARE_WITH_TIMEOUT(other.value("QXAM1 LOCK", {chart + "^103"}), QStringLiteral("1"), 8000);
        QCOMPARE(other.value("QXAM1 UNLOCK", {chart}), QStringLiteral("1"));
    }

    void unlockingAnotherSessionsLockIsLogged() {
        ServerSession provider, pharmacist;
        openProvider(provider);
        openPharmacist(pharmacist);
        QCOMPARE(provider.value("QXAM1 LOCK", {chart + "^101"}), QStringLiteral("1"));
        QCOMPARE(pharmacist.value("QXAM1 UNLOCK", {chart}), QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(server.log().contains(QRegularExpression(
                                     "session \\d+ \\(PHARMACIST,TWODIV\\) released a chart lock held "
                                     "by session \\d+ \\(PROVIDER,DEMO\\)")),
                                 5000);
        QCOMPARE(pharmacist.value("QXAM1 LOCK", {chart + "^103"}), QStringLiteral("1"));
        QCOMPARE(lockField(provider), QStringLiteral("1|PHARMACIST,TWODIV"));
    }

    // A workstation hung with the chart open; another released its lock and a third took the
    // chart. When the hung one closes at last, its unlock leaves the third one's lock alone.
    void aTakenOverLockIsNotReleasedByItsFormerHolder() {
        ServerSession hung, rescuer, next;
        openProvider(hung);
        openPharmacist(rescuer);
        openPharmacist(next);
        QCOMPARE(hung.value("QXAM1 LOCK", {chart + "^101"}), QStringLiteral("1"));
        QCOMPARE(rescuer.value("QXAM1 UNLOCK", {chart}), QStringLiteral("1"));
        QCOMPARE(next.value("QXAM1 LOCK", {chart + "^103"}), QStringLiteral("1"));
        QCOMPARE(hung.value("QXAM1 UNLOCK", {chart}), QStringLiteral("0"));
        QCOMPARE(rescuer.value("QXAM1 LOCK", {chart + "^103"}), QStringLiteral("0^PHARMACIST,TWODIV"));
        // Asked again, it is a deliberate release of another's lock, as from the Utilities page.
        QCOMPARE(hung.value("QXAM1 UNLOCK", {chart}), QStringLiteral("1"));
        QCOMPARE(hung.value("QXAM1 LOCK", {chart + "^101"}), QStringLiteral("1"));
        QCOMPARE(hung.value("QXAM1 UNLOCK", {chart}), QStringLiteral("1"));
    }

    void lockingNeedsARealPatient() {
        ServerSession provider;
        openProvider(provider);
        try {
            provider.call("QXAM1 LOCK", {"4242^101"});
            QFAIL("a lock on a patient that does not exist was taken");
        } catch (const EBrokerError &e) {
            QVERIFY2(e.Message.contains("no patient 4242"), qPrintable(e.Message));
        }
    }
};

QTEST_MAIN(TestPatientServerLocks)
#include "tst_patientsrv_locks.moc"
