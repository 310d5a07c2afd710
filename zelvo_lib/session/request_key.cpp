/*
 * Builds the string that pairs a reply with its request. A feature word gets the first data item
 * appended if that is a string; otherwise the word stands alone. So "schedule" with ["a", 1] gives
 * "schedulea", while "time" with the same data stays "time".
 */
#include "session/request_key.h"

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
    if (!isFeature(word) || !data.is_array() || data.empty() || !data[0].is_string()) {
        return word;
    }
    return word + JsonValue::fromStd(data[0].get<std::string>());
}

// A message that does not start with a string gives an empty key. One without a data element is
// keyed by its word alone.
QString of(const Json& message) {
    if (!message.is_array() || message.empty() || !message[0].is_string()) {
        return {};
    }
    return of(JsonValue::fromStd(message[0].get<std::string>()),
              message.size() > 1 ? message[1] : Json());
}

} // namespace RequestKey
