#include "SettingsStore.h"

#include <QScopeGuard>
#include <QTest>

using SettingsStore::Store;

// The settings store's registry semantics, in the INI files the test's environment points at and,
// on Windows, in the registry itself: values round-trip under key paths written with backslashes,
// and the machine-wide and per-user stores stay apart.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
#ifdef Q_OS_WIN
    void registryRoundTrip_data();
    void registryRoundTrip();
#endif

private:
    void checkRoundTrip();
};

namespace {

Store otherStore(Store store) {
    return store == Store::Machine ? Store::User : Store::Machine;
}

} // namespace

void TestSettingsStore::roundTrip_data() {
    QTest::addColumn<Store>("store");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data");
    QTest::newRow("machine server list") << Store::Machine << "Software\\Tarsa\\Broker\\Servers"
                                         << "BROKERSERVER,9200"
                                         << "";
    QTest::newRow("user server list") << Store::User << "Software\\Tarsa\\Broker\\Servers"
                                      << "127.0.0.1,9300"
                                      << "tunneluser";
    QTest::newRow("machine token service") << Store::Machine << "Software\\Tarsa\\Common\\IAM"
                                           << "Address"
                                           << "https://127.0.0.1:8443/sts";
    QTest::newRow("user sign-on appearance") << Store::User << "Software\\Tarsa\\Signon"
                                             << "IntroTextFont"
                                             << "Courier New^10";
}

void TestSettingsStore::roundTrip() {
    checkRoundTrip();
}

void TestSettingsStore::checkRoundTrip() {
    QFETCH(Store, store);
    QFETCH(QString, keyPath);
    QFETCH(QString, name);
    QFETCH(QString, data);
    // A key of this test's own below the path, so that a registry's other values never meet it.
    const QString key = keyPath + QStringLiteral("\\AnticoagTest");
    QVERIFY(!SettingsStore::readValues(store, key));

    QVERIFY(SettingsStore::writeValue(store, key, name, data));
    QCOMPARE(SettingsStore::readValue(store, key, name), std::optional<QString>(data));
    const auto values = SettingsStore::readValues(store, key);
    QVERIFY(values);
    QCOMPARE(*values, (QList<SettingsStore::NamedValue>{{name, data}}));
    QVERIFY(!SettingsStore::readValue(otherStore(store), key, name));
    // The parent key is a key of its own: the value is not one of its values.
    QVERIFY(!SettingsStore::readValue(store, keyPath, name));

    QVERIFY(SettingsStore::deleteValue(store, key, name));
    QVERIFY(!SettingsStore::readValue(store, key, name));
}

#ifdef Q_OS_WIN
void TestSettingsStore::registryRoundTrip_data() {
    roundTrip_data();
}

// Only in a registry of its own, such as the fresh wine prefix of scripts/test-windows: the test
// never writes a workstation's real registry.
void TestSettingsStore::registryRoundTrip() {
    if (qEnvironmentVariable("ANTICOAG_TEST_REGISTRY") != QStringLiteral("throwaway"))
        QSKIP("needs a registry of its own (ANTICOAG_TEST_REGISTRY=throwaway)");
    const QByteArray folder = qgetenv("ANTICOAG_SETTINGS_DIR");
    qunsetenv("ANTICOAG_SETTINGS_DIR");
    const auto restore = qScopeGuard([folder] { qputenv("ANTICOAG_SETTINGS_DIR", folder); });
    QCOMPARE(SettingsStore::location(Store::Machine), QStringLiteral("HKEY_LOCAL_MACHINE"));
    checkRoundTrip();
}
#endif

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
