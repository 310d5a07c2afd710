#pragma once

#include <QSettings>
#include <QString>

#include <optional>

// The key-value preferences of this PC: an INI file in the data directory.
// Never holds secrets.
class PreferencesStore {
public:
    explicit PreferencesStore(const QString& filePath);

    // A value of another type than asked for counts as absent.
    std::optional<QString> text(const QString& key) const;
    std::optional<int> integer(const QString& key) const;

    // Both answer whether the value reached the file.
    bool setText(const QString& key, const QString& value);
    bool setInteger(const QString& key, int value);

private:
    bool commit();

    QSettings settings_;
};
