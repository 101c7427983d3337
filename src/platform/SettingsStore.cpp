#include "SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <atomic>
#include <memory>

namespace {

const char *const folderVariable = "ANTICOAG_SETTINGS_DIR";

std::atomic<quint64> writesMade{0};

#ifdef Q_OS_WIN
QString rootPath(SettingsStore::Store store) {
    return store == SettingsStore::Store::Machine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                  : QStringLiteral("HKEY_CURRENT_USER");
}

// The registry key itself; QSettings reads the key's values as its child keys.
std::unique_ptr<QSettings> openKey(SettingsStore::Store store, const QString &keyPath) {
    return std::make_unique<QSettings>(rootPath(store) + u'\\' + keyPath, QSettings::NativeFormat);
}
#else
QString iniPath(SettingsStore::Store store) {
    const bool machine = store == SettingsStore::Store::Machine;
    const QString folder = qEnvironmentVariable(folderVariable);
    if (!folder.isEmpty())
        return QDir(folder).filePath(machine ? QStringLiteral("machine.ini") : QStringLiteral("user.ini"));
    // System scope lands under /etc/xdg, user scope under ~/.config.
    return QSettings(QSettings::IniFormat, machine ? QSettings::SystemScope : QSettings::UserScope,
                     QStringLiteral("anticoag"), QStringLiteral("settings"))
        .fileName();
}

// The store's file entered at the key; QSettings separates groups with "/".
std::unique_ptr<QSettings> openKey(SettingsStore::Store store, const QString &keyPath) {
    auto settings = std::make_unique<QSettings>(iniPath(store), QSettings::IniFormat);
    settings->beginGroup(QString(keyPath).replace(u'\\', u'/'));
    return settings;
}
#endif

bool keyExists(QSettings &key) {
    return !key.childKeys().isEmpty() || !key.childGroups().isEmpty();
}

// Values are written as strings; a hand-edited INI line holding commas reads back as a list.
QString dataText(const QVariant &value) {
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

} // namespace

QString SettingsStore::location(Store store) {
#ifdef Q_OS_WIN
    return rootPath(store);
#else
    return iniPath(store);
#endif
}

std::optional<QString> SettingsStore::readValue(Store store, const QString &keyPath,
                                                const QString &valueName) {
    const auto key = openKey(store, keyPath);
    if (!key->contains(valueName))
        return std::nullopt;
    return dataText(key->value(valueName));
}

std::optional<QList<SettingsStore::NamedValue>> SettingsStore::readValues(Store store,
                                                                          const QString &keyPath) {
    const auto key = openKey(store, keyPath);
    if (!keyExists(*key))
        return std::nullopt;
    QList<NamedValue> values;
    for (const QString &name : key->childKeys())
        values.append({name, dataText(key->value(name))});
    return values;
}

bool SettingsStore::writeValue(Store store, const QString &keyPath, const QString &valueName,
                               const QString &data) {
    if (valueName.isEmpty())
        return false; // an INI file cannot hold an unnamed value, and to QSettings it means the whole key
    const auto key = openKey(store, keyPath);
    // Without the right to write, leave the store exactly as it is instead of trying.
    if (!key->isWritable())
        return false;
    key->setValue(valueName, data);
    key->sync();
    ++writesMade;
    return key->status() == QSettings::NoError;
}

bool SettingsStore::deleteValue(Store store, const QString &keyPath, const QString &valueName) {
    if (valueName.isEmpty())
        return false; // QSettings would remove every value of the key
    const auto key = openKey(store, keyPath);
    if (!key->isWritable())
        return false;
    key->remove(valueName);
    key->sync();
    ++writesMade;
    return key->status() == QSettings::NoError;
}

SettingsStore::Revision SettingsStore::revision() {
    return {qEnvironmentVariable(folderVariable), writesMade.load()};
}
