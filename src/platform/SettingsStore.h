// The workstation's settings store with registry semantics: a machine-wide and a per-user store,
// key paths written with backslashes ("Software\Tarsa\Broker"), named string values. On Windows
// it is the registry; elsewhere one INI file per store. ANTICOAG_SETTINGS_DIR, when set, puts
// both stores in that folder (tests, portable installs).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace SettingsStore {

enum class Store { Machine, User };

using NamedValue = QPair<QString, QString>; // value name, data

// Where a store lives: a registry root on Windows, the INI file's path elsewhere.
QString location(Store store);

// The value's data; nothing when the key or the value does not exist.
std::optional<QString> readValue(Store store, const QString &keyPath, const QString &valueName);

// The key's values with their data in the store's order; nothing when the key does not exist.
std::optional<QList<NamedValue>> readValues(Store store, const QString &keyPath);

// Writing creates the key when it is missing; an empty value name is refused. A store that cannot be written
// is left as it is and the call reports false; callers that may run without rights simply carry on.
bool writeValue(Store store, const QString &keyPath, const QString &valueName, const QString &data);
bool deleteValue(Store store, const QString &keyPath, const QString &valueName);

// Changes with every value written or deleted through this module and whenever the stores move to
// another folder, so that a reader may keep what it read for as long as the revision stays.
struct Revision {
    QByteArray folder;
    quint64 writes = 0;
    bool operator==(const Revision &) const = default;
};
Revision revision();
// Whether the revision is still the one in force; cheaper than taking a new one, as a long
// history's grid asks at every cell.
bool unchangedSince(const Revision &revision);

} // namespace SettingsStore
