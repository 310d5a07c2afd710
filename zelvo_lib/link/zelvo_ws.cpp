#include "link/zelvo_ws.h"

#include "crypto/packet_codec.h"
#include "session/session_timings.h"
#include "state/console_log.h"

#include <QCoro/QCoroWebSocket>

ZelvoWs::ZelvoWs(EventStream* sink, ConnectionSettings settings, QString model, QString url,
                 Kind kind, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), model_(std::move(model)),
      url_(std::move(url)), sink_(sink), kind_(kind) {
    decoder_.setHandler([this](PacketDecoder::Decoded decoded) {
        if (!attached()) {
            return;
        }
        if (decoded.failure == PacketCodec::DecodeFailure::OverBudget) {
            // The session can then say why settings it waits for never come.
            post(eventPacket(QStringLiteral("packet_over_budget")));
        }
        handlePacket(std::move(decoded));
    });
    loginReplyTimer_.setSingleShot(true);
    QObject::connect(&loginReplyTimer_, &QTimer::timeout, this, [this] {
        ConsoleLog::line(QStringLiteral("ERR: no login reply from the ") + kindName() +
                         QStringLiteral(" connection"));
        failAttempt();
    });
}

ZelvoWs::~ZelvoWs() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

QString ZelvoWs::kindName() const {
    return kind_ == Kind::Local ? QStringLiteral("local") : QStringLiteral("cloud");
}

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
    if (!self || disposed_) {
        co_return;
    }
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
    socket_ = socket;
    const bool opened =
        prepared && co_await qCoro(socket).open(QUrl(url_), SessionTimings::openTimeout());
    if (!self) {
        co_return;
    }
    if (disposed_ || !opened) {
        failAttempt();
        co_return;
    }
    watchSocket();
    loginReplyTimer_.start(SessionTimings::loginReply());
    handshake();
}

void ZelvoWs::failAttempt() {
    loginReplyTimer_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    if (!disposed_) {
        post(eventPacket(QStringLiteral("connection_failed"), JsonValue::toStd(kindName())));
        detach();
    }
}

void ZelvoWs::watchSocket() {
    QObject::connect(socket_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        if (attached()) {
            decoder_.add(text);
        }
    });
    QObject::connect(socket_, &QWebSocket::disconnected, this, &ZelvoWs::socketEnded);
    errorWatch_ = QObject::connect(
        socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
            if (!socket_) {
                return;
            }
            // Only the first error counts; the close that follows ends the socket.
            QObject::disconnect(errorWatch_);
            const QString error = socket_->errorString();
            ConsoleLog::line(QStringLiteral("ERR: ") + error);
            post(eventPacket(QStringLiteral("connection_err"), JsonValue::toStd(error)));
            socket_->close();
        });
}

void ZelvoWs::socketEnded() {
    loginReplyTimer_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->deleteLater();
        socket_ = nullptr;
    }
    // What the peer sent before it went is handed over first.
    decoder_.then([this] {
        post(eventPacket(QStringLiteral("connection_closed"), JsonValue::toStd(kindName())));
        detach();
    });
}

void ZelvoWs::close() {
    if (socket_) {
        socket_->close();
    }
}

void ZelvoWs::quickClose() {
    // Reported first: the socket's own end report may come at once and
    // detach the sink.
    post(eventPacket(QStringLiteral("connection_closed"), JsonValue::toStd(kindName())));
    close();
}

void ZelvoWs::dispose() {
    disposed_ = true;
    loginReplyTimer_.stop();
    detach();
    close();
}

bool ZelvoWs::isOpen() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool ZelvoWs::send(const Json& message) {
    if (!isOpen()) {
        return false;
    }
    socket_->sendTextMessage(PacketCodec::wireText(envelope(message)));
    return true;
}

void ZelvoWs::sendRaw(const QString& text) {
    if (isOpen()) {
        socket_->sendTextMessage(text);
    }
}

void ZelvoWs::sendLogin() {
    Json login = Json::object();
    login["name"] = JsonValue::toStd(name_);
    login["passwd"] = JsonValue::toStd(passwd_);
    login["uuid"] = uuid_ ? Json(JsonValue::toStd(*uuid_)) : Json(nullptr);
    login["app"] = JsonValue::toStd(settings_.appName);
    login["zip"] = true;
    if (send(Json::array({"login", std::move(login)}))) {
        loginReplyTimer_.start(SessionTimings::loginReply());
    }
}

void ZelvoWs::post(Json packet) {
    if (!attached() || sink_->isClosed()) {
        return;
    }
    if (PacketCodec::commandWord(packet) == QLatin1StringView("login")) {
        loginReplyTimer_.stop();
    }
    sink_->add(std::move(packet));
}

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

void ZelvoWs::detach() {
    sink_ = nullptr;
}
