/*
 * Holds the program's shared state in one object and passes most calls on to the local settings,
 * the string table or the controller in use. The process-wide configuration is copied once, when
 * rsys() first builds the object; load() then fixes edition, version and name and reads the string
 * table before the settings. createController() turns the selected record and the connection
 * settings into a controller, whose signals bring what it learns back into the local settings.
 * Connection settings taken before load() carry an empty application name and version.
 */
#include "state/global_access.h"

#include "session/zelvo_controller.h"

#include <QPointer>
#include <QStandardPaths>

namespace {

// A function-local static is built on the first call, so configure() can run whatever the order of
// static initialisation elsewhere.
GlobalAccessConfig& processConfig() {
    static GlobalAccessConfig config;
    return config;
}

// The service name carries the data directory so that instances with their
// own data directory keep their own secrets.
QString keychainService(const QString& dataDir) {
    // The directory is part of the name, so a changed data directory also means another set of
    // keychain entries: "/a" gives "DashboardForZelvo:/a".
    return QStringLiteral("DashboardForZelvo:") + dataDir;
}

} // namespace

// The paths are read from config_, not from the parameter, which has been moved from by then; this
// needs config_ to stay declared before localSettings_. The settings object is a QObject child and
// is deleted with this one.
GlobalAccess::GlobalAccess(GlobalAccessConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)),
      localSettings_(new LocalSettings(
          std::make_unique<PreferencesStore>(config_.dataDir + QStringLiteral("/preferences.ini")),
          std::make_unique<ProtectedStore>(keychainService(config_.dataDir),
                                           config_.dataDir + QStringLiteral("/protected"),
                                           config_.secretsBackend),
          this)),
      stringTable_(config_.stringTablePath) {}

GlobalAccess::~GlobalAccess() = default;

void GlobalAccess::configure(GlobalAccessConfig config) {
    processConfig() = std::move(config);
}

GlobalAccess& GlobalAccess::rsys() {
    // Built once and never deleted, so references to it stay valid until the process ends. A
    // configure() call after this point changes nothing here.
    static GlobalAccess* instance = [] {
        GlobalAccessConfig config = processConfig();
        // The default is filled in before construction, because the constructor derives the
        // preferences file, the protected store and the keychain name from dataDir.
        if (config.dataDir.isEmpty()) {
            config.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        }
        return new GlobalAccess(std::move(config));
    }();
    return *instance;
}

QCoro::Task<> GlobalAccess::load() {
    // Set before the first suspension, so these three are in place even while the string table is
    // still loading.
    edition_ = QStringLiteral("Office");
    version_ = QStringLiteral(ZELVO_VERSION);
    appName_ = QStringLiteral("Dashboard");
    QPointer<GlobalAccess> self(this);
    co_await stringTable_.loadStringTable();
    // The object may have been destroyed while the coroutine was suspended; touching
    // localSettings_ then would read freed memory.
    if (!self) {
        co_return;
    }
    co_await localSettings_->init();
}

QStringList GlobalAccess::getTargetModels() const {
    if (edition_ == QLatin1StringView("Office")) {
        return {QStringLiteral("MX1"), QStringLiteral("MX2"),  QStringLiteral("MX4"),
                QStringLiteral("MX5"), QStringLiteral("MX6V"), QStringLiteral("MX9"),
                QStringLiteral("LT1"), QStringLiteral("RS1")};
    }
    if (edition_ == QLatin1StringView("Home")) {
        return {QStringLiteral("HM1"), QStringLiteral("HM2")};
    }
    // An empty list means no restriction, as isTarget() reads it; the initial edition "Any" ends
    // up here.
    return {};
}

// With edition "Home", "HM1" passes and "MX1" does not; with "Any" both pass.
bool GlobalAccess::isTarget(const QString& model) const {
    const QStringList models = getTargetModels();
    return models.isEmpty() || models.contains(model);
}

void GlobalAccess::setCurrent(std::shared_ptr<ZelvoController> controller) {
    current_ = std::move(controller);
}

std::shared_ptr<StateCell<QString>> GlobalAccess::currentLoginStatus() const {
    return current_ ? current_->loginStatus() : nullptr;
}

ConnectionSettings GlobalAccess::connectionSettings() {
    ConnectionSettings settings;
    settings.targetModels = getTargetModels();
    settings.appName = appName_;
    settings.appVersion = version_;
    settings.privateKeyPem = localSettings_->privateKeyPem();
    settings.uuid = localSettings_->uuid();
    settings.allowInsecureRelay = config_.installation.allowInsecureRelay;
    settings.relayHost = config_.installation.relayHost;
    settings.discoveryAddress = config_.installation.discoveryAddress;
    return settings;
}

bool GlobalAccess::createController(std::shared_ptr<ConnectionProcess> handler) {
    const auto record = selectedControllerInfo();
    if (!record) {
        return false;
    }
    const auto text = [&record](const char* key) {
        return JsonValue::text(*record, key).value_or(QString());
    };
    ZelvoControllerIdentity identity;
    // The local name wins over the record's own name; with neither, the name is empty.
    identity.name = JsonValue::text(*record, "localname").value_or(text("name"));
    identity.url = text("url");
    identity.cloud = JsonValue::boolean(*record, "cloud").value_or(false);
    identity.macaddr = text("macaddr");
    identity.ipaddr = text("ipaddr");
    identity.model = text("model");
    identity.version = text("version");
    // Deleted from the event loop: the old controller may be replaced from
    // inside one of its own callbacks.
    current_ = std::shared_ptr<ZelvoController>(
        new ZelvoController(std::move(handler), cells_.logoutReason(), cells_.dateTimeInfo(),
                            connectionSettings(), std::move(identity)),
        [](ZelvoController* controller) { controller->deleteLater(); });
    // What the controller learns of itself is kept for the next start.
    connect(current_.get(), &ZelvoController::identityChanged, this, [this](const Json& learned) {
        QCoro::connect(localSettings_->updateControllerInfo(learned), this, [] {});
    });
    // A reported unit goes through setTempUnit(), so the string table and the stored setting
    // change together.
    connect(current_.get(), &ZelvoController::temperatureUnitReported, this,
            [this](const QString& unit) { QCoro::connect(setTempUnit(unit), this, [] {}); });
    return true;
}

QCoro::Task<> GlobalAccess::updateControllerInfo(Json record) {
    co_await localSettings_->updateControllerInfo(std::move(record));
}

QCoro::Task<> GlobalAccess::updateLoginInfo(QString user, QString passwd) {
    co_await localSettings_->updateLoginInfo(std::move(user), std::move(passwd));
}

std::optional<Json> GlobalAccess::selectedControllerInfo() const {
    return localSettings_->selectedControllerInfo();
}

std::optional<QString> GlobalAccess::uuid() const {
    return localSettings_->uuid();
}

QString GlobalAccess::tempUnit() const {
    return localSettings_->tempUnit();
}

QCoro::Task<> GlobalAccess::setTempUnit(QString unit) {
    // The string table switches first, and what it returns, not the argument, is stored; setLang()
    // works the same way.
    co_await localSettings_->setTempUnit(stringTable_.setTempUnit(unit));
}

int GlobalAccess::getTimeFormat() const {
    return localSettings_->timeFormat();
}

QCoro::Task<> GlobalAccess::setTimeFormat(int value) {
    co_await localSettings_->setTimeFormat(value);
}

QCoro::Task<> GlobalAccess::setLang(std::optional<QString> code) {
    co_await localSettings_->setLang(stringTable_.setLang(code));
}

QString GlobalAccess::getWord(const QString& key) const {
    return stringTable_.get(key);
}

const QList<QPair<QString, QString>>& GlobalAccess::supportedLanguages() {
    return StringTable::languageNames();
}
