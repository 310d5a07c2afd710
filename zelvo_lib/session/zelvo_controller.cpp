#include "session/zelvo_controller.h"

#include "state/console_log.h"
#include "state/global_access.h"
#include "session/request_key.h"
#include "session/session_timings.h"
#include "session/state_loggingin.h"
#include "session/state_logout.h"

#include <QCoro/QCoroSignal>

namespace {

const QString statusLogin = QStringLiteral("login");
const QString statusLogout = QStringLiteral("logout");

Json failReply() {
    return Json::array({"fail"});
}

} // namespace

ZelvoController::ZelvoController(std::shared_ptr<ConnectionProcess> handler,
                                 std::shared_ptr<LogoutReason> logoutReason,
                                 std::shared_ptr<DateTimeInfo> dateTimeInfo, QString appVersion,
                                 ZelvoControllerIdentity identity, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), logoutReason_(std::move(logoutReason)),
      dateTimeInfo_(std::move(dateTimeInfo)), appVersion_(std::move(appVersion)),
      identity_(std::move(identity)), loginStatus_(StateCell<QString>::of(statusLogout)),
      state_(new StateLogout(*this)), api_(std::make_unique<ApiImpl>(*this)) {}

ZelvoController::~ZelvoController() {
    disposeConnections();
    if (stream_) {
        stream_->close();
    }
    // Whoever still waits for this session's outcome hears that it ended.
    loginStatus_->set(statusLogout);
}

void ZelvoController::disposeConnections() {
    for (ZelvoWs* connection : {static_cast<ZelvoWs*>(local_), static_cast<ZelvoWs*>(cloud_)}) {
        if (connection) {
            connection->dispose();
            connection->deleteLater();
        }
    }
    local_ = nullptr;
    cloud_ = nullptr;
    active_ = nullptr;
}

void ZelvoController::connectController() {
    if (stream_) {
        stream_->close();
        stream_->deleteLater();
    }
    disposeConnections();
    stream_ = new EventStream(this);
    QObject::connect(stream_, &EventStream::available, this, &ZelvoController::pump,
                     Qt::QueuedConnection);
    local_ = new WsLocal(stream_, identity_.macaddr, identity_.ipaddr, identity_.model, this);
    if (!identity_.cloud) {
        local_->setPriority();
    }
    QCoro::connect(local_->connect(name_, passwd_, uuid_), local_.get(), [] {});
    if (identity_.cloud) {
        cloud_ = new WsCloud(stream_, local_, identity_.url, identity_.model, this);
        QCoro::connect(cloud_->connect(name_, passwd_, uuid_), cloud_.get(), [] {});
    }
}

void ZelvoController::closeConnection(const QString& message) {
    if (!message.isEmpty()) {
        logoutReason_->set(message);
    }
    disposeConnections();
    if (stream_) {
        stream_->close();
        stream_->deleteLater();
        stream_ = nullptr;
    }
}

bool ZelvoController::connectionFailed(const QString& kind) {
    if (kind == QLatin1StringView("local")) {
        if (!cloud_) {
            return true;
        }
        if (local_) {
            local_->dispose();
            local_->deleteLater();
            local_ = nullptr;
        }
        return false;
    }
    if (kind == QLatin1StringView("cloud")) {
        if (!local_) {
            return true;
        }
        if (cloud_) {
            cloud_->dispose();
            cloud_->deleteLater();
            cloud_ = nullptr;
        }
        local_->setPriority();
        return false;
    }
    return !local_ && !cloud_;
}

void ZelvoController::setState(ZelvoConnectionState* state) {
    if (state != nullptr && state != state_.get()) {
        state_.reset(state);
    }
    loginStatus_->set(state_->name());
}

QCoro::Task<bool> ZelvoController::login(QString name, QString passwd) {
    name_ = std::move(name);
    passwd_ = std::move(passwd);
    uuid_ = GlobalAccess::rsys().uuid();
    if (qobject_cast<StateLogout*>(state_.get()) != nullptr) {
        connectController();
        setState(new StateLoggingin(*this, 3));
    }
    // The cell outlives this object if need be; the destructor ends the wait.
    const std::shared_ptr<StateCell<QString>> status = loginStatus_;
    while (true) {
        co_await qCoro(status.get(), &StateCellBase::changed);
        if (status->value() == statusLogin) {
            co_return true;
        }
        if (status->value() == statusLogout) {
            co_return false;
        }
    }
}

void ZelvoController::logout(const QString& message) {
    logoutReason_->set(message);
    if (qobject_cast<StateLoggingin*>(state_.get()) != nullptr) {
        closeConnection();
        state_.reset(new StateLogout(*this));
    } else if (qobject_cast<StateLogout*>(state_.get()) == nullptr) {
        send(Json::array({"logout"}));
        closeConnection();
        state_.reset(new StateLogout(*this));
    }
    loginStatus_->set(state_->name());
}

void ZelvoController::send(const Json& message) {
    if (active_) {
        active_->send(message);
    }
}

QCoro::Task<Json> ZelvoController::sendSync(Json message) {
    if (state_->name() != statusLogin || !active_) {
        co_return failReply();
    }
    const QString word = message.is_array() && !message.empty() && message[0].is_string()
                             ? JsonValue::fromStd(message[0].get<std::string>())
                             : QString();
    const QString key = RequestKey::of(message);
    auto channel = std::make_shared<ReplyChannel>();
    QPointer<ZelvoConnectionState> state(state_.get());
    state->setReturnStream(key, channel);
    if (!active_->send(message)) {
        state->withdrawReturnStream(key, channel);
        co_return failReply();
    }
    if (word == QLatin1StringView("reboot")) {
        active_->quickClose();
        co_return Json::array({"reboot", {{"result", "OK"}}});
    }
    QPointer<ZelvoController> self(this);
    const auto reply = co_await channel->wait(SessionTimings::requestTimeout());
    if (reply) {
        co_return *reply;
    }
    ConsoleLog::line(QStringLiteral("ERR: no reply in time for ") + word);
    if (self && active_) {
        active_->quickClose();
    }
    co_return failReply();
}

void ZelvoController::pump() {
    if (pumping_) {
        return;
    }
    pumping_ = true;
    while (stream_) {
        const auto packet = stream_->take();
        if (!packet) {
            break;
        }
        _dispatch(*packet);
    }
    pumping_ = false;
}

void ZelvoController::_dispatch(const Json& packet) {
    const Json& message = packet[2];
    if (message[0] == "ip_update") {
        if (message.size() > 1 && message[1].is_string()) {
            QCoro::connect(updateControllerInfo({{"ipaddr", message[1]}}), this, [] {});
        }
        return;
    }
    if (ZelvoConnectionState* next = state_->dispatch(packet)) {
        setState(next);
    }
}

void ZelvoController::takeSystemInfo(const Json& data) {
    Json fields = Json::object();
    for (const auto& [from, to] : {std::pair{"model", "model"}, std::pair{"ver", "version"},
                                   std::pair{"name", "name"}, std::pair{"url", "url"}}) {
        if (const auto value = JsonValue::text(data, from)) {
            fields[to] = JsonValue::toStd(*value);
        }
    }
    if (const auto cloud = JsonValue::boolean(data, "nbx")) {
        fields["cloud"] = *cloud;
    }
    QCoro::connect(updateControllerInfo(fields), this, [] {});
}

QCoro::Task<> ZelvoController::updateControllerInfo(const Json& fields) {
    const auto text = [&fields](const char* key, QString& target) {
        if (const auto value = JsonValue::text(fields, key)) {
            target = *value;
        }
    };
    text("ipaddr", identity_.ipaddr);
    text("model", identity_.model);
    text("name", identity_.name);
    text("url", identity_.url);
    text("version", identity_.version);
    if (const auto cloud = JsonValue::boolean(fields, "cloud")) {
        identity_.cloud = *cloud;
    }
    co_await GlobalAccess::rsys().updateControllerInfo(controllerInfo());
}

Json ZelvoController::controllerInfo() const {
    Json info = Json::object();
    info["macaddr"] = JsonValue::toStd(identity_.macaddr);
    info["ipaddr"] = JsonValue::toStd(identity_.ipaddr);
    info["name"] = JsonValue::toStd(identity_.name);
    info["model"] = JsonValue::toStd(identity_.model);
    info["appVer"] = JsonValue::toStd(appVersion_);
    info["version"] = JsonValue::toStd(identity_.version);
    info["cloud"] = identity_.cloud;
    info["url"] = JsonValue::toStd(identity_.url);
    return info;
}

void ZelvoController::loggedin(const Json& packet) {
    if (active_) {
        return;
    }
    const Json& data = packet[2].size() > 1 ? packet[2][1] : Json::object();
    Json fields = Json::object();
    for (const auto& [from, to] :
         {std::pair{"model", "model"}, std::pair{"ver", "version"}, std::pair{"name", "name"}}) {
        if (const auto value = JsonValue::text(data, from)) {
            fields[to] = JsonValue::toStd(*value);
        }
    }
    QCoro::connect(updateControllerInfo(fields), this, [] {});
    api_->setAccount(JsonValue::text(data, "class").value_or(QString()),
                     data.is_object() ? data.value("functions", Json::object()) : Json::object());
    if (data.is_object() && data.contains("time")) {
        dateTimeInfo_->set(data["time"]);
    }
    if (const auto unit = JsonValue::text(data, "temp_unit")) {
        QCoro::connect(GlobalAccess::rsys().setTempUnit(*unit), this, [] {});
    }
    const bool throughRelay = !packet[1].is_null();
    if (throughRelay) {
        active_ = cloud_;
        if (local_) {
            local_->dispose();
            local_->deleteLater();
            local_ = nullptr;
        }
    } else {
        active_ = local_;
        if (cloud_) {
            cloud_->dispose();
            cloud_->deleteLater();
            cloud_ = nullptr;
        }
    }
}
