#pragma once

#include "settings/preferences_store.h"
#include "settings/protected_store.h"
#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The settings kept on this PC. Secrets ("PEM", "CTRL", "unlock_passwd") go
// to the protected store; one that older installations left in the
// preferences moves into the protected store when first read.
class LocalSettings : public QObject {
    Q_OBJECT
public:
    LocalSettings(std::unique_ptr<PreferencesStore> preferences,
                  std::unique_ptr<ProtectedStore> secrets, QObject* parent = nullptr);
    ~LocalSettings() override;

    // Reads the stores once; a second call does nothing.
    QCoro::Task<> init();
    bool isLoaded() const { return loaded_; }
    // Reads the stored controllers again, in place of those read before.
    QCoro::Task<> loadControllers();

    std::optional<QString> lang() const { return lang_; }
    QString privateKeyPem() const { return pem_; }
    const Json& controllers() const { return controllers_; }
    std::optional<QString> selectedMac() const { return selected_; }
    std::optional<QString> uuid() const { return uuid_; }
    QString tempUnit() const;
    int timeFormat() const { return timeFormat_; }
    std::optional<Json> selectedControllerInfo() const;

    QCoro::Task<> setLang(QString code);
    QCoro::Task<> setPrivateKey(QString pem);
    QCoro::Task<> setTempUnit(QString unit);
    QCoro::Task<> setTimeFormat(int value);
    // Whether the selection changed.
    QCoro::Task<bool> setCurrentController(QString mac);
    QCoro::Task<> updateControllerInfo(Json record);
    QCoro::Task<> updateLoginInfo(QString user, QString passwd);
    // Puts back the known controllers and the selection as they were before
    // an attempt changed them; whether the stores took them.
    QCoro::Task<bool> restoreControllers(Json controllers, std::optional<QString> selected);
    // Merges the record into the known one, selects it and sets its login;
    // whether all of it reached the stores.
    QCoro::Task<bool> storeController(Json record, QString user, QString passwd);

    // The settings-unlock password, kept JSON-encoded; nothing when absent.
    QCoro::Task<std::optional<QString>> unlockPassword();
    QCoro::Task<bool> setUnlockPassword(QString password);
    // Stores the password only when none is stored; a store that could not be
    // read keeps what it may hold. Whether it was written.
    QCoro::Task<bool> initUnlockPassword(QString password);

private:
    QCoro::Task<ProtectedStore::Entry> readSecret(QString key);
    QCoro::Task<> loadPrivateKey();
    // Whether the record of that MAC address changed.
    bool mergeControllerInfo(const std::string& mac, Json record);
    QCoro::Task<bool> writeControllers();
    QCoro::Task<> keepUnreadable(QString key, QString value, QString what);

    std::unique_ptr<PreferencesStore> preferences_;
    std::unique_ptr<ProtectedStore> secrets_;
    bool loaded_ = false;
    std::optional<QString> lang_;
    QString pem_;
    Json controllers_ = Json::object();
    // False while the stored controllers could not be read: writing would replace them.
    bool controllersRead_ = true;
    std::optional<QString> selected_;
    std::optional<QString> uuid_;
    std::optional<QString> tempUnit_;
    int timeFormat_ = 24;
};
