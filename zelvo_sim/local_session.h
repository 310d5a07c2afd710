#pragma once

#include "sim_session.h"

// A connection to the local controller: the "sys_info" handshake agrees a
// common key, then every request arrives as "enc" and replies go out as
// "zip", "enc" or plain.
class LocalSession : public SimSession {
    Q_OBJECT

public:
    using SimSession::SimSession;

protected:
    QString link() const override { return QStringLiteral("local"); }
    void handlePacket(const Json& packet) override;
    ReplyForm replyForm() const override;
    Json route() const override { return nullptr; }
    const ControllerCipher& cipher() const override { return m_cipher; }

private:
    void handshake(const Json& message);

    ControllerCipher m_cipher;
};
