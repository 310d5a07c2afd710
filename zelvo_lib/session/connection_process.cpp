/*
 * Turns a lost connection of a ready session into a delayed new login and passes "cos" data to the
 * controller; other words are ignored here.
 */
#include "session/connection_process.h"

#include "crypto/packet_codec.h"
#include "session/state_loggingin.h"
#include "session/zelvo_controller.h"
#include "state/console_log.h"
#include "state/session_timings.h"

ConnectionProcess::Next ConnectionProcess::dispatchReady(ZelvoController& controller, Json packet) {
    const QString word = PacketCodec::commandWord(packet);
    if (word == QLatin1StringView("connection_closed")) {
        ConsoleLog::line(QStringLiteral("The controller closed the connection: logging in again"));
        auto next = std::make_unique<StateLoggingin>(controller, 0);
        next->delayLogin(SessionTimings::reconnectAfterDrop());
        return next;
    }
    if (word == QLatin1StringView("cos")) {
        controller.cos(PacketCodec::commandData(packet));
    }
    // No new state: the session stays ready after a "cos" or an ignored packet.
    return nullptr;
}
