#pragma once

#include "session/zelvo_connection_state.h"

#include <chrono>

// Connecting, handshaking and waiting for the login reply; failed attempts
// are retried after a delay, up to the retry limit (0: without limit).
class StateLoggingin : public ZelvoConnectionState {
    Q_OBJECT
public:
    StateLoggingin(ZelvoController& controller, int retryLimit)
        : ZelvoConnectionState(controller, QStringLiteral("waiting")), retryLimit_(retryLimit) {}

    ZelvoConnectionState* dispatch(const Json& packet) override;

    // Reconnects after the delay unless this state has been replaced by then.
    ZelvoConnectionState* delayLogin(std::chrono::milliseconds delay);

    int failures() const { return failures_; }
    int retryLimit() const { return retryLimit_; }

private:
    bool noConnectionLeft(const Json& packet);

    int failures_ = 0;
    int retryLimit_;
};
