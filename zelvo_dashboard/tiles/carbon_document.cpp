/*
 * Turns the carbon document's years into texts and collects its level objects, with an empty
 * result for a missing member or one of the wrong kind.
 */
#include "tiles/carbon_document.h"

namespace CarbonDocument {

QStringList years(const Json& document) {
    QStringList texts;
    const Json* list = JsonValue::member(document, "years");
    if (!list || !list->is_array()) {
        return texts;
    }
    for (const Json& year : *list) {
        if (year.is_string()) {
            texts.append(JsonValue::fromStd(year.get<std::string>()));
        } else if (year.is_number_integer()) {
            texts.append(QString::number(year.get<qint64>()));
        } else {
            // Keeps one text per entry, so a year's index here is its index in the document.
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
            // The pointers refer into the document and hold only while it lives unchanged.
            found.push_back(&level);
        }
    }
    return found;
}

} // namespace CarbonDocument
