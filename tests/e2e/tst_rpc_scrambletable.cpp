// A site with its own scramble table: the server is started with it, and the workstation names the
// same file in its settings. Without the setting the codes arrive garbled; a bad file is refused
// before anything is sent.
#include "MFunStr.h"
#include "ServerProcess.h"
#include "SiteScrambleTable.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Gives back the path, so the call can stand where a path is wanted, or an empty string if the
// file cannot be opened. The file is closed when the function returns, so its content is there for
// another process to read.
QString writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

// Twenty rotations of one character set: a valid table that differs from the built-in one.
QByteArray rotatedTable() {
    // Contains the characters of the sign-on codes used below, including the # and the semicolon.
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#;";
    QList<QByteArray> rows;
    // Row r starts at character r and wraps round: row 1 runs from B to the semicolon and ends in
    // A. With 38 different characters, the twenty rows all differ and each holds every character
    // once.
    for (int r = 0; r < 20; ++r)
        rows << alphabet.mid(r) + alphabet.left(r);
    return rows.join('\n');
}

} // namespace

// The server keeps the site's table throughout; from row to row only the workstation's setting
// changes.
class TestRpcScrambleTable : public QObject {
    Q_OBJECT
    ServerProcess server;
    QString siteTable;

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariable("ANTICOAG_RPC_BIN").isEmpty(), "ANTICOAG_RPC_BIN not set");
        QVERIFY2(!ServerProcess::program().isEmpty(), "ANTICOAG_SERVER_BIN not set");
        // Written before the start, because the server is given the file's path as an argument.
        siteTable = writeFile(server.folder() + "/site-table.txt", rotatedTable());
        QVERIFY(!siteTable.isEmpty());
        QVERIFY2(server.start({"--scramble-table", siteTable}), qPrintable(server.error()));
    }
    // Runs after each data row, also after a failed one. Without it the row with no setting would
    // still find the table stored by the row before it.
    void cleanup() { DeleteStoredValue(Store::Machine, ScrambleTableKey, ScrambleTableValue); }
    void signOn_data();
    void signOn();
};

void TestRpcScrambleTable::signOn_data() {
    QTest::addColumn<QString>("tableFile"); // what the workstation's setting names; "" = nothing
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a part of standard error
    QTest::newRow("the site's table") << "site" << 0 << "1"
                                      << "";
    // The program runs with its built-in table, so the server cannot read the codes and the
    // sign-on fails.
    QTest::newRow("no setting: the built-in table") << "" << 1 << ""
                                                    << "Sign-on was not completed.";
    // The file can be read but has only two rows, so the complaint is about its content.
    QTest::newRow("a file that is no table") << "malformed" << 1 << ""
                                             << "a scramble table has 20 rows";
    QTest::newRow("a file that is missing") << "missing" << 1 << ""
                                            << "cannot read the scramble table";
}

void TestRpcScrambleTable::signOn() {
    QFETCH(QString, tableFile);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // An empty tableFile matches none of the branches, which leaves the setting absent. The
    // setting must be stored before the program starts.
    if (tableFile == "site")
        WriteStoredValue(Store::Machine, ScrambleTableKey, ScrambleTableValue, siteTable);
    else if (tableFile == "malformed")
        WriteStoredValue(Store::Machine, ScrambleTableKey, ScrambleTableValue,
                         writeFile(server.folder() + "/short.txt", "ABC\nBCA\n"));
    else if (tableFile == "missing")
        WriteStoredValue(Store::Machine, ScrambleTableKey, ScrambleTableValue, server.folder() + "/none.txt");

    QProcess rpc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The codes for the sign-on go into a copy of the environment, so this process keeps its own
    // unchanged.
    environment.insert("ANTICOAG_AV", "DEMOPROV1;PROVIDER#1");
    rpc.setProcessEnvironment(environment);
    // Any attempt to read input meets its end at once, so the program cannot sit waiting for
    // someone to type.
    rpc.setStandardInputFile(QProcess::nullDevice());
    rpc.start(qEnvironmentVariable("ANTICOAG_RPC_BIN"),
              {"--server", "127.0.0.1", "--port", QString::number(uint(server.port())), "--context",
               "QXAM ANTICOAGULATION CONTEXT", "QXWU HASKEY", "literal:KNPROGMODE"});
    QVERIFY(rpc.waitForFinished(60000));
    const QString stdErr = QString::fromUtf8(rpc.readAllStandardError());
    // An empty err is contained in any text, so the successful row checks only the exit code and
    // the output.
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    QCOMPARE(rpc.exitCode(), exitCode);
    // trimmed removes the line end after the 1; a failed run must print nothing here.
    QCOMPARE(QString::fromUtf8(rpc.readAllStandardOutput()).trimmed(), out);
}

QTEST_MAIN(TestRpcScrambleTable)
#include "tst_rpc_scrambletable.moc"
