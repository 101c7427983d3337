/*
 * Checks reading, writing, listing and deleting named values that are kept under registry-style
 * key paths in two stores, Machine and User. Each test gets fresh settings from init and drops
 * them in cleanup, so keys start out absent and the tests may run in any order. A listing returns
 * "name=data" strings and tells an absent key, a list of one empty string, from a key that holds
 * only subkeys, an empty list.
 */
#include "MFunStr.h"
#include "TemporarySettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <memory>

namespace {
const QString brokerKey = QStringLiteral("Software\\Tarsa\\Broker");
// Lies directly under the broker key; listsOnlyTheKeysOwnValues depends on that to show that a
// listing does not descend.
const QString serversKey = QStringLiteral("Software\\Tarsa\\Broker\\Servers");
} // namespace

class TestStoredValues : public QObject {
    Q_OBJECT
private slots:
    void init() { settings = std::make_unique<TemporarySettings>(); }
    // Dropped here rather than left to the next init, where make_unique would build the new
    // settings while the old ones still existed.
    void cleanup() { settings.reset(); }

    void missingKeyAndValue();
    void writeReadAndDeleteInEachStore_data();
    void writeReadAndDeleteInEachStore();
    void storesAreSeparate();
    void defaultIsWrittenBackWhenMissingOrEmpty();
    void listsOnlyTheKeysOwnValues();
    void storesLiveInTheSettingsFolder();
    void unwritableStoreIgnoresWrites();

private:
    std::unique_ptr<TemporarySettings> settings;
};

void TestStoredValues::missingKeyAndValue() {
    // QString() equals any empty string in a comparison, so this proves an empty result, not a
    // null one.
    QCOMPARE(ReadStoredValue(Store::Machine, brokerKey, "Server"), QString());
    QCOMPARE(ReadStoredValues(Store::User, serversKey), QStringList{QString()});
    WriteStoredValue(Store::Machine, brokerKey, "Server", "S1");
    // The write above created the key, so this reads a missing value in a key that exists.
    QCOMPARE(ReadStoredValue(Store::Machine, brokerKey, "ListenerPort"), QString());
}

void TestStoredValues::writeReadAndDeleteInEachStore_data() {
    QTest::addColumn<Store>("store");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data");
    QTest::newRow("machine") << Store::Machine << "Server"
                             << "BROKERSERVER";
    QTest::newRow("user, server entry") << Store::User << "SRV1,9201"
                                        << "tunuser";
    // Reading gives the same empty text as for a missing value; only the listing,
    // "BROKERSERVER,9200=", shows that the value exists.
    QTest::newRow("empty data") << Store::User << "BROKERSERVER,9200"
                                << "";
    // Lists as Odd=Name=a,b=c;d "e", so cutting an entry at its first equals sign does not always
    // give the name.
    QTest::newRow("separators in data") << Store::Machine << "Odd=Name"
                                        << "a,b=c;d \"e\"";
    QTest::newRow("non-ASCII") << Store::User << "Größe"
                               << "Ünïcode ✓";
}

void TestStoredValues::writeReadAndDeleteInEachStore() {
    QFETCH(Store, store);
    QFETCH(QString, name);
    QFETCH(QString, data);
    WriteStoredValue(store, serversKey, name, data);
    QCOMPARE(ReadStoredValue(store, serversKey, name), data);
    // The exact match needs a key without other values, which holds because init runs again for
    // each row.
    QCOMPARE(ReadStoredValues(store, serversKey), QStringList{name + "=" + data});
    DeleteStoredValue(store, serversKey, name);
    QCOMPARE(ReadStoredValue(store, serversKey, name), QString());
    // Once its last value is deleted, the key lists as an absent one does.
    QCOMPARE(ReadStoredValues(store, serversKey), QStringList{QString()});
}

void TestStoredValues::storesAreSeparate() {
    WriteStoredValue(Store::Machine, serversKey, "M,1", "");
    WriteStoredValue(Store::User, serversKey, "U,2", "x");
    QCOMPARE(ReadStoredValues(Store::Machine, serversKey), QStringList{"M,1="});
    QCOMPARE(ReadStoredValues(Store::User, serversKey), QStringList{"U,2=x"});
    QCOMPARE(ReadStoredValue(Store::User, serversKey, "M,1"), QString());
}

void TestStoredValues::defaultIsWrittenBackWhenMissingOrEmpty() {
    QCOMPARE(ReadStoredValueDefault(Store::Machine, brokerKey, "ListenerPort", "9200"), "9200");
    // The default was stored as well as returned, so a plain read now finds it.
    QCOMPARE(ReadStoredValue(Store::Machine, brokerKey, "ListenerPort"), "9200");

    // Empty data counts as missing for the default and is overwritten.
    WriteStoredValue(Store::Machine, brokerKey, "Server", "");
    QCOMPARE(ReadStoredValueDefault(Store::Machine, brokerKey, "Server", "BROKERSERVER"), "BROKERSERVER");
    QCOMPARE(ReadStoredValue(Store::Machine, brokerKey, "Server"), "BROKERSERVER");

    // "0" is text like any other, so it is kept and the default "1" is not used.
    WriteStoredValue(Store::Machine, brokerKey, "ClearResults", "0");
    QCOMPARE(ReadStoredValueDefault(Store::Machine, brokerKey, "ClearResults", "1"), "0");

    // An empty default still creates the value.
    QCOMPARE(ReadStoredValueDefault(Store::User, brokerKey, "BrokerDr", ""), QString());
    QCOMPARE(ReadStoredValues(Store::User, brokerKey), QStringList{"BrokerDr="});
}

void TestStoredValues::listsOnlyTheKeysOwnValues() {
    WriteStoredValue(Store::Machine, brokerKey, "Server", "A");
    WriteStoredValue(Store::Machine, brokerKey, "ListenerPort", "9300");
    WriteStoredValue(Store::Machine, serversKey, "A,9300", "");
    QStringList broker = ReadStoredValues(Store::Machine, brokerKey);
    // Sorted so that the test does not depend on the order of the listing.
    broker.sort();
    QCOMPARE(broker, (QStringList{"ListenerPort=9300", "Server=A"}));
    QCOMPARE(ReadStoredValues(Store::Machine, serversKey), QStringList{"A,9300="});
    // A key holding only subkeys exists but has no values.
    QCOMPARE(ReadStoredValues(Store::Machine, "Software\\Tarsa"), QStringList());
}

void TestStoredValues::storesLiveInTheSettingsFolder() {
    // Both writes come first because the checks at the end need the stores' files to exist.
    WriteStoredValue(Store::Machine, brokerKey, "Server", "A");
    WriteStoredValue(Store::User, serversKey, "B,1", "");
    const QString machine = SettingsStore::location(Store::Machine);
    const QString user = SettingsStore::location(Store::User);
    QCOMPARE(QFileInfo(machine).absolutePath(), QDir(settings->folder()).absolutePath());
    QCOMPARE(QFileInfo(user).absolutePath(), QDir(settings->folder()).absolutePath());
    QVERIFY(machine != user);
    QVERIFY(QFileInfo::exists(machine));
    QVERIFY(QFileInfo::exists(user));
}

void TestStoredValues::unwritableStoreIgnoresWrites() {
    // A folder where the store's file should be cannot be written, even by an administrator.
    QVERIFY(QDir().mkpath(SettingsStore::location(Store::Machine)));
    // The default comes back although it cannot be stored; the read further down still finds
    // nothing.
    QCOMPARE(ReadStoredValueDefault(Store::Machine, brokerKey, "Server", "BROKERSERVER"), "BROKERSERVER");
    WriteStoredValue(Store::Machine, brokerKey, "ListenerPort", "9200");
    DeleteStoredValue(Store::Machine, brokerKey, "Server");
    QCOMPARE(ReadStoredValue(Store::Machine, brokerKey, "Server"), QString());
    QCOMPARE(ReadStoredValues(Store::Machine, brokerKey), QStringList{QString()});
    // The other store is unaffected.
    WriteStoredValue(Store::User, brokerKey, "Server", "U");
    QCOMPARE(ReadStoredValue(Store::User, brokerKey, "Server"), "U");
}

QTEST_APPLESS_MAIN(TestStoredValues)
#include "tst_storedvalues.moc"
