#pragma once

#include "session/zelvo_connection_state.h"

#include <QTimer>

// Logged in; the user's settings documents are being read. A controller
// that stops answering here counts as a failed login attempt.
class StatePreparing : public ZelvoConnectionState {
    Q_OBJECT
public:
    // The retry count of the login attempt that led here.
    StatePreparing(ZelvoController& controller, int retryLimit, int failures);

    Next dispatch(Json packet) override;

private:
    void timedOut();

    int retryLimit_;
    int failures_;
    QTimer timeout_;
};
