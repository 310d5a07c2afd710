/*
 * Runs one timer that logs the controller out and in again unless start is called anew before it
 * expires.
 */
#include "session/time_watchdog.h"

#include "session/zelvo_controller.h"
#include "state/global_access.h"
#include "state/session_timings.h"

TimeWatchdog& TimeWatchdog::instance() {
    static TimeWatchdog watchdog;
    return watchdog;
}

TimeWatchdog::TimeWatchdog() {
    QObject::connect(&timer_, &QTimer::timeout, this, &TimeWatchdog::tick);
}

void TimeWatchdog::start(ZelvoController& controller) {
    controller_ = &controller;
    // Starting a running QTimer restarts its countdown, so each call grants a full interval.
    timer_.start(SessionTimings::timeWatchdog());
}

void TimeWatchdog::stop() {
    timer_.stop();
}

void TimeWatchdog::tick() {
    // The QPointer turns null once the controller is destroyed.
    if (!controller_) {
        timer_.stop();
        return;
    }
    controller_->logout(QString(reason));
    const Json record = GlobalAccess::rsys().selectedControllerInfo().value_or(Json::object());
    // A missing record or field becomes an empty string. The login result is ignored here.
    QCoro::connect(controller_->login(JsonValue::text(record, "user").value_or(QString()),
                                      JsonValue::text(record, "passwd").value_or(QString())),
                   controller_.get(), [](bool) {});
}
