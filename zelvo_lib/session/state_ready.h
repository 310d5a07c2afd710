#pragma once

#include "session/zelvo_connection_state.h"

// The session is up: its events go to the handler.
class StateReady : public ZelvoConnectionState {
    Q_OBJECT
public:
    explicit StateReady(ZelvoController& controller)
        : ZelvoConnectionState(controller, QStringLiteral("login")) {}

    Next dispatch(Json packet) override;
};
