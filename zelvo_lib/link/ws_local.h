#pragma once

#include "crypto/secure_data.h"
#include "link/zelvo_ws.h"

#include <functional>
#include <memory>
#include <optional>

// The direct connection to a controller on the local network: RSA handshake,
// then every packet encrypted with the agreed key.
class WsLocal : public ZelvoWs {
    Q_OBJECT
public:
    // Finds the controllers answering now: MAC address → controller record.
    using Discovery = std::function<QCoro::Task<Json>()>;

    WsLocal(EventStream* sink, ConnectionSettings settings, QString mac, QString ipaddr,
            QString model, QObject* parent = nullptr);

    // Logs in as soon as the handshake is done (at once when it is done).
    void setPriority();
    void clearPriority() { sendLogin_ = false; }

    QString mac() const { return mac_; }
    QString ipaddr() const { return ipaddr_; }
    bool hasKey() const { return secure_ != nullptr; }

    // Replaces the discovery that follows a controller to a new address.
    void setDiscovery(Discovery discovery) { discovery_ = std::move(discovery); }

    static QString urlFor(const QString& ipaddr);

protected:
    QCoro::Task<bool> prepare() override;
    void handshake() override;
    void handlePacket(PacketDecoder::Decoded decoded) override;
    Json envelope(const Json& message) override;

private:
    QString mac_;
    QString ipaddr_;
    // Shared with the decoder's worker, which may still hold it when the connection goes.
    std::shared_ptr<SecureData> secure_;
    Discovery discovery_;
    bool handshakeDone_ = false;
    bool sendLogin_ = true;
};
