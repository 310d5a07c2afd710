/*
 * Drives login attempts from the packets that arrive while no session is up. Lost connections lead
 * to a delayed reconnect or, once the retry limit is reached, to a logout. The handler judges the
 * login reply, and its answer is passed on as the next state.
 */
#include "session/state_loggingin.h"

#include "crypto/packet_codec.h"
#include "session/connection_process.h"
#include "session/zelvo_controller.h"
#include "state/session_timings.h"

#include <QPointer>
#include <QTimer>

ZelvoConnectionState::Next StateLoggingin::dispatch(Json packet) {
    const QString event = PacketCodec::commandWord(packet);
    if (event == QLatin1StringView("connection_closed")) {
        // A close schedules a reconnect without counting as a failure, unlike the failed
        // connection below.
        if (noConnectionLeft(packet)) {
            delayLogin(SessionTimings::reconnectAfterClose());
        }
    } else if (event == QLatin1StringView("connection_failed")) {
        if (noConnectionLeft(packet)) {
            attemptFailed();
        }
    } else if (event == QLatin1StringView("logout")) {
        const Json& reason = PacketCodec::commandData(packet);
        controller_.logout(reason.is_string() ? JsonValue::fromStd(reason.get<std::string>())
                                              : QString());
    } else if (event == QLatin1StringView("sys_info")) {
        controller_.takeSystemInfo(PacketCodec::commandData(packet));
    } else if (event == QLatin1StringView("login")) {
        return controller_.handler().login(controller_, *this, packet);
    }
    return nullptr;
}

void StateLoggingin::attemptFailed(const QString& reason) {
    // With a limit of 3 the first two failures wait and the third logs out. The count starts at
    // the constructor's value, so failures from an earlier state still weigh. Limit 0 leaves the
    // count untouched.
    if (retryLimit_ == 0) {
        delayLogin(SessionTimings::reconnectUnlimited());
    } else if (++failures_ >= retryLimit_) {
        controller_.logout(reason);
    } else {
        delayLogin(SessionTimings::reconnectAfterFailure());
    }
}

void StateLoggingin::delayLogin(std::chrono::milliseconds delay) {
    QPointer<ZelvoController> controller(&controller_);
    // This state is the timer's context, so destroying it cancels the pending reconnect.
    QTimer::singleShot(delay, this, [controller] {
        if (controller) {
            controller->connectController();
        }
    });
}

bool StateLoggingin::noConnectionLeft(const Json& packet) {
    const Json& kind = PacketCodec::commandData(packet);
    return controller_.connectionFailed(
        kind.is_string() ? JsonValue::fromStd(kind.get<std::string>()) : QString());
}
