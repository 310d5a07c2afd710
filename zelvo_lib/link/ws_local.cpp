/*
 * Connects directly to one controller and agrees a key with it before the login. prepare() first
 * looks for the controller's current address, then handshake() sends the public RSA key in
 * "sys_info". The controller's "sys_info" answer must match the expected MAC address and model and
 * bring the common key; only then is the decoder resumed and the login sent. secure_ is shared
 * with the decoder, so a key set here serves both directions.
 */
#include "link/ws_local.h"

#include "crypto/packet_codec.h"
#include "link/controller_ports.h"
#include "link/find_controller.h"
#include "state/console_log.h"
#include "state/session_timings.h"

#include <QPointer>
#include <QUrl>

WsLocal::WsLocal(EventStream* sink, ConnectionSettings settings, QString mac, QString ipaddr,
                 QString model, QObject* parent)
    : ZelvoWs(sink, std::move(settings), std::move(model), urlFor(ipaddr), Kind::Local, parent),
      mac_(std::move(mac)), ipaddr_(std::move(ipaddr)) {
    // A PEM text that cannot be used leaves secure_ null; prepare() reports that and stops the
    // attempt.
    if (auto key = RsaKey::fromPrivatePem(settings_.privateKeyPem.toUtf8())) {
        secure_ = std::make_shared<SecureData>(std::move(*key));
    }
    decoder().setKey(secure_);
    // Packets behind "sys_info" may need the common key it carries, so they wait until
    // handlePacket() calls resume().
    decoder().holdAfter(QStringLiteral("sys_info"));
    discovery_ = [targets = settings_.targetModels, address = settings_.discoveryAddress,
                  mac = mac_]() -> QCoro::Task<Json> {
        FindController finder(targets, address);
        co_return co_await finder.getList(SessionTimings::addressUpdate(), mac);
    };
}

QString WsLocal::urlFor(const QString& ipaddr) {
    // QUrl brackets an IPv6 literal.
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(ipaddr);
    url.setPort(ControllerPorts::current().localWebSocket);
    return url.toString();
}

// Before the handshake is done this only records the wish, and handlePacket() sends the login
// later.
void WsLocal::setPriority() {
    sendLogin_ = true;
    if (handshakeDone_) {
        sendLogin();
    }
}

QCoro::Task<bool> WsLocal::prepare() {
    QPointer<WsLocal> self(this);
    const Json found = co_await discovery_();
    // The connection may have been destroyed during the search, so no member is touched before
    // this check.
    if (!self) {
        co_return false;
    }
    const auto entry = found.find(JsonValue::toStd(mac_));
    // A controller that was not found keeps its last known address, and the attempt goes on with
    // that.
    if (entry != found.end()) {
        const QString address = JsonValue::text(*entry, "ipaddr").value_or(QString());
        if (!address.isEmpty() && address != ipaddr_) {
            ipaddr_ = address;
            // connect() reads url_ after prepare() returns, so the new address already serves this
            // attempt.
            url_ = urlFor(address);
            post(eventPacket(QStringLiteral("ip_update"), JsonValue::toStd(address)));
        }
    }
    if (!secure_) {
        ConsoleLog::line(QStringLiteral("ERR: no usable private key for the local connection"));
        co_return false;
    }
    co_return true;
}

void WsLocal::handshake() {
    send(Json::array({"sys_info", JsonValue::toStd(secure_->publicKeyPEM())}));
}

Json WsLocal::envelope(const Json& message) {
    return PacketCodec::outgoingLocal(message, *secure_);
}

void WsLocal::handlePacket(PacketDecoder::Decoded decoded) {
    std::optional<Json>& packet = decoded.packet;
    if (!packet) {
        return;
    }
    if (PacketCodec::commandWord(*packet) != QLatin1StringView("sys_info")) {
        postPeer(std::move(*packet));
        return;
    }
    const Json& data = PacketCodec::commandData(*packet);
    // Reported before the close, whose end report detaches the sink.
    if (JsonValue::text(data, "macaddr") != mac_) {
        post(eventPacket(QStringLiteral("not_target")));
        close();
        return;
    }
    const auto model = JsonValue::text(data, "model");
    // An empty model list accepts every controller; with a list, an answer without a model is
    // refused.
    if (!settings_.targetModels.isEmpty() && (!model || !settings_.targetModels.contains(*model))) {
        post(eventPacket(QStringLiteral("logout"), "not_target"));
        close();
        return;
    }
    // Copied out now, because data points into the packet that is moved away on the next line.
    const QString commonKey = JsonValue::text(data, "common_key").value_or(QString());
    postPeer(std::move(*packet));
    if (!secure_->setCommonKey(commonKey)) {
        // Without the key nothing can be said safely; a new attempt agrees a new one.
        ConsoleLog::line(QStringLiteral("ERR: the controller's common key cannot be used"));
        close();
        return;
    }
    // The key is in place by now, so held packets can be decoded and the login can be encrypted.
    handshakeDone_ = true;
    decoder().resume();
    if (sendLogin_) {
        sendLogin();
    }
}
