/*
 * Talks to the relay in JSON that is not encrypted here, so prepare() checks the address before a
 * socket is opened. Once the socket is open, handshake() names the controller by its decimal key,
 * and the login follows after the relay has answered "connect" with "OK". Other packets go on to
 * the owner's stream through postPeer(), while "connect" and "close" are used up here.
 */
#include "link/ws_cloud.h"

#include "crypto/packet_codec.h"
#include "state/console_log.h"
#include "state/session_timings.h"

#include <QRegularExpression>
#include <QUrl>

// The key is taken once, from the local connection's MAC address. Without a local connection it
// stays empty and prepare() refuses the attempt.
WsCloud::WsCloud(EventStream* sink, ConnectionSettings settings, WsLocal* local, QString url,
                 QString model, QObject* parent)
    : ZelvoWs(sink, std::move(settings), std::move(model), std::move(url), Kind::Cloud, parent),
      local_(local), clientKey_(local != nullptr ? clientKey(local->mac()) : QString()) {
    loginTimer_.setSingleShot(true);
    QObject::connect(&loginTimer_, &QTimer::timeout, this, &ZelvoWs::close);
}

QString WsCloud::clientKey(const QString& mac) {
    static const QRegularExpression format(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    // The check comes first so that the conversion below cannot fail: twelve hex digits fit in 64
    // bits. "00:00:00:00:01:0A" becomes 00000000010A and so "266".
    if (!format.match(mac).hasMatch()) {
        return {};
    }
    QString digits = mac;
    digits.remove(QLatin1Char(':'));
    return QString::number(digits.toULongLong(nullptr, 16));
}

QCoro::Task<bool> WsCloud::prepare() {
    const QUrl relay(url_);
    const bool secure = relay.scheme() == QLatin1StringView("wss");
    const bool allowed =
        secure || (relay.scheme() == QLatin1StringView("ws") && settings_.allowInsecureRelay);
    if (!allowed) {
        // The relay carries the login in plain JSON.
        ConsoleLog::line(
            QStringLiteral("ERR: cloud relay refused: only wss:// addresses are used"));
    }
    // An empty key fails the attempt without a console line of its own.
    co_return allowed && !clientKey_.isEmpty();
}

void WsCloud::handshake() {
    Json connect = Json::object();
    connect["model"] = JsonValue::toStd(model_);
    connect["ver"] = JsonValue::toStd(settings_.appVersion);
    // sendRaw() leaves out envelope(), because this array is already in the relay's own form.
    sendRaw(PacketCodec::wireText(Json::array(
        {"client", JsonValue::toStd(clientKey_), Json::array({"connect", std::move(connect)})})));
}

Json WsCloud::envelope(const Json& message) {
    return PacketCodec::outgoingCloud(message);
}

void WsCloud::handlePacket(PacketDecoder::Decoded decoded) {
    std::optional<Json>& packet = decoded.packet;
    if (!packet) {
        if (decoded.failure == PacketCodec::DecodeFailure::BadZip) {
            close();
        }
        return;
    }
    const QString word = PacketCodec::commandWord(*packet);
    if (word == QLatin1StringView("login")) {
        // The reply only stops the timer here and then goes on to the owner below.
        loginTimer_.stop();
    } else if (word == QLatin1StringView("connect")) {
        if (PacketCodec::commandData(*packet) == "OK") {
            if (local_) {
                // Keeps a local handshake that finishes later from sending a second login.
                local_->clearPriority();
            }
            sendLogin();
            loginTimer_.start(SessionTimings::cloudLoginConfirm());
        } else {
            if (sinkOpen()) {
                // Goes through post(), since postPeer() drops this word, and before the close,
                // after which the sink may be detached.
                post(eventPacket(QStringLiteral("no_controller")));
            }
            close();
        }
        return;
    } else if (word == QLatin1StringView("close")) {
        close();
        return;
    }
    if (sinkOpen()) {
        postPeer(std::move(*packet));
    }
}
