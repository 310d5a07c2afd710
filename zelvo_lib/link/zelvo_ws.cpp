/*
 * Runs the life of one WebSocket: prepare, open, handshake, login, close. Text from the link goes
 * through the decoder to the subclass's handlePacket(), and what is meant for the owner ends in
 * sink_, by post() for own events and by postPeer() for the peer's packets. Outgoing messages pass
 * through the subclass's envelope() and are sent only while open_ is set. Once the sink is
 * detached nothing more is reported, so each final event is posted before detach().
 */
#include "link/zelvo_ws.h"

#include "crypto/packet_codec.h"
#include "state/console_log.h"
#include "state/session_timings.h"

#include <QCoro/QCoroSignal>

ZelvoWs::ZelvoWs(EventStream* sink, ConnectionSettings settings, QString model, QString url,
                 Kind kind, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), model_(std::move(model)),
      url_(std::move(url)), sink_(sink), kind_(kind) {
    decoder_.setHandler([this](PacketDecoder::Decoded decoded) {
        if (!attached()) {
            return;
        }
        // The event is extra: the failed packet still goes to handlePacket(), which finds no
        // document in it.
        if (decoded.failure == PacketCodec::DecodeFailure::OverBudget) {
            // The session can then say why settings it waits for never come.
            post(eventPacket(QStringLiteral("packet_over_budget")));
        }
        handlePacket(std::move(decoded));
    });
    // Runs from the opened socket until a "login" packet passes post(); sendLogin() starts it
    // afresh.
    loginReplyTimer_.setSingleShot(true);
    QObject::connect(&loginReplyTimer_, &QTimer::timeout, this, [this] {
        ConsoleLog::line(QStringLiteral("ERR: no login reply from the ") + kindName() +
                         QStringLiteral(" connection"));
        failAttempt();
    });
}

ZelvoWs::~ZelvoWs() {
    endLink();
}

QString ZelvoWs::kindName() const {
    return kind_ == Kind::Local ? QStringLiteral("local") : QStringLiteral("cloud");
}

// Has the shape of a peer's packet, with the word and its detail at index 2, so the owner reads
// both kinds alike: [null, null, ["connection_failed", "local"]].
Json ZelvoWs::eventPacket(const QString& word, const Json& detail) {
    return Json::array({nullptr, nullptr, Json::array({JsonValue::toStd(word), detail})});
}

Json ZelvoWs::eventPacket(const QString& word) {
    return Json::array({nullptr, nullptr, Json::array({JsonValue::toStd(word)})});
}

QCoro::Task<bool> ZelvoWs::prepare() {
    co_return true;
}

QCoro::Task<> ZelvoWs::connect(QString name, QString passwd, std::optional<QString> uuid) {
    name_ = std::move(name);
    passwd_ = std::move(passwd);
    uuid_ = std::move(uuid);
    QPointer<ZelvoWs> self(this);
    const bool prepared = co_await prepare();
    // Nothing has been opened yet, so a connection that was destroyed or disposed of meanwhile has
    // nothing to end or report.
    if (!self || disposed_) {
        co_return;
    }
    if (!prepared) {
        failAttempt();
        co_return;
    }
    link_ = LinkSocket::make(maxMessageBytes);
    QObject::connect(link_, &LinkSocket::opened, this, &ZelvoWs::linkOpened);
    link_->open(QUrl(url_), SessionTimings::openTimeout());
    const bool opened = co_await qCoro(this, &ZelvoWs::linkOpened);
    if (!self) {
        co_return;
    }
    // A disposed connection takes this way too: failAttempt() ends the link and then leaves out
    // the report.
    if (disposed_ || !opened) {
        failAttempt();
        co_return;
    }
    // Must be set before handshake(), because send() and sendRaw() do nothing while it is false.
    open_ = true;
    // The link's end and errors are watched only from here on, so an open that fails is reported
    // once, as "connection_failed".
    watchLink();
    loginReplyTimer_.start(SessionTimings::loginReply());
    handshake();
}

void ZelvoWs::failAttempt() {
    loginReplyTimer_.stop();
    // The link is cut off before the report, so its own end cannot add a "connection_closed".
    endLink();
    if (!disposed_) {
        post(eventPacket(QStringLiteral("connection_failed"), JsonValue::toStd(kindName())));
        detach();
    }
}

void ZelvoWs::watchLink() {
    QObject::connect(link_, &LinkSocket::textReceived, this, [this](const QString& text) {
        if (link_ != nullptr && attached()) {
            decoder_.add(text);
        }
    });
    QObject::connect(link_, &LinkSocket::ended, this, &ZelvoWs::linkEnded);
    QObject::connect(link_, &LinkSocket::failed, this, &ZelvoWs::linkFailed);
}

void ZelvoWs::linkFailed(const QString& error) {
    // Only the first error counts; the close that follows ends the socket.
    if (link_ == nullptr || errorSeen_) {
        return;
    }
    // Stays set for good, which fits an object that serves one socket only.
    errorSeen_ = true;
    ConsoleLog::line(QStringLiteral("ERR: ") + error);
    post(eventPacket(QStringLiteral("connection_err"), JsonValue::toStd(error)));
    close();
}

void ZelvoWs::linkEnded() {
    if (link_ == nullptr) {
        return;
    }
    loginReplyTimer_.stop();
    // Clears link_, so a second end signal returns at the check above. The sink stays attached
    // until the decoder has worked off the text it already has.
    endLink();
    // What the peer sent before it went is handed over first.
    decoder_.then([this] {
        post(eventPacket(QStringLiteral("connection_closed"), JsonValue::toStd(kindName())));
        detach();
    });
}

void ZelvoWs::endLink() {
    open_ = false;
    if (link_ != nullptr) {
        // Disconnected first, so that end() cannot call back into this object.
        link_->disconnect(this);
        link_->end();
        link_ = nullptr;
    }
}

// Sending stops at once, but link_ stays set until the link reports its end; text arriving in
// between is still decoded.
void ZelvoWs::close() {
    open_ = false;
    if (link_ != nullptr) {
        link_->close();
    }
}

void ZelvoWs::quickClose() {
    // Reported first: the socket's own end report may come at once and
    // detach the sink.
    post(eventPacket(QStringLiteral("connection_closed"), JsonValue::toStd(kindName())));
    close();
}

// Detaches before closing, so the close that follows has no sink to report to.
void ZelvoWs::dispose() {
    disposed_ = true;
    loginReplyTimer_.stop();
    detach();
    close();
}

bool ZelvoWs::isOpen() const {
    return open_;
}

// True means the message was handed to the link, not that the peer received it.
bool ZelvoWs::send(const Json& message) {
    if (!isOpen()) {
        return false;
    }
    link_->send(PacketCodec::wireText(envelope(message)));
    return true;
}

void ZelvoWs::sendRaw(const QString& text) {
    if (isOpen()) {
        link_->send(text);
    }
}

void ZelvoWs::sendLogin() {
    Json login = Json::object();
    login["name"] = JsonValue::toStd(name_);
    login["passwd"] = JsonValue::toStd(passwd_);
    login["uuid"] = uuid_ ? Json(JsonValue::toStd(*uuid_)) : Json(nullptr);
    login["app"] = JsonValue::toStd(settings_.appName);
    login["zip"] = true;
    // The wait for the reply starts only when the login really went out.
    if (send(Json::array({"login", std::move(login)}))) {
        loginReplyTimer_.start(SessionTimings::loginReply());
    }
}

void ZelvoWs::post(Json packet) {
    if (!attached() || sink_->isClosed()) {
        return;
    }
    // Any login reply ends the wait, a refusal as well; judging the result is left to the session.
    if (PacketCodec::commandWord(packet) == QLatin1StringView("login")) {
        loginReplyTimer_.stop();
    }
    sink_->add(std::move(packet));
}

// Compares only the command word. A peer's "logout" is logged and dropped, while its "login"
// passes on to post().
void ZelvoWs::postPeer(Json packet) {
    static const QStringList ownWords{QStringLiteral("connection_failed"),
                                      QStringLiteral("connection_closed"),
                                      QStringLiteral("connection_err"),
                                      QStringLiteral("ip_update"),
                                      QStringLiteral("logout"),
                                      QStringLiteral("not_target"),
                                      QStringLiteral("no_controller"),
                                      QStringLiteral("packet_over_budget")};
    const QString word = PacketCodec::commandWord(packet);
    if (ownWords.contains(word)) {
        ConsoleLog::line(QStringLiteral("ERR: ignored a \"") + word +
                         QStringLiteral("\" packet from the ") + kindName() +
                         QStringLiteral(" peer"));
        return;
    }
    post(std::move(packet));
}

bool ZelvoWs::sinkOpen() const {
    return attached() && !sink_->isClosed();
}

// Final for this object: sink_ is set only in the constructor. The stream itself is not deleted.
void ZelvoWs::detach() {
    sink_ = nullptr;
}
