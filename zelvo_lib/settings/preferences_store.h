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

    // Each answers whether the change reached the file.
    bool setText(const QString& key, const QString& value);
    bool setInteger(const QString& key, int value);
    bool remove(const QString& key);

private:
    bool commit();

    QSettings settings_;
};
