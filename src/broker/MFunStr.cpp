/*
 * Offers SettingsStore as plain strings and "name=data" lines. A missing value and an empty one
 * both read as "", so callers cannot tell them apart.
 */
#include "MFunStr.h"

QString ReadStoredValue(Store store, const QString &keyPath, const QString &valueName) {
    return SettingsStore::readValue(store, keyPath, valueName).value_or(QString());
}

QString ReadStoredValueDefault(Store store, const QString &keyPath, const QString &valueName,
                               const QString &defaultText) {
    const QString stored = ReadStoredValue(store, keyPath, valueName);
    if (!stored.isEmpty())
        return stored;
    // Goes to the store that was read, so a later read finds the default there if the write
    // succeeded.
    WriteStoredValue(store, keyPath, valueName, defaultText);
    return defaultText;
}

void WriteStoredValue(Store store, const QString &keyPath, const QString &valueName, const QString &text) {
    SettingsStore::writeValue(store, keyPath, valueName, text);
}

void DeleteStoredValue(Store store, const QString &keyPath, const QString &valueName) {
    SettingsStore::deleteValue(store, keyPath, valueName);
}

QStringList ReadStoredValues(Store store, const QString &keyPath) {
    const auto values = SettingsStore::readValues(store, keyPath);
    // Only a missing key gives the single empty line; a key that exists without values gives an
    // empty list.
    if (!values)
        return {QString()};
    QStringList lines;
    for (const auto &[name, data] : *values)
        lines.append(name + u'=' + data);
    return lines;
}
