/*
 * Limits the length of texts by field name; one table serves both forms of cut.
 */
#include "settings/controller_texts.h"

#include <array>
#include <utility>

namespace ControllerTexts {

qsizetype maxChars(std::string_view field) {
    static constexpr std::array<std::pair<std::string_view, qsizetype>, 7> limits{{
        {"macaddr", 17},
        {"ipaddr", 45},
        {"name", 128},
        {"localname", 128},
        {"model", 32},
        {"version", 64},
        {"url", 2048},
    }};
    for (const auto& [name, limit] : limits) {
        if (name == field) {
            return limit;
        }
    }
    return 0;
}

QString cut(std::string_view field, const QString& text) {
    const qsizetype limit = maxChars(field);
    // A model of 40 characters keeps its first 32. A field outside the table has limit 0 and
    // passes whole.
    return limit > 0 && text.size() > limit ? text.left(limit) : text;
}

Json cut(Json record) {
    if (!record.is_object()) {
        return record;
    }
    for (auto& [key, value] : record.items()) {
        // Values that are not texts stay as they are, and so do unlisted fields such as user and
        // passwd.
        if (value.is_string() && maxChars(key) > 0) {
            value = JsonValue::toStd(cut(key, JsonValue::fromStd(value.get<std::string>())));
        }
    }
    return record;
}

} // namespace ControllerTexts
