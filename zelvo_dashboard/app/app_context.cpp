/*
 * Holds together the settings, the string table and the controller in use, and feeds the widget
 * kit through one process-wide pointer to the context that serves it. The controller slot is
 * filled by createController() from the stored record or by setCurrent(), and setCurrent() is the
 * one that watches the login status. Unit and language pass through the string table before they
 * are stored.
 */
#include "app/app_context.h"

#include "page/login_status_source.h"
#include "session/zelvo_controller.h"
#include "style/words.h"

#include <QPointer>

namespace {

// The service name carries the data directory so that instances with their
// own data directory keep their own secrets.
QString keychainService(const QString& dataDir) {
    return QStringLiteral("DashboardForZelvo:") + dataDir;
}

// The context whose words and login status the widget kit shows.
AppContext* serving = nullptr;

} // namespace

// config_ is the first member declared, so it is filled before the others; their initialisers must
// read config_, because the parameter has been moved from by then.
AppContext::AppContext(AppContextConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)),
      localSettings_(new LocalSettings(
          std::make_unique<PreferencesStore>(config_.dataDir + QStringLiteral("/preferences.ini")),
          std::make_unique<ProtectedStore>(keychainService(config_.dataDir),
                                           config_.dataDir + QStringLiteral("/protected"),
                                           config_.secretsBackend),
          this)),
      stringTable_(config_.stringTablePath) {
    serveWidgetKit();
}

void AppContext::serveWidgetKit() {
    serving = this;
    // Both callbacks hold a bare pointer to this context, so they must not outlive it; the
    // destructor clears them.
    setWordSource([this](const QString& key) { return stringTable_.get(key); });
    LoginStatusSource::set([this] { return currentLoginStatus(); });
}

AppContext::~AppContext() {
    // Only the context still serving may clear the sources. With A made and then B, destroying A
    // leaves B's words in place, while destroying B empties the sources and does not go back to A.
    if (serving == this) {
        serving = nullptr;
        setWordSource({});
        LoginStatusSource::set({});
    }
}

QCoro::Task<> AppContext::load() {
    // Set before the first co_await, so the target models are already those of "Office" while the
    // files are still being read.
    edition_ = QStringLiteral("Office");
    version_ = QStringLiteral(ZELVO_VERSION);
    appName_ = QStringLiteral("Dashboard");
    QPointer<AppContext> self(this);
    co_await stringTable_.loadStringTable();
    // The context can be destroyed while the string table loads. The guard is then null, and
    // localSettings_ must not be touched.
    if (!self) {
        co_return;
    }
    co_await localSettings_->init();
}

QStringList AppContext::getTargetModels() const {
    if (edition_ == QLatin1StringView("Office")) {
        return {QStringLiteral("MX1"), QStringLiteral("MX2"),  QStringLiteral("MX4"),
                QStringLiteral("MX5"), QStringLiteral("MX6V"), QStringLiteral("MX9"),
                QStringLiteral("LT1"), QStringLiteral("RS1")};
    }
    if (edition_ == QLatin1StringView("Home")) {
        return {QStringLiteral("HM1"), QStringLiteral("HM2")};
    }
    // Any other edition, such as the initial "Any", names no models, which isTarget() takes as no
    // restriction.
    return {};
}

bool AppContext::isTarget(const QString& model) const {
    const QStringList models = getTargetModels();
    // For "Office", "MX4" is a target and "HM1" is not; for "Any", both are.
    return models.isEmpty() || models.contains(model);
}

void AppContext::setCurrent(std::shared_ptr<ZelvoController> controller) {
    // Dropped first, so that a status change of the previous controller is no longer counted as a
    // login.
    disconnect(loginWatch_);
    current_ = std::move(controller);
    if (const auto status = currentLoginStatus()) {
        // The callback holds the cell weakly, so that watching it does not keep it alive after its
        // controller has gone.
        loginWatch_ = status->watch(this, [this, cell = std::weak_ptr(status)] {
            const auto watched = cell.lock();
            if (watched && watched->value() == QLatin1StringView("login")) {
                ++health_.logins;
            }
        });
    }
}

std::shared_ptr<StateCell<QString>> AppContext::currentLoginStatus() const {
    return current_ ? current_->loginStatus() : nullptr;
}

// Put together anew on each call, so a controller gets the edition, key and uuid as they stand
// when it is made.
ConnectionSettings AppContext::connectionSettings() {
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

bool AppContext::createController(std::shared_ptr<ConnectionProcess> handler) {
    const auto record = localSettings_->selectedControllerInfo();
    // Without a record the slot keeps the controller it had.
    if (!record) {
        return false;
    }
    // A missing field becomes an empty string, so an incomplete record still yields an identity.
    const auto text = [&record](const char* key) {
        return JsonValue::text(*record, key).value_or(QString());
    };
    ZelvoControllerIdentity identity;
    // The local name wins: "localname" Hall with "name" Unit1 gives Hall, and without "localname"
    // the result is Unit1.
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
    // A unit reported by the controller takes the same path as one set through setTempUnit(), so
    // the string table and the stored setting change together.
    connect(current_.get(), &ZelvoController::temperatureUnitReported, this,
            [this](const QString& unit) { QCoro::connect(setTempUnit(unit), this, [] {}); });
    return true;
}

QCoro::Task<> AppContext::setTempUnit(QString unit) {
    // What is stored is the string table's answer, not the raw argument, and the table has
    // switched before the write is awaited.
    co_await localSettings_->setTempUnit(stringTable_.setTempUnit(unit));
}

QCoro::Task<> AppContext::setLang(std::optional<QString> code) {
    // As with the unit, the table's answer is stored; a code without a value is handed on for the
    // table to settle.
    co_await localSettings_->setLang(stringTable_.setLang(code));
}
