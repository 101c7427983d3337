#include "SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <atomic>
#include <cstdlib>
#include <memory>

namespace {

const char *const folderVariable = "ANTICOAG_SETTINGS_DIR";

std::atomic<quint64> writesMade{0};

#ifdef Q_OS_WIN
QString rootPath(SettingsStore::Store store) {
    return store == SettingsStore::Store::Machine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                  : QStringLiteral("HKEY_CURRENT_USER");
}
#endif

// The INI file standing for a store: in the folder the variable names, else (on Unix) the system
// scope under /etc/xdg and the user scope under ~/.config.
QString iniPath(SettingsStore::Store store, const QString &folder) {
    const bool machine = store == SettingsStore::Store::Machine;
    if (!folder.isEmpty())
        return QDir(folder).filePath(machine ? QStringLiteral("machine.ini") : QStringLiteral("user.ini"));
    return QSettings(QSettings::IniFormat, machine ? QSettings::SystemScope : QSettings::UserScope,
                     QStringLiteral("anticoag"), QStringLiteral("settings"))
        .fileName();
}

// The key itself: on Windows the registry key, whose values QSettings reads as its child keys; in
// an INI file the group, QSettings separating groups with "/". The variable's folder wins on every
// platform, so that tests and portable installs never touch the registry.
std::unique_ptr<QSettings> openKey(SettingsStore::Store store, const QString &keyPath) {
    const QString folder = qEnvironmentVariable(folderVariable);
#ifdef Q_OS_WIN
    if (folder.isEmpty())
        return std::make_unique<QSettings>(rootPath(store) + u'\\' + keyPath, QSettings::NativeFormat);
#endif
    auto settings = std::make_unique<QSettings>(iniPath(store, folder), QSettings::IniFormat);
    settings->beginGroup(QString(keyPath).replace(u'\\', u'/'));
    return settings;
}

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
    const QString folder = qEnvironmentVariable(folderVariable);
#ifdef Q_OS_WIN
    if (folder.isEmpty())
        return rootPath(store);
#endif
    return iniPath(store, folder);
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

namespace {
// The folder's variable as the environment holds it, read without a copy where the C library
// allows it without a warning.
#ifdef Q_OS_WIN
QByteArray folderInForce() {
    return qgetenv(folderVariable);
}
#else
QByteArrayView folderInForce() {
    const char *folder = std::getenv(folderVariable);
    return folder ? QByteArrayView(folder) : QByteArrayView();
}
#endif
} // namespace

SettingsStore::Revision SettingsStore::revision() {
    const auto folder = folderInForce();
    return {QByteArray(folder.data(), folder.size()), writesMade.load()};
}

bool SettingsStore::unchangedSince(const Revision &revision) {
    return revision.writes == writesMade.load() && revision.folder == folderInForce();
}
