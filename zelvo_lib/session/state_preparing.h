#pragma once

#include "session/zelvo_connection_state.h"

// Logged in; the user's settings documents are being read.
class StatePreparing : public ZelvoConnectionState {
    Q_OBJECT
public:
    explicit StatePreparing(ZelvoController& controller)
        : ZelvoConnectionState(controller, QStringLiteral("waiting")) {}

    ZelvoConnectionState* dispatch(const Json& packet) override;
};
