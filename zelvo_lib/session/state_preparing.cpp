/*
 * Puts a time limit on reading the settings, counted from construction. Packets go to the handler
 * meanwhile. On expiry the connection is closed and a login state takes over with the retry count
 * carried along, so repeated time-outs reach the same limit as failed logins.
 */
#include "session/state_preparing.h"

#include "crypto/packet_codec.h"
#include "session/connection_process.h"
#include "session/state_loggingin.h"
#include "session/zelvo_controller.h"
#include "state/console_log.h"
#include "state/session_timings.h"

StatePreparing::StatePreparing(ZelvoController& controller, int retryLimit, int failures)
    : ZelvoConnectionState(controller, QStringLiteral("waiting")), retryLimit_(retryLimit),
      failures_(failures) {
    timeout_.setSingleShot(true);
    QObject::connect(&timeout_, &QTimer::timeout, this, &StatePreparing::timedOut);
    timeout_.start(SessionTimings::preparation());
}

ZelvoConnectionState::Next StatePreparing::dispatch(Json packet) {
    if (PacketCodec::commandWord(packet) == QLatin1StringView("packet_over_budget")) {
        // Only remembered: the timer keeps running, and the flag later selects the reason that is
        // logged and reported.
        overBudget_ = true;
        return nullptr;
    }
    return controller_.handler().dispatchPreparing(controller_, std::move(packet));
}

bool StatePreparing::isFailure(const QString& reason) {
    return reason == QLatin1StringView(timedOutReason) ||
           reason == QLatin1StringView(overBudgetReason);
}

void StatePreparing::timedOut() {
    if (&controller_.state() != this) {
        return;
    }
    ConsoleLog::line(overBudget_
                         ? QStringLiteral("ERR: the controller's settings were over the memory "
                                          "budget")
                         : QStringLiteral("ERR: the controller did not send the settings in time"));
    const QString reason = QLatin1StringView(overBudget_ ? overBudgetReason : timedOutReason);
    controller_.closeConnection(reason);
    auto next = std::make_unique<StateLoggingin>(controller_, retryLimit_, failures_);
    // Taken before the move, which leaves next empty. After setState only locals are used, since
    // this state may be gone by then. The failure is counted on the installed state, whose
    // lifetime bounds the reconnect timer.
    StateLoggingin& attempt = *next;
    controller_.setState(std::move(next));
    attempt.attemptFailed(reason);
}
