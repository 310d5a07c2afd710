#include "session/state_loggingin.h"

#include "session/connection_process.h"
#include "session/session_timings.h"
#include "session/zelvo_controller.h"

#include <QPointer>
#include <QTimer>

ZelvoConnectionState* StateLoggingin::dispatch(const Json& packet) {
    const QString event = word(packet);
    if (event == QLatin1StringView("connection_closed")) {
        if (noConnectionLeft(packet)) {
            delayLogin(SessionTimings::reconnectAfterClose());
        }
    } else if (event == QLatin1StringView("connection_failed")) {
        if (!noConnectionLeft(packet)) {
            return nullptr;
        }
        if (retryLimit_ == 0) {
            return delayLogin(SessionTimings::reconnectUnlimited());
        }
        if (++failures_ >= retryLimit_) {
            controller_.logout(QStringLiteral("connection_timeout"));
            return nullptr;
        }
        return delayLogin(SessionTimings::reconnectAfterFailure());
    } else if (event == QLatin1StringView("logout")) {
        const Json& reason = data(packet);
        controller_.logout(reason.is_string() ? JsonValue::fromStd(reason.get<std::string>())
                                              : QString());
    } else if (event == QLatin1StringView("sys_info")) {
        controller_.takeSystemInfo(data(packet));
    } else if (event == QLatin1StringView("login")) {
        return controller_.handler().login(controller_, packet);
    }
    return nullptr;
}

ZelvoConnectionState* StateLoggingin::delayLogin(std::chrono::milliseconds delay) {
    QPointer<ZelvoController> controller(&controller_);
    QTimer::singleShot(delay, this, [controller] {
        if (controller) {
            controller->connectController();
        }
    });
    return this;
}

bool StateLoggingin::noConnectionLeft(const Json& packet) {
    const Json& kind = data(packet);
    return controller_.connectionFailed(
        kind.is_string() ? JsonValue::fromStd(kind.get<std::string>()) : QString());
}
