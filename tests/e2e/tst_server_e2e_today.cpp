// serve --today: the server takes the given day as today in what it reports, what it counts from
// today and what it files, while the time of day stays real; a day it cannot read stops it before
// it listens.
#include "ServerProcess.h"
#include "ServerSession.h"

#include "WorkstationFormats.h"

#include <QTest>
#include <QTime>

namespace {

QString piece(const QString &line, int n) {
    return line.section(u'^', n - 1, n - 1);
}

// Minutes between two times of day, across midnight the short way.
int minutesApart(QTime a, QTime b) {
    const int minutes = qAbs(a.msecsTo(b)) / 60000;
    return qMin(minutes, 24 * 60 - minutes);
}

const QString chart = QStringLiteral("1005"); // a year of flowsheet entries up to the real today

} // namespace

class TestServerToday : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
    }

    void aDayThatDoesNotReadIsRefusedBeforeListening_data() {
        QTest::addColumn<QString>("day");
        QTest::newRow("no such day") << "2026-02-30";
        QTest::newRow("month without its zero") << "2026-3-01";
        QTest::newRow("two-digit year") << "26-03-01";
        QTest::newRow("with a time") << "2026-03-01T09:00";
        QTest::newRow("a word") << "yesterday";
    }
    void aDayThatDoesNotReadIsRefusedBeforeListening() {
        QFETCH(QString, day);
        ServerProcess server;
        QCOMPARE(server.run({"init", "--db", server.databasePath()}), 0);
        QCOMPARE(server.run({"serve", "--db", server.databasePath(), "--port", "0", "--today", day}), 2);
        QVERIFY2(server.lastOutput.contains("--today takes a date as YYYY-MM-DD, not " + day),
                 qPrintable(server.lastOutput));
        QVERIFY2(!server.lastOutput.contains("serving"), qPrintable(server.lastOutput));
    }

    void theServerReportsAndFilesThePinnedDay() {
        const QDate pinned(2031, 7, 15);
        ServerProcess server;
        QVERIFY2(server.start({"--today", pinned.toString(Qt::ISODate)}), qPrintable(server.error()));
        ServerSession provider;
        QVERIFY2(provider.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(provider.error()));

        // Piece 7 is the server's current date as the workstation writes it, "@" and the time.
        const QString line = provider.value("QXAM PATIENT", {chart});
        const QString current = piece(line, 7);
        QCOMPARE(current.section(u'@', 0, 0), WorkstationFormats::shortDate(pinned));
        const QTime time = QTime::fromString(current.section(u'@', 1), "HH:mm");
        QVERIFY2(time.isValid() && minutesApart(time, QTime::currentTime()) <= 2, qPrintable(current));
        QVERIFY2(piece(line, 10).startsWith("3310715"), qPrintable(line));

        // Signing on filed its moment under the pinned day.
        const QString signedOn = server.storedText("SELECT last_signon FROM users WHERE duz = 101");
        QVERIFY2(signedOn.startsWith("2031-07-15T"), qPrintable(signedOn));
    }

    void theYearCountedBackIsTheYearBeforeThePinnedDay_data() {
        QTest::addColumn<int>("yearsAhead");
        QTest::addColumn<bool>("entriesCount");
        QTest::newRow("today pinned to the real today") << 0 << true;
        QTest::newRow("today pinned two years on") << 2 << false;
    }
    void theYearCountedBackIsTheYearBeforeThePinnedDay() {
        QFETCH(int, yearsAhead);
        QFETCH(bool, entriesCount);
        ServerProcess server;
        const QDate pinned = QDate::currentDate().addYears(yearsAhead);
        QVERIFY2(server.start({"--today", pinned.toString(Qt::ISODate)}), qPrintable(server.error()));
        ServerSession provider;
        QVERIFY2(provider.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(provider.error()));
        const QString inGoal = provider.value("QXAM1 PCGOAL", {chart, "0"});
        const QString shows = provider.value("QXAM2 SHOWRATE", {chart});
        QCOMPARE(piece(inGoal, 2) != "0", entriesCount);
        QCOMPARE(piece(shows, 2) != "0", entriesCount);
    }
};

QTEST_MAIN(TestServerToday)
#include "tst_server_e2e_today.moc"
