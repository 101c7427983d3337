// anticoag-server's call log in a file of its own: rotated by size while the server runs, the
// stated number of older files kept, and no line lost or written twice on the way.
#include "ServerProcess.h"
#include "ServerSession.h"
#include "Trpcb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr qint64 logMax = 16 * 1024;
constexpr int keptFiles = 3;

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestServerCallLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QSKIP("ANTICOAG_SERVER_BIN is not set");
        SKIP_WITHOUT_TEST_ENGINE();
    }

    void theLogRotatesBySizeKeepingItsFilesAndEveryLine() {
        ServerProcess server;
        const QString log = server.folder() + "/calls.log";
        QVERIFY2(server.start({"--log", log, "--log-max", "16K"}), qPrintable(server.error()));
        ServerSession session;
        QVERIFY2(session.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(session.error()));
        // Numbered names the server does not know: each call's line says which call it was.
        const int calls = 2000; // some ten files' worth
        for (int i = 1; i <= calls; ++i) {
            try {
                session.call(QStringLiteral("ZZ LINE %1").arg(i, 5, 10, QLatin1Char('0')));
                QFAIL("an unknown procedure was answered");
            } catch (const EBrokerError &) {
            }
        }
        session.close();
        QCOMPARE(server.stop(), 0);

        QVERIFY(!QFile::exists(QStringLiteral("%1.%2").arg(log).arg(keptFiles + 1)));
        static const QRegularExpression numbered(QStringLiteral("call \"ZZ LINE (\\d+)\""));
        QList<int> seen;
        for (int older = keptFiles; older >= 0; --older) {
            const QString path = older == 0 ? log : QStringLiteral("%1.%2").arg(log).arg(older);
            const QByteArray bytes = contents(path);
            QVERIFY2(!bytes.isEmpty(), qPrintable(path));
            QVERIFY2(bytes.size() <= logMax && bytes.endsWith('\n'), qPrintable(path));
            // A file given up for the next is full but for less than a line.
            if (older > 0)
                QVERIFY2(bytes.size() > logMax - 200, qPrintable(path));
            for (const QByteArray &line : bytes.chopped(1).split('\n')) {
                QVERIFY2(line.startsWith("20") && line.contains(" session "), line.constData());
                const auto match = numbered.match(QString::fromUtf8(line));
                if (match.hasMatch())
                    seen << match.captured(1).toInt();
            }
        }
        // The oldest lines went with the oldest file; of the rest none is missing or repeated.
        QVERIFY(!seen.isEmpty() && seen.first() > 1);
        QCOMPARE(seen.last(), calls);
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY2(seen[i] == seen[i - 1] + 1,
                     qPrintable(QStringLiteral("%1 follows %2").arg(seen[i]).arg(seen[i - 1])));
    }

    void aLogLimitNeedsALogFileAndASize_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("no file") << QStringList{"--log-max", "10"}
                                 << "--log-max is for the file named by --log";
        for (const char *size : {"0", "15K", "1048577", "ten", "-5", "10G"})
            QTest::newRow(size) << QStringList{"--log", "x.log", "--log-max", size}
                                << "--log-max takes mebibytes";
    }

    void aLogLimitNeedsALogFileAndASize() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        ServerProcess server;
        QCOMPARE(server.run(QStringList{"serve", "--db", server.databasePath(), "--port", "0"} + arguments),
                 2);
        QVERIFY2(server.lastOutput.contains(error), qPrintable(server.lastOutput));
    }
};

QTEST_MAIN(TestServerCallLog)
#include "tst_server_e2e_calllog.moc"
