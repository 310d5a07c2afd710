/*
 * Runs one session with a controller over up to two competing connections, local and cloud, that
 * feed one event stream. pump drains the stream; route takes address updates itself and gives
 * other packets to a waiting request or to the current state, whose answer setState installs.
 * login opens the connections and waits on the shared status cell. loggedin then picks the
 * connection that carried the login, and send and sendSync use just that one. Each state change
 * fails the requests still waiting and publishes the new state's name as the login status.
 */
#include "session/zelvo_controller.h"

#include "crypto/packet_codec.h"
#include "link/address_literal.h"
#include "session/request_key.h"
#include "session/state_loggingin.h"
#include "session/state_logout.h"
#include "session/state_preparing.h"
#include "session/state_ready.h"
#include "settings/controller_texts.h"
#include "state/console_log.h"
#include "state/session_timings.h"

#include <QCoro/QCoroSignal>
#include <QUrl>

namespace {

// These have to match the names the states carry: setState publishes a state's name as the status,
// and login and sendSync compare it with these.
const QString statusLogin = QStringLiteral("login");
const QString statusLogout = QStringLiteral("logout");

Json failReply() {
    return Json::array({"fail"});
}

} // namespace

// Members are built in the order the class declares them, so StateLogout receives a controller
// whose waiting_, api_ and connections do not exist yet; its constructor must not use them.
ZelvoController::ZelvoController(std::shared_ptr<ConnectionProcess> handler,
                                 std::shared_ptr<LogoutReason> logoutReason,
                                 std::shared_ptr<DateTimeInfo> dateTimeInfo,
                                 ConnectionSettings settings, ZelvoControllerIdentity identity,
                                 QObject* parent)
    : QObject(parent), handler_(std::move(handler)), logoutReason_(std::move(logoutReason)),
      dateTimeInfo_(std::move(dateTimeInfo)), settings_(std::move(settings)),
      identity_(std::move(identity)), loginStatus_(StateCell<QString>::of(statusLogout)),
      state_(new StateLogout(*this)), api_(std::make_unique<ControllerApi>(*this)) {}

ZelvoController::~ZelvoController() {
    waiting_.failAll();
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
    // deleteLater keeps the objects alive until the event loop turns, and a QPointer is cleared
    // only when its object dies. Clearing by hand stops a disposed connection from being used
    // meanwhile.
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
    // Queued, so that packets are routed from the event loop and not from inside the code that put
    // them on the stream.
    QObject::connect(stream_, &EventStream::available, this, &ZelvoController::pump,
                     Qt::QueuedConnection);
    local_ =
        new WsLocal(stream_, settings_, identity_.macaddr, identity_.ipaddr, identity_.model, this);
    if (!identity_.cloud) {
        local_->setPriority();
    }
    QCoro::connect(local_->connect(name_, passwd_, settings_.uuid), local_.get(), [] {});
    if (identity_.cloud) {
        cloud_ = new WsCloud(stream_, settings_, local_, identity_.url, identity_.model, this);
        QCoro::connect(cloud_->connect(name_, passwd_, settings_.uuid), cloud_.get(), [] {});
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

// The first failure of two drops that connection and leaves the session to the other; the second
// finds no other and answers true. For example, "local" fails while cloud_ is set: local_ goes and
// the answer is false. When "cloud" fails next, local_ is null and the answer is true.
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

void ZelvoController::setState(ZelvoConnectionState::Next next) {
    // The old state may be the caller; it goes with the next event loop turn.
    std::unique_ptr<ZelvoConnectionState, LaterDeleter> old(state_.release());
    // The new state is in place before the waiting requests are failed, so a request started by a
    // woken caller is checked against the new state. The status comes last, when the logout reason
    // is already up to date for those who listen to it.
    state_.reset(next.release());
    waiting_.failAll();
    // A preparation that failed before is behind a session that is ready.
    if (qobject_cast<StateReady*>(state_.get()) != nullptr &&
        StatePreparing::isFailure(logoutReason_->value())) {
        logoutReason_->set(QString());
    }
    loginStatus_->set(state_->name());
}

QCoro::Task<bool> ZelvoController::login(QString name, QString passwd) {
    name_ = std::move(name);
    passwd_ = std::move(passwd);
    if (qobject_cast<StateLogout*>(state_.get()) != nullptr) {
        connectController();
        setState(std::make_unique<StateLoggingin>(*this, 3));
    }
    // The cell outlives this object if need be; the destructor ends the wait.
    const std::shared_ptr<StateCell<QString>> status = loginStatus_;
    // A status that is neither of the two names only means another step, and the wait goes on.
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

// The reason is set first, so it is there when the status change is seen. The logout message has
// to go out before closeConnection, which clears active_ and would turn send into a no-op.
// closeConnection gets no message and therefore leaves the reason alone.
void ZelvoController::logout(const QString& message) {
    logoutReason_->set(message);
    if (qobject_cast<StateLogout*>(state_.get()) != nullptr) {
        loginStatus_->set(state_->name());
        return;
    }
    if (qobject_cast<StateLoggingin*>(state_.get()) == nullptr) {
        send(Json::array({"logout"}));
    }
    closeConnection();
    setState(std::make_unique<StateLogout>(*this));
}

void ZelvoController::send(const Json& message) {
    if (active_) {
        active_->send(message);
    }
}

// The message is taken by value because the coroutine still needs it after it has been suspended.
QCoro::Task<Json> ZelvoController::sendSync(Json message) {
    if (state_->name() != statusLogin || !active_) {
        co_return failReply();
    }
    const QString word = PacketCodec::messageWord(message);
    const QString key = RequestKey::of(message);
    const QPointer<ZelvoConnectionState> state(state_.get());
    const QPointer<ZelvoWs> sentOn(active_);
    // Registered before sending, so that the reply cannot arrive ahead of its channel.
    const std::shared_ptr<ReplyChannel> channel = waiting_.add(key);
    if (!sentOn->send(message)) {
        waiting_.withdraw(key, channel);
        co_return failReply();
    }
    // A reboot is not waited for: the OK is made up here and says only that the message was sent.
    if (word == QLatin1StringView("reboot")) {
        sentOn->quickClose();
        co_return Json::array({"reboot", {{"result", "OK"}}});
    }
    std::optional<Json> reply = co_await channel->wait(SessionTimings::requestTimeout());
    if (reply) {
        co_return std::move(*reply);
    }
    ConsoleLog::line(QStringLiteral("ERR: no reply in time for ") + word);
    // Only the connection that lost the request is closed, and only while it
    // still carries the session: a later one may be healthy.
    if (state && state == state_.get()) {
        // After a state change there would be nothing to withdraw, since setState has emptied the
        // queues.
        waiting_.withdraw(key, channel);
        if (sentOn && sentOn == active_) {
            sentOn->quickClose();
        }
    }
    co_return failReply();
}

// Routing a packet can lead back here; the nested call returns at once and the outer loop takes
// whatever was added, which keeps packets in order. stream_ is read anew each round because a
// routed packet may close the stream or replace it with a new one.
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
        route(std::move(*packet));
    }
    pumping_ = false;
}

void ZelvoController::route(Json packet) {
    if (PacketCodec::commandWord(packet) == QLatin1StringView("ip_update")) {
        const Json& address = PacketCodec::commandData(packet);
        if (address.is_string() &&
            AddressLiteral::ip(JsonValue::fromStd(address.get<std::string>()))) {
            updateControllerInfo({{"ipaddr", address}});
        } else {
            ConsoleLog::line(QStringLiteral("ERR: ignored an address update without an address"));
        }
        return;
    }
    // A reply goes straight to its request; the state sees the rest.
    if (const std::optional<QString> key = RequestKey::ofReply(packet)) {
        // Only the third element is handed over, and it is moved only if a request waits;
        // otherwise the state below still gets the packet whole.
        if (waiting_.deliver(*key, std::move(packet[2]))) {
            return;
        }
    }
    if (ZelvoConnectionState::Next next = state_->dispatch(std::move(packet))) {
        setState(std::move(next));
    }
}

void ZelvoController::takeSystemInfo(const Json& data) {
    Json fields = Json::object();
    for (const auto& [from, to] :
         {std::pair{"model", "model"}, std::pair{"ver", "version"}, std::pair{"name", "name"}}) {
        if (const auto value = JsonValue::text(data, from)) {
            fields[to] = JsonValue::toStd(*value);
        }
    }
    // Whoever answers on the LAN can say anything: the relay that carries
    // the login changes only within the host the installation trusts.
    const auto url = JsonValue::text(data, "url");
    // The cloud flag counts only together with an accepted relay address. With "nbx" true, no
    // "url" and identity_.cloud false, the flag is not taken over and the console line is written.
    const auto cloud = JsonValue::boolean(data, "nbx");
    if (url && relayAllowed(*url)) {
        fields["url"] = JsonValue::toStd(*url);
        if (cloud) {
            fields["cloud"] = *cloud;
        }
    } else if ((url && *url != identity_.url) || (cloud && *cloud != identity_.cloud)) {
        ConsoleLog::line(QStringLiteral("ERR: kept the stored relay: the controller named "
                                        "another relay host"));
    }
    updateControllerInfo(fields);
}

bool ZelvoController::relayAllowed(const QString& url) const {
    const QString host = QUrl(url).host().toLower();
    if (host.isEmpty()) {
        return false;
    }
    return host == QUrl(identity_.url).host().toLower() ||
           (!settings_.relayHost.isEmpty() && host == settings_.relayHost);
}

// Fields that are missing keep their old value, and macaddr is never changed here. The signal is
// sent even if no value differs, with the whole record and not just the new fields.
void ZelvoController::updateControllerInfo(const Json& fields) {
    const auto text = [&fields](const char* key, QString& target) {
        if (const auto value = JsonValue::text(fields, key)) {
            target = ControllerTexts::cut(key, *value);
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
    Q_EMIT identityChanged(controllerInfo());
}

Json ZelvoController::controllerInfo() const {
    Json info = Json::object();
    info["macaddr"] = JsonValue::toStd(identity_.macaddr);
    info["ipaddr"] = JsonValue::toStd(identity_.ipaddr);
    info["name"] = JsonValue::toStd(identity_.name);
    info["model"] = JsonValue::toStd(identity_.model);
    info["appVer"] = JsonValue::toStd(settings_.appVersion);
    info["version"] = JsonValue::toStd(identity_.version);
    info["cloud"] = identity_.cloud;
    info["url"] = JsonValue::toStd(identity_.url);
    return info;
}

// The first successful login wins: once active_ is set, a later reply changes nothing. The relay
// address and the cloud flag are not read from this reply, only model, version and name.
void ZelvoController::loggedin(const Json& packet) {
    if (active_) {
        return;
    }
    const Json& data = PacketCodec::commandData(packet);
    Json fields = Json::object();
    for (const auto& [from, to] :
         {std::pair{"model", "model"}, std::pair{"ver", "version"}, std::pair{"name", "name"}}) {
        if (const auto value = JsonValue::text(data, from)) {
            fields[to] = JsonValue::toStd(*value);
        }
    }
    updateControllerInfo(fields);
    api_->setAccount(JsonValue::text(data, "class").value_or(QString()),
                     data.is_object() ? data.value("functions", Json::object()) : Json::object());
    if (data.is_object() && data.contains("time")) {
        dateTimeInfo_->set(data["time"]);
    }
    if (const auto unit = JsonValue::text(data, "temp_unit")) {
        Q_EMIT temperatureUnitReported(*unit);
    }
    // Element 1 is null in a reply that came over the local connection. The connection that lost
    // is dropped, so that one alone carries the session.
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
