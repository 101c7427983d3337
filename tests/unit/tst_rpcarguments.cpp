/*
 * Checks how typed arguments become the parameter section of an RPC message, and how a command
 * line is parsed into a call. Each row of arguments goes through FillParam into one TParams,
 * BuildPar makes a whole message from that, and the bytes between the fixed head and the end byte
 * are compared. A refusal comes back through the same helper as text starting with "error: ", so
 * accepted and refused input share one table.
 */
#include "RpcArguments.h"
#include "Wsockc.h"

#include <QTest>

namespace {
// The parameter section of a call built from the given arguments, or "error: ..." when one of
// them is refused.
QByteArray sectionFor(const QStringList &arguments) {
    TParams params;
    for (int i = 0; i < int(arguments.size()); ++i) {
        QString error;
        // The first refusal ends the loop, so later arguments are not looked at and no message is
        // built from a half-filled TParams.
        if (!FillParam(arguments[i], params, i, error))
            return "error: " + error.toUtf8();
    }
    const QByteArray message = TRLQWinsock().BuildPar("X", params, "0");
    // The head is 14 bytes: 11 up to and including the first \x01, then "0", \x01 and "X". Those
    // 14 and the end byte make the 15 taken off the size. A longer name or version in the call
    // above would shift the section.
    return message.mid(14, message.size() - 15); // between "[RLQ]11302\x01" "0\x01X" and the end byte
}
} // namespace

class TestRpcArguments : public QObject {
    Q_OBJECT
private slots:
    void params_data();
    void params();
    void commandLine_data();
    void commandLine();
};

// A section is "5" followed by the parameters, each a type digit, its data and "f", with lengths
// in three digits. "50003123f" reads as 5, type 0, length 003, text 123, f.
void TestRpcArguments::params_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("section");
    QTest::newRow("none") << QStringList() << QByteArray("54f");
    QTest::newRow("literal") << QStringList{"literal:123"} << QByteArray("50003123f");
    QTest::newRow("empty literal") << QStringList{"literal:"} << QByteArray("50000f");
    QTest::newRow("colon inside the text") << QStringList{"literal:a:b"} << QByteArray("50003a:bf");
    QTest::newRow("reference, stream, empty")
        << QStringList{"reference:^TMP", "stream:s", "empty"} << QByteArray("51004^TMPf5001sf4f");
    // The middle argument uses up index 1 but leaves no bytes: the "f" that ends "a" is followed
    // directly by the type digit of "b".
    QTest::newRow("undefined slot skipped")
        << QStringList{"literal:a", "undefined", "literal:b"} << QByteArray("50001af0001bf");
    // Subscript and value each carry their own length, and "t" separates entries. The missing
    // value after "2=" is sent as the single byte \x01 with length 001. The expected literal is
    // split before "f" because f is a hexadecimal digit and would be read as part of the \x01
    // escape.
    QTest::newRow("list with an empty value") << QStringList{"list:1=A,2="}
                                              << QByteArray("520011001At0012001\x01"
                                                            "f");
    QTest::newRow("global") << QStringList{"global:x=y"} << QByteArray("53001x001yf");
    QTest::newRow("list without entries") << QStringList{"list:"} << QByteArray("52000f");
    // Commas and "=" must split the list before the % escapes are decoded: "a%2Cb=c%3Dd" stays one
    // entry, subscript "a,b" and value "c=d". %E9 becomes one raw byte, so "%E9%01" has length
    // 002.
    QTest::newRow("escaped comma, equals, percent, byte")
        << QStringList{"list:a%2Cb=c%3Dd,p=100%25,e=%E9%01"}
        << QByteArray("52003a,b003c=dt001p004100%t001e002\xe9\x01"
                      "f");
    QTest::newRow("escape in a literal") << QStringList{"literal:%5E%41"} << QByteArray("50002^Af");
    QTest::newRow("bad escape") << QStringList{"literal:50%"}
                                << QByteArray("error: \"%\" must be followed by two "
                                              "hexadecimal digits (write %25 for a "
                                              "percent sign)");
    QTest::newRow("entry without =") << QStringList{"list:a"}
                                     << QByteArray("error: list entry \"a\" has no \"=\"");
    QTest::newRow("empty subscript") << QStringList{"list:=v"}
                                     << QByteArray("error: list entry \"=v\" has an empty subscript");
    // Subscripts that differ only in case count as the same, and the message quotes the later
    // spelling.
    QTest::newRow("subscript twice") << QStringList{"list:a=1,A=2"}
                                     << QByteArray("error: subscript \"A\" appears twice");
    QTest::newRow("unknown kind") << QStringList{"number:5"}
                                  << QByteArray("error: \"number:5\" is not a parameter (see --help)");
    QTest::newRow("kind without colon")
        << QStringList{"literal"} << QByteArray("error: \"literal\" is not a parameter (see --help)");
}

void TestRpcArguments::params() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, section);
    QCOMPARE(sectionFor(arguments), section);
}

void TestRpcArguments::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("summary"); // server|port|version|name|params when it parses
    QTest::newRow("full") << QStringList{"--server", "host",         "--port",    "9200", "--rpc-version",
                                         "2",        "QXAM PATIENT", "literal:1", "empty"}
                          << ""
                          << "host|9200|2|QXAM PATIENT|literal:1,empty";
    // Without --rpc-version the version is "0". The summary ends in "|" because there are no
    // parameters to join.
    QTest::newRow("options after the name") << QStringList{"X", "--server", "h", "--port", "1"} << ""
                                            << "h|1|0|X|";
    // Help gives no invocation and an empty error, which sets it apart from a refused command
    // line.
    QTest::newRow("help") << QStringList{"--server", "h", "--help"} << ""
                          << "";
    QTest::newRow("no port") << QStringList{"--server", "h", "X"}
                             << "--server, --port and the remote procedure name are required"
                             << "";
    QTest::newRow("bad port") << QStringList{"--server", "h", "--port", "70000", "X"}
                              << "--port needs a number from 1 to 65535, not \"70000\""
                              << "";
    QTest::newRow("missing value") << QStringList{"X", "--server"} << "--server needs a value"
                                   << "";
    QTest::newRow("unknown option") << QStringList{"--verbose", "X"} << "unknown option --verbose"
                                    << "";
    QTest::newRow("context without a sign-on")
        << QStringList{"--server", "h", "--port", "1", "--no-sign-on", "--context", "C", "X"}
        << "--context and --division need a sign-on; leave out --no-sign-on"
        << "";
}

void TestRpcArguments::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, summary);
    // No row expects this text, so the help row passes only if the parser itself empties the
    // error.
    QString got = "untouched";
    const std::optional<RpcInvocation> invocation = ParseRpcCommandLine(arguments, got);
    // An empty summary marks a row that must not parse; such a row is judged by its error alone.
    if (summary.isEmpty()) {
        QVERIFY(!invocation);
        QCOMPARE(got, error);
        return;
    }
    QVERIFY2(invocation, qPrintable(got));
    QCOMPARE(QStringList({invocation->server, QString::number(uint(invocation->port)), invocation->rpcVersion,
                          invocation->rpcName, invocation->params.join(',')})
                 .join('|'),
             summary);
}

// No application object is created, so code tested here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestRpcArguments)
#include "tst_rpcarguments.moc"
