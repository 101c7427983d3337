// The test token service as a program: it says how to use it, refuses to change settings nobody
// named, and puts back the token settings it changed when it is stopped.
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString program() {
    return qEnvironmentVariable("ANTICOAG_TOKEN_SERVICE_BIN");
}

// Where the machine-wide settings of a settings folder are kept, as the program finds them.
QString machineSettingsFile(const QString &folder) {
    const QByteArray before = qgetenv("ANTICOAG_SETTINGS_DIR");
    qputenv("ANTICOAG_SETTINGS_DIR", folder.toLocal8Bit());
    const QString file = SettingsStore::location(SettingsStore::Store::Machine);
    qputenv("ANTICOAG_SETTINGS_DIR", before);
    return file;
}

QByteArray contents(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestTokenServiceProgram : public QObject {
    Q_OBJECT
    QTemporaryDir home;

    // The program's environment names no settings folder; were it to write the machine's or the
    // user's settings after all, they would land in this test's own home.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("ANTICOAG_SETTINGS_DIR");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CONFIG_DIRS", home.filePath("xdg"));
        return env;
    }

private slots:
    void initTestCase() { QVERIFY2(!program().isEmpty(), "ANTICOAG_TOKEN_SERVICE_BIN is not set"); }

    void help() {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program(), {"--help"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("--settings-dir DIR"));
    }

    void refusesWithoutSettingsFolder() {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program());
        const bool ended = p.waitForFinished(30000);
        if (!ended)
            p.kill();
        QVERIFY2(ended, "it started without a settings folder");
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("--settings-dir DIR or ANTICOAG_SETTINGS_DIR"));
        QVERIFY(
            QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    void putsBackWhatItChanged() {
        QTemporaryDir folder;
        const QString file = machineSettingsFile(folder.path());
        {
            const QByteArray before = qgetenv("ANTICOAG_SETTINGS_DIR");
            qputenv("ANTICOAG_SETTINGS_DIR", folder.path().toLocal8Bit());
            QVERIFY(SettingsStore::writeValue(SettingsStore::Store::Machine, "Software\\Tarsa\\Common\\IAM",
                                              "TokenService", "https://127.0.0.1:9/before"));
            qputenv("ANTICOAG_SETTINGS_DIR", before);
        }
        QVERIFY(contents(file).contains("https://127.0.0.1:9/before"));

        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program(), {"--settings-dir", folder.path()});
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += p.readAllStandardOutput()).contains("Token settings changed in") ||
                                     p.state() == QProcess::NotRunning,
                                 30000);
        QCOMPARE(p.state(), QProcess::Running);
        const QByteArray during = contents(file);
        QVERIFY(!during.contains("https://127.0.0.1:9/before"));
        QVERIFY(during.contains("test-issuer"));

        p.terminate();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QByteArray after = contents(file);
        QVERIFY2(after.contains("https://127.0.0.1:9/before"), after.constData());
        QVERIFY2(!after.contains("test-issuer"), after.constData());
    }
};

QTEST_GUILESS_MAIN(TestTokenServiceProgram)
#include "tst_token_service_program.moc"
