/*
 * Reads and writes single values of an INI file through one QSettings object, with each change
 * followed by commit(), so that a setter's result speaks of the file and not just of memory.
 */
#include "settings/preferences_store.h"

PreferencesStore::PreferencesStore(const QString& filePath)
    : settings_(filePath, QSettings::IniFormat) {}

std::optional<QString> PreferencesStore::text(const QString& key) const {
    const QVariant value = settings_.value(key);
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<int> PreferencesStore::integer(const QString& key) const {
    const QVariant value = settings_.value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    // Going through text accepts both a stored 24 and "24"; "24h" fails and gives nothing.
    const int number = value.toString().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool PreferencesStore::setText(const QString& key, const QString& value) {
    settings_.setValue(key, value);
    return commit();
}

bool PreferencesStore::setInteger(const QString& key, int value) {
    settings_.setValue(key, value);
    return commit();
}

bool PreferencesStore::remove(const QString& key) {
    settings_.remove(key);
    return commit();
}

bool PreferencesStore::commit() {
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}
