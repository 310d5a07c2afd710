/*
 * Builds the string under which a request waits and its reply is looked up. Both sides go through
 * the same rule, so a request and its answer give equal keys. Events answer no request and give no
 * key at all, which differs from the bare word that unusual data falls back to.
 */
#include "session/request_key.h"

#include "crypto/packet_codec.h"

#include <algorithm>
#include <array>

namespace RequestKey {

bool isFeature(const QString& word) {
    static const std::array<QLatin1StringView, 12> features{
        QLatin1StringView("schedule"),   QLatin1StringView("interlock"),
        QLatin1StringView("scene"),      QLatin1StringView("group"),
        QLatin1StringView("changeover"), QLatin1StringView("ppd"),
        QLatin1StringView("bill"),       QLatin1StringView("data"),
        QLatin1StringView("fm"),         QLatin1StringView("rt_en"),
        QLatin1StringView("grctrl"),     QLatin1StringView("unit_manage")};
    for (const QLatin1StringView feature : features) {
        if (word == feature) {
            return true;
        }
    }
    return false;
}

QString of(const QString& word, const Json& data) {
    // Feature commands can be pending side by side, told apart by their first item: "group" with
    // ["a", 1] gives "groupa". Another word, or a first item that is absent or not a string, gives
    // the word alone.
    if (!isFeature(word) || !data.is_array() || data.empty() || !data[0].is_string()) {
        return word;
    }
    return word + JsonValue::fromStd(data[0].get<std::string>());
}

QString of(const Json& message) {
    if (!message.is_array() || message.empty() || !message[0].is_string()) {
        // A malformed message gives an empty key instead of failing.
        return {};
    }
    return of(JsonValue::fromStd(message[0].get<std::string>()),
              message.size() > 1 ? message[1] : Json());
}

std::optional<QString> ofReply(const Json& packet) {
    const QString word = PacketCodec::commandWord(packet);
    const Json& data = PacketCodec::commandData(packet);
    static const std::array<QLatin1StringView, 9> events{QLatin1StringView("connection_closed"),
                                                         QLatin1StringView("cos"),
                                                         QLatin1StringView("time"),
                                                         QLatin1StringView("connection_err"),
                                                         QLatin1StringView("connection_failed"),
                                                         QLatin1StringView("not_target"),
                                                         QLatin1StringView("no_controller"),
                                                         QLatin1StringView("packet_over_budget"),
                                                         QLatin1StringView("ip_update")};
    // These words are news at the outer level, so they are sorted out before the data is looked
    // at.
    if (word.isEmpty() || std::find(events.begin(), events.end(), word) != events.end()) {
        return std::nullopt;
    }
    // Returns a reference, so the null for a missing item is static and outlives the call.
    const auto item = [](const Json& array, size_t index) -> const Json& {
        static const Json none;
        return array.is_array() && array.size() > index ? array[index] : none;
    };
    if (word == QLatin1StringView("rt_en")) {
        // Real-time energy changes: the dashboard shows none.
        const Json& kind = item(data, 0);
        // Checked before the general rule, because "rt_en" is a feature word and the change would
        // otherwise get the key "rt_encos".
        if (kind.is_string() && kind.get_ref<const std::string&>() == "cos") {
            return std::nullopt;
        }
    } else if (word == QLatin1StringView("msm")) {
        // Multi-site changes and site states likewise.
        const Json& inner = item(data, 1);
        const QString innerWord = PacketCodec::messageWord(inner);
        if (innerWord == QLatin1StringView("cos") || innerWord == QLatin1StringView("site_stat")) {
            return std::nullopt;
        }
        // The reply is keyed by the message it wraps: ["x", ["group", ["a"]]] gives "groupa", the
        // same as an unwrapped one. With a null or missing first item the key is plain "msm".
        return item(data, 0).is_null() ? word : of(inner);
    }
    return of(word, data);
}

} // namespace RequestKey
