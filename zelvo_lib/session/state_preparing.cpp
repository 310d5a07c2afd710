#include "session/state_preparing.h"

#include "session/connection_process.h"
#include "session/session_timings.h"
#include "session/state_loggingin.h"
#include "session/zelvo_controller.h"
#include "state/console_log.h"

StatePreparing::StatePreparing(ZelvoController& controller, int retryLimit, int failures)
    : ZelvoConnectionState(controller, QStringLiteral("waiting")), retryLimit_(retryLimit),
      failures_(failures) {
    timeout_.setSingleShot(true);
    QObject::connect(&timeout_, &QTimer::timeout, this, &StatePreparing::timedOut);
    timeout_.start(SessionTimings::preparation());
}

ZelvoConnectionState::Next StatePreparing::dispatch(Json packet) {
    return controller_.handler().dispatch_in_preparing(controller_, std::move(packet));
}

void StatePreparing::timedOut() {
    if (&controller_.state() != this) {
        return;
    }
    ConsoleLog::line(QStringLiteral("ERR: the controller did not send the settings in time"));
    controller_.closeConnection();
    auto next = std::make_unique<StateLoggingin>(controller_, retryLimit_, failures_);
    StateLoggingin& attempt = *next;
    controller_.setState(std::move(next));
    attempt.attemptFailed();
}
