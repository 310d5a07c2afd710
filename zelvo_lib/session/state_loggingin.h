#pragma once

#include "session/zelvo_connection_state.h"

#include <chrono>

// Connecting, handshaking and waiting for the login reply; failed attempts
// are retried after a delay, up to the retry limit (0: without limit).
class StateLoggingin : public ZelvoConnectionState {
    Q_OBJECT
public:
    StateLoggingin(ZelvoController& controller, int retryLimit, int failures = 0)
        : ZelvoConnectionState(controller, QStringLiteral("waiting")), failures_(failures),
          retryLimit_(retryLimit) {}

    Next dispatch(Json packet) override;

    // Reconnects after the delay unless this state has been replaced by then.
    void delayLogin(std::chrono::milliseconds delay);
    // Counts a failed attempt: the next one after a delay, or the end of the
    // session with reason at the retry limit.
    void attemptFailed(const QString& reason = QStringLiteral("connection_timeout"));

    int failures() const { return failures_; }
    int retryLimit() const { return retryLimit_; }

private:
    bool noConnectionLeft(const Json& packet);

    int failures_;
    int retryLimit_;
};
