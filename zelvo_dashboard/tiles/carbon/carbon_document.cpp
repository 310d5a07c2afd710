/*
 * Reads the years, levels and level values out of the carbon document, giving empty results where
 * a member is missing or of the wrong kind. years() and values() both cut their lists through
 * keptFrom(), so they keep the same number of entries at most.
 */
#include "tiles/carbon/carbon_document.h"

#include "state/shown_limits.h"

namespace CarbonDocument {
namespace {

// Where the kept entries of a list start.
std::size_t keptFrom(const Json& list) {
    const auto kept = std::size_t(ShownLimits::carbonYears);
    // The sizes are unsigned, so a shorter list must not reach the subtraction. With a limit of 5,
    // a list of 7 would start at index 2.
    return list.size() > kept ? list.size() - kept : 0;
}

} // namespace

QStringList years(const Json& document) {
    QStringList texts;
    const Json* list = JsonValue::member(document, "years");
    if (!list || !list->is_array()) {
        return texts;
    }
    for (std::size_t index = keptFrom(*list); index < list->size(); ++index) {
        const Json& year = (*list)[index];
        if (year.is_string()) {
            texts.append(JsonValue::fromStd(year.get<std::string>()));
        } else if (year.is_number_integer()) {
            texts.append(QString::number(year.get<qint64>()));
        } else {
            // Holds the place of an unreadable year, so the later ones keep their index.
            texts.append(QString());
        }
    }
    return texts;
}

std::vector<const Json*> levels(const Json& document) {
    std::vector<const Json*> found;
    const Json* data = JsonValue::member(document, "levelData");
    if (!data || (!data->is_object() && !data->is_array())) {
        return found;
    }
    for (const Json& level : *data) {
        if (level.is_object()) {
            // Points into the document, which must outlive the result unchanged.
            found.push_back(&level);
        }
    }
    return found;
}

Json values(const Json& level) {
    Json kept = Json::array();
    const Json* data = JsonValue::member(level, "data");
    if (!data || !data->is_array()) {
        return kept;
    }
    for (std::size_t index = keptFrom(*data); index < data->size(); ++index) {
        kept.push_back((*data)[index]);
    }
    return kept;
}

} // namespace CarbonDocument
