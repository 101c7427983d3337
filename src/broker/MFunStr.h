// Reading and writing stored settings (server list, broker defaults, sign-on appearance) in the
// machine-wide or the user's store, by backslash key path and value name.
#pragma once

#include "SettingsStore.h"

#include <QString>
#include <QStringList>

using SettingsStore::Store;

// "" when the key or the value does not exist.
QString ReadStoredValue(Store store, const QString &keyPath, const QString &valueName);

// The stored text; a missing or empty value is written back holding the default, which is returned.
QString ReadStoredValueDefault(Store store, const QString &keyPath, const QString &valueName,
                               const QString &defaultText);

// Creates the key when missing. Without the right to write, nothing happens.
void WriteStoredValue(Store store, const QString &keyPath, const QString &valueName, const QString &text);
void DeleteStoredValue(Store store, const QString &keyPath, const QString &valueName);

// One line "name=data" per value, in the store's order. A key that does not exist gives one empty
// line: callers that read the first line rely on there being one.
QStringList ReadStoredValues(Store store, const QString &keyPath);
