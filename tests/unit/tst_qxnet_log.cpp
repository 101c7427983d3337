/*
 * Checks how a logged call becomes lines of text and how the bounded call log drops old entries.
 * The formatting tests fill a TLoggedCall by hand with fixed times and compare what
 * LoggedCallLines returns; parameter lines are made from raw arguments by SetRpcParams and then
 * LoggedParamLines. The log tests add entries that differ by name alone and read them back through
 * Load.
 */
#include "QXNetArgs.h"
#include "QXNetLog.h"

#include <QObject>
#include <QTest>

class TestQXNetLog : public QObject {
    Q_OBJECT
private slots:
    void entryWithListAndContext();
    void entryWithoutContext();
    void signatureCodesAreMasked_data();
    void signatureCodesAreMasked();
    void timeOfDay_data();
    void timeOfDay();
    void duration_data();
    void duration();
    void capacityFiftyThenTen();
    void loadOutsideTheLogLeavesTheLines();
};

namespace {
// The name goes to both steps because the log lines depend on it: the same literal is shown or
// masked according to the call it belongs to.
QStringList paramLines(const QString &rpc, const TRpcArgs &args) {
    TParams params;
    SetRpcParams(rpc, args, params);
    return LoggedParamLines(rpc, params);
}

TLoggedCall numberedEntry(int n) {
    TLoggedCall call;
    call.rpcName = QStringLiteral("CALL %1").arg(n);
    return call;
}

// A failed Load gives a null string, which matches no CALL name, so a wrong index fails the
// comparison.
QString loadedName(const TCallLog &log, int index) {
    QStringList lines;
    return log.Load(index, lines) ? lines.value(0) : QString();
}
} // namespace

void TestQXNetLog::entryWithListAndContext() {
    TLoggedCall call;
    call.rpcName = "QXAM1 COMPTEST";
    call.context = "OTHER CONTEXT";
    // The octal escape ends after three digits, so REF is plain text behind the marker, which is
    // not logged itself.
    call.paramLines = paramLines(call.rpcName, {"77", QStringList{"A^1", "B^2"}, "\001REF"});
    // Milliseconds are written without leading zeros: 45 ms shows as .45, not .045.
    call.ranAt = QDateTime(QDate(2026, 3, 4), QTime(14, 3, 9, 45));
    call.runMilliseconds = 1250;
    call.results = QStringList{"1^OK", "second"};
    const QStringList expected{
        "QXAM1 COMPTEST",
        "Ran at:02:03:09.45 p",
        "Run time:00:00:01.250",
        "Context: OTHER CONTEXT",
        " ",
        "Params ------------------------------------------------------------------",
        "literal\t77",
        "list\t",
        "\t(1)=A^1",
        "\t(2)=B^2",
        "reference\tREF",
        " ",
        "Results -----------------------------------------------------------------",
        "1^OK",
        "second",
    };
    QCOMPARE(LoggedCallLines(call), expected);
}

void TestQXNetLog::entryWithoutContext() {
    TLoggedCall call;
    call.rpcName = "QXWU HASKEY";
    call.paramLines = paramLines(call.rpcName, {});
    call.ranAt = QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    const QStringList expected{
        "QXWU HASKEY",
        "Ran at:12:00:00.0 a",
        "Run time:00:00:00.0",
        " ",
        "Params ------------------------------------------------------------------",
        " ",
        "Results -----------------------------------------------------------------",
    };
    QCOMPARE(LoggedCallLines(call), expected);

    // A call whose switch back to the base context failed runs in no context at all.
    call.context = QString();
    QCOMPARE(LoggedCallLines(call).at(3), "Context: ");
}

void TestQXNetLog::signatureCodesAreMasked_data() {
    QTest::addColumn<QString>("rpc");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QStringList>("logged");
    // The mask is eight asterisks for a code of six characters here and of ten in the next row, so
    // it does not give the length away.
    QTest::newRow("signature check") << "QXAM SIGCHECK" << QStringList{"MYCODE"}
                                     << QStringList{"literal\t********"};
    QTest::newRow("note signing") << "DQN SIGN RECORD" << QStringList{"4711", "s$cr#mbled"}
                                  << QStringList{"literal\t4711", "literal\t********"};
    QTest::newRow("other calls show their literals") << "DQN CREATE RECORD" << QStringList{"4711", "text"}
                                                     << QStringList{"literal\t4711", "literal\ttext"};
}

void TestQXNetLog::signatureCodesAreMasked() {
    QFETCH(QString, rpc);
    QFETCH(QStringList, params);
    QFETCH(QStringList, logged);
    TRpcArgs args;
    // Appended one by one, each string is a literal of its own; the QStringList passed whole would
    // become a single list parameter.
    for (const QString &p : params)
        args << p;
    QCOMPARE(paramLines(rpc, args), logged);
}

void TestQXNetLog::timeOfDay_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << QTime(0, 0) << "12:00:00.0 a";
    QTest::newRow("morning") << QTime(9, 5, 7, 7) << "09:05:07.7 a";
    QTest::newRow("before noon") << QTime(11, 59, 59, 999) << "11:59:59.999 a";
    QTest::newRow("noon") << QTime(12, 30, 0, 250) << "12:30:00.250 p";
    QTest::newRow("evening") << QTime(23, 1, 2, 30) << "11:01:02.30 p";
}

void TestQXNetLog::timeOfDay() {
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(LogTimeOfDay(time), text);
}

void TestQXNetLog::duration_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "00:00:00.0";
    QTest::newRow("milliseconds") << qint64(8) << "00:00:00.8";
    QTest::newRow("seconds") << qint64(1234) << "00:00:01.234";
    // 3723004 ms is 1 h (3600000), 2 min (120000), 3 s (3000) and 4 ms.
    QTest::newRow("hours") << qint64(3723004) << "01:02:03.4";
}

void TestQXNetLog::duration() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(LogDuration(ms), text);
}

void TestQXNetLog::capacityFiftyThenTen() {
    TCallLog log;
    QCOMPARE(log.Capacity(), 100);
    log.SetCapacity(50);
    for (int n = 1; n <= 50; ++n)
        log.Add(numberedEntry(n));
    QCOMPARE(log.Count(), 50);
    // The log is full at 50, so CALL 1 goes and index 0, the oldest entry, is now CALL 2.
    log.Add(numberedEntry(51));
    QCOMPARE(log.Count(), 50);
    QCOMPARE(loadedName(log, 0), "CALL 2");

    log.SetCapacity(0);
    log.SetCapacity(-3);
    QCOMPARE(log.Capacity(), 50);

    log.SetCapacity(10);
    QCOMPARE(log.Count(), 50); // lowering drops nothing until the next call
    // The log holds CALL 2 to CALL 51; adding CALL 52 makes 51 entries, and the trim to 10 must
    // drop 41 at once, leaving 43 to 52.
    log.Add(numberedEntry(52));
    QCOMPARE(log.Count(), 10);
    QCOMPARE(loadedName(log, 0), "CALL 43");
    QCOMPARE(loadedName(log, 9), "CALL 52");
}

void TestQXNetLog::loadOutsideTheLogLeavesTheLines() {
    TCallLog log;
    log.Add(numberedEntry(1));
    QStringList lines{"kept"};
    // With one entry the only valid index is 0, so 1 is the first one past the end.
    QVERIFY(!log.Load(1, lines));
    QVERIFY(!log.Load(-1, lines));
    QCOMPARE(lines, QStringList{"kept"});
}

QTEST_APPLESS_MAIN(TestQXNetLog)
#include "tst_qxnet_log.moc"
