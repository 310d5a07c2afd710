#pragma once

#include "link/connection_settings.h"
#include "settings/installation_settings.h"
#include "settings/local_settings.h"
#include "settings/protected_store.h"
#include "state/date_time_info.h"
#include "state/json.h"
#include "state/logout_reason.h"
#include "state/state_cell.h"
#include "state/string_table.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ConnectionProcess;
class ZelvoController;

struct GlobalAccessConfig {
    QString dataDir;
    ProtectedStore::Backend secretsBackend = ProtectedStore::Backend::Automatic;
    QString stringTablePath = QString(StringTable::defaultAssetPath);
    InstallationSettings installation;
};

// The process-wide root of the application's state: local settings, string
// table, the controller in use and the directory of named cells.
class GlobalAccess : public QObject {
    Q_OBJECT
public:
    explicit GlobalAccess(GlobalAccessConfig config, QObject* parent = nullptr);
    ~GlobalAccess() override;

    // Sets what the process-wide object is made from; call before rsys().
    static void configure(GlobalAccessConfig config);
    // The process-wide object, created on first use.
    static GlobalAccess& rsys();

    // Fixes edition, version and application name, then reads the string
    // table and the local settings (each only the first time).
    QCoro::Task<> load();

    QString version() const { return version_; }
    QString edition() const { return edition_; }
    QString appName() const { return appName_; }
    void setEdition(const QString& edition) { edition_ = edition; }
    QStringList getTargetModels() const;
    bool isTarget(const QString& model) const;

    const QString& dataDir() const { return config_.dataDir; }
    const InstallationSettings& installation() const { return config_.installation; }
    LocalSettings& localSettings() { return *localSettings_; }
    StringTable& stringTable() { return stringTable_; }

    // The controller in use, or nothing.
    std::shared_ptr<ZelvoController> current() const { return current_; }
    // The login status of the controller in use ("login" while logged in);
    // nothing without one.
    std::shared_ptr<StateCell<QString>> currentLoginStatus() const;
    // What the controllers' connections need of the program.
    ConnectionSettings connectionSettings();
    void setCurrent(std::shared_ptr<ZelvoController> controller);
    // Puts a controller object for the selected controller record into the
    // current slot; false when no controller is selected. The one replaced is
    // not closed here.
    bool createController(std::shared_ptr<ConnectionProcess> handler);

    QCoro::Task<> updateControllerInfo(Json record);
    QCoro::Task<> updateLoginInfo(QString user, QString passwd);
    std::optional<Json> selectedControllerInfo() const;
    std::optional<QString> uuid() const;
    QString tempUnit() const;
    QCoro::Task<> setTempUnit(QString unit);
    int getTimeFormat() const;
    QCoro::Task<> setTimeFormat(int value);
    QCoro::Task<> setLang(std::optional<QString> code);
    QString getWord(const QString& key) const;
    static const QList<QPair<QString, QString>>& supportedLanguages();

    // Directory of named cells.
    void setProvider(const QString& name, std::shared_ptr<StateCellBase> cell);
    std::shared_ptr<StateCellBase> getProvider(const QString& name) const;
    template <typename T> std::shared_ptr<StateCell<T>> getProvider(const QString& name) const {
        return std::dynamic_pointer_cast<StateCell<T>>(getProvider(name));
    }
    void clearProviders();
    // Publishes the document or series under the name: into the cell that
    // is there, so that its watchers see the new value, or a new cell.
    void publish(const QString& name, Json value);
    // The document or series cell under the name; an empty one is put there
    // when there is none, so that a watcher sees the first value published.
    std::shared_ptr<StateCell<JsonSnapshot>> jsonCell(const QString& name);
    // Publishes a text (an image, a name) the same way.
    void publishText(const QString& name, QString text) { publishValue(name, std::move(text)); }
    // Publishes any other value the same way.
    template <typename T> void publishValue(const QString& name, T value) {
        if (const auto cell = getProvider<T>(name)) {
            cell->set(std::move(value));
            return;
        }
        setProvider(name, StateCell<T>::of(std::move(value)));
    }
    // The cell under the name; one holding an empty value is put there when
    // there is none, so that a watcher sees the first value published.
    template <typename T> std::shared_ptr<StateCell<T>> valueCell(const QString& name) {
        if (auto cell = getProvider<T>(name)) {
            return cell;
        }
        auto cell = StateCell<T>::of(T{});
        setProvider(name, cell);
        return cell;
    }

    void createNotifiers();
    const std::shared_ptr<LogoutReason>& logoutReason() const { return logoutReason_; }
    const std::shared_ptr<DateTimeInfo>& dateTimeInfo() const { return dateTimeInfo_; }

    // The tips document last downloaded.
    JsonSnapshot tipslist() const { return tipslist_; }
    void setTipslist(JsonSnapshot tips) { tipslist_ = std::move(tips); }

private:
    GlobalAccessConfig config_;
    LocalSettings* localSettings_;
    StringTable stringTable_;
    std::shared_ptr<ZelvoController> current_;
    QString version_;
    QString edition_ = QStringLiteral("Any");
    QString appName_;
    QHash<QString, std::shared_ptr<StateCellBase>> providers_;
    std::shared_ptr<LogoutReason> logoutReason_;
    std::shared_ptr<DateTimeInfo> dateTimeInfo_;
    JsonSnapshot tipslist_ = JsonValue::snapshot(Json::object());
};
