#pragma once

#include "health/health_counters.h"
#include "link/connection_settings.h"
#include "settings/installation_settings.h"
#include "settings/local_settings.h"
#include "settings/protected_store.h"
#include "state/cell_directory.h"
#include "state/json.h"
#include "state/string_table.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ConnectionProcess;
class ZelvoController;

struct AppContextConfig {
    QString dataDir;
    ProtectedStore::Backend secretsBackend = ProtectedStore::Backend::Automatic;
    QString stringTablePath = QString(StringTable::defaultAssetPath);
    InstallationSettings installation;
};

// What the program runs on: its configuration, local settings, string table,
// the controller in use and how it is made, and the directory of named cells.
// The context made last serves the widget kit its words and login status.
class AppContext : public QObject {
    Q_OBJECT
public:
    explicit AppContext(AppContextConfig config, QObject* parent = nullptr);
    ~AppContext() override;

    // Makes the widget kit show this context's words and login status, as a
    // new context does when it is made.
    void serveWidgetKit();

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
    const LocalSettings& localSettings() const { return *localSettings_; }
    StringTable& stringTable() { return stringTable_; }

    // The controller in use, or nothing.
    std::shared_ptr<ZelvoController> current() const { return current_; }
    // The login status of the controller in use ("login" while logged in);
    // nothing without one.
    std::shared_ptr<StateCell<QString>> currentLoginStatus() const;
    // What the controllers' connections need of the program.
    ConnectionSettings connectionSettings();
    // Each session of the controller put here that becomes ready counts as
    // a login of the health counters.
    void setCurrent(std::shared_ptr<ZelvoController> controller);
    // Puts a controller object for the selected controller record into the
    // current slot; false when no controller is selected. The one replaced is
    // not closed here.
    bool createController(std::shared_ptr<ConnectionProcess> handler);

    // The unit and the language go through the string table to the local
    // settings.
    QCoro::Task<> setTempUnit(QString unit);
    QCoro::Task<> setLang(std::optional<QString> code);

    // The named cells, the session's among them.
    HealthCounters& health() { return health_; }
    const HealthCounters& health() const { return health_; }
    CellDirectory& cells() { return cells_; }
    const CellDirectory& cells() const { return cells_; }

    // The tips document last downloaded.
    JsonSnapshot tipslist() const { return tipslist_; }
    void setTipslist(JsonSnapshot tips) { tipslist_ = std::move(tips); }

private:
    AppContextConfig config_;
    LocalSettings* localSettings_;
    StringTable stringTable_;
    std::shared_ptr<ZelvoController> current_;
    QMetaObject::Connection loginWatch_;
    HealthCounters health_;
    QString version_;
    QString edition_ = QStringLiteral("Any");
    QString appName_;
    CellDirectory cells_;
    JsonSnapshot tipslist_ = JsonValue::snapshot(Json::object());
};
