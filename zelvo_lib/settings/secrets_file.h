#pragma once

#include "state/json.h"

#include <QString>

#include <optional>

// The protected store on a host without a keychain service: one JSON object
// in a directory only the owner may enter, the file readable only by its
// owner, replaced atomically on every write. A file that cannot be read or
// parsed is renamed to "secrets.json.unreadable" (a number follows when that
// name is taken) with one console line, never written over.
class SecretsFile {
public:
    explicit SecretsFile(QString directory);

    std::optional<QString> read(const QString& key);
    bool write(const QString& key, const QString& value);
    // True also when there was nothing to remove; the file goes with its last entry.
    bool remove(const QString& key);

    QString filePath() const;

private:
    // The stored entries; nothing when the file can neither be read nor set aside.
    std::optional<Json> load();
    bool setAside(const QString& problem);
    bool save(const Json& secrets);
    bool ensureDirectory() const;

    QString directory_;
};
