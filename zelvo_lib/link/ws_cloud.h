#pragma once

#include "link/ws_local.h"
#include "link/zelvo_ws.h"

#include <QTimer>

// The connection through the maker's cloud relay: plain JSON, so only over
// TLS unless the installation allows otherwise.
class WsCloud : public ZelvoWs {
    Q_OBJECT
public:
    WsCloud(EventStream* sink, ConnectionSettings settings, WsLocal* local, QString url,
            QString model, QObject* parent = nullptr);

    // The relay's name for a controller: its 48-bit MAC value in decimal;
    // empty for a malformed MAC address.
    static QString clientKey(const QString& mac);

protected:
    QCoro::Task<bool> prepare() override;
    void handshake() override;
    void handlePacket(PacketDecoder::Decoded decoded) override;
    Json envelope(const Json& message) override;

private:
    QPointer<WsLocal> local_;
    QString clientKey_;
    QTimer loginTimer_;
};
