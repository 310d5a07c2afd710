#include "session/connection_process.h"

#include "crypto/packet_codec.h"
#include "session/request_key.h"
#include "session/state_loggingin.h"
#include "session/zelvo_controller.h"
#include "state/console_log.h"
#include "state/session_timings.h"

namespace {

QString textOf(const Json& value) {
    return value.is_string() ? JsonValue::fromStd(value.get<std::string>()) : QString();
}

const Json& item(const Json& array, size_t index) {
    static const Json none;
    return array.is_array() && array.size() > index ? array[index] : none;
}

} // namespace

ConnectionProcess::Next ConnectionProcess::dispatch_in_ready(ZelvoController& controller,
                                                             ZelvoConnectionState& ready,
                                                             Json packet) {
    const QString word = PacketCodec::commandWord(packet);
    const Json& data = PacketCodec::commandData(packet);
    QString key;
    if (word == QLatin1StringView("connection_closed")) {
        ConsoleLog::line(QStringLiteral("Call delayLogin in dispatch_in_ready"));
        auto next = std::make_unique<StateLoggingin>(controller, 0);
        next->delayLogin(SessionTimings::reconnectAfterDrop());
        return next;
    } else if (word == QLatin1StringView("cos")) {
        controller.cos(data);
        return nullptr;
    } else if (word == QLatin1StringView("rt_en")) {
        // Real-time energy changes are consumed here: the dashboard shows none.
        if (textOf(item(data, 0)) == QLatin1StringView("cos")) {
            return nullptr;
        }
        key = RequestKey::of(word, data);
    } else if (word == QLatin1StringView("msm")) {
        // Multi-site changes and site states are consumed likewise.
        const Json& inner = item(data, 1);
        const QString innerWord = PacketCodec::messageWord(inner);
        if (innerWord == QLatin1StringView("cos") || innerWord == QLatin1StringView("site_stat")) {
            return nullptr;
        }
        key = item(data, 0).is_null() ? word : RequestKey::of(inner);
    } else if (word == QLatin1StringView("time")) {
        controller.dateTimeInfo().set(data);
        return nullptr;
    } else if (word.isEmpty() || word == QLatin1StringView("connection_err") ||
               word == QLatin1StringView("connection_failed") ||
               word == QLatin1StringView("not_target") ||
               word == QLatin1StringView("no_controller") ||
               word == QLatin1StringView("packet_over_budget")) {
        return nullptr;
    } else {
        key = RequestKey::of(word, data);
    }
    ready.deliverReply(key, std::move(packet[2]));
    return nullptr;
}
