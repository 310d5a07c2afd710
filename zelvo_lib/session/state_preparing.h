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

    // Why a preparation failed, as word keys: the settings did not come in
    // time, or a packet on the way was over the memory budget.
    static constexpr const char* timedOutReason = "settings_timeout";
    static constexpr const char* overBudgetReason = "settings_over_budget";
    static bool isFailure(const QString& reason);

private:
    void timedOut();

    int retryLimit_;
    int failures_;
    bool overBudget_ = false;
    QTimer timeout_;
};
