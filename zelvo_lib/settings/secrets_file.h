#pragma once

#include <QString>

#include <optional>

// The protected store on a host without a keychain service: one JSON object
// in a directory only the owner may enter, the file readable only by its
// owner, replaced atomically on every write.
class SecretsFile {
public:
    explicit SecretsFile(QString directory);

    std::optional<QString> read(const QString& key) const;
    bool write(const QString& key, const QString& value);

    QString filePath() const;

private:
    bool ensureDirectory() const;

    QString directory_;
};
