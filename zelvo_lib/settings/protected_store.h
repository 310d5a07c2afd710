#pragma once

#include "settings/secrets_file.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// The store for secrets: the platform keychain, or the owner-only secrets
// file when no keychain service answers on this host.
class ProtectedStore : public QObject {
    Q_OBJECT
public:
    enum class Backend { Automatic, Keychain, File };

    // A keychain that does not answer in this time counts as absent.
    static constexpr std::chrono::milliseconds keychainTimeout{5000};

    ProtectedStore(QString service, QString fallbackDirectory, Backend backend,
                   QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<bool> write(QString key, QString value);

    Backend backend() const { return backend_; }

private:
    QCoro::Task<std::optional<QString>> keychainRead(QString key);
    QCoro::Task<bool> keychainWrite(QString key, QString value);
    void fallBackToFile(const QString& reason);

    QString service_;
    SecretsFile file_;
    Backend backend_;
};
