/*
 * Runs a timer that each start() winds up again. When it fires, the controller is logged out with
 * the reason text and logged in with the stored login.
 */
#include "session/time_watchdog.h"

#include "session/stored_login.h"
#include "session/zelvo_controller.h"
#include "state/session_timings.h"

TimeWatchdog::TimeWatchdog(AppContext& access, QObject* parent) : QObject(parent), access_(access) {
    QObject::connect(&timer_, &QTimer::timeout, this, &TimeWatchdog::tick);
}

void TimeWatchdog::start(ZelvoController& controller) {
    // Watched once per change of controller, so renewing the wait for the same one adds no second
    // watcher.
    if (controller_ != &controller) {
        controller_ = &controller;
        controller.loginStatus()->watch(this, [this, status = controller.loginStatus()] {
            if (status->value() == QLatin1StringView("logout")) {
                stop();
            }
        });
    }
    timer_.start(SessionTimings::timeWatchdog());
}

void TimeWatchdog::stop() {
    timer_.stop();
}

void TimeWatchdog::tick() {
    // The QPointer is null once the controller is destroyed.
    if (!controller_) {
        timer_.stop();
        return;
    }
    controller_->logout(QString(reason));
    const StoredLogin login = StoredLogin::of(access_).value_or(StoredLogin{});
    QCoro::connect(controller_->login(login.user, login.passwd), controller_.get(), [](bool) {});
}
