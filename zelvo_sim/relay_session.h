#pragma once

#include "sim_session.h"

// A connection to the cloud relay: ["client", key, ["connect", …]] first,
// then the same requests as the local controller, never encrypted; every
// packet the relay sends carries a route.
class RelaySession : public SimSession {
    Q_OBJECT

public:
    using SimSession::SimSession;

protected:
    QString link() const override { return QStringLiteral("relay"); }
    void handlePacket(const Json& packet) override;
    ReplyForm replyForm() const override;
    Json route() const override { return m_route; }
    const ControllerCipher& cipher() const override { return m_noCipher; }

private:
    void connectRequest(const Json& packet);

    bool m_connected = false;
    Json m_route = "relay";
    ControllerCipher m_noCipher;
};
