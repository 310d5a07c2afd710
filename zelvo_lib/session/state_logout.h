#pragma once

#include "session/zelvo_connection_state.h"

// No session: every packet is ignored.
class StateLogout : public ZelvoConnectionState {
    Q_OBJECT
public:
    explicit StateLogout(ZelvoController& controller)
        : ZelvoConnectionState(controller, QStringLiteral("logout")) {}
};
