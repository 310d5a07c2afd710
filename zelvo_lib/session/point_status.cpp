/*
 * Keeps two views of one point in step: the full attribute map, and the status map filtered from
 * it, which is the cell's value. The constructor builds both, and apply writes later changes to
 * both. It first collects what really differs, so the cell is set at most once per call and not at
 * all when nothing changed.
 */
#include "session/point_status.h"

#include "state/point_records.h"

#include <utility>
#include <vector>

namespace {

// Readers find comm_stat, error and alert even if the list left them out: attributes without any
// status entry give comm_stat true and two empty objects.
Json statusOf(const Json& attributes) {
    Json status = Json::object();
    for (const auto& [name, value] : attributes.items()) {
        if (PointRecords::isStatusAttribute(name)) {
            status[name] = value;
        }
    }
    if (!status.contains("comm_stat")) {
        status["comm_stat"] = true;
    }
    if (!status.contains("error")) {
        status["error"] = Json::object();
    }
    if (!status.contains("alert")) {
        status["alert"] = Json::object();
    }
    return status;
}

Json withSelectionInactive(Json attributes) {
    if (JsonValue::text(attributes, "type") == QLatin1StringView("Selection")) {
        attributes["mstat"] = "Inactive";
    }
    return attributes;
}

} // namespace

PointStatus::PointStatus(QString id, Json attributes)
    : StateCell<JsonSnapshot>([] { return JsonSnapshot(); }), id_(std::move(id)),
      attributes_(withSelectionInactive(std::move(attributes))) {
    set(JsonValue::snapshot(statusOf(attributes_)));
}

bool PointStatus::apply(const Json& changes) {
    if (!changes.is_object()) {
        return false;
    }
    const bool valuePoint = JsonValue::text(attributes_, "type") == QLatin1StringView("Value");
    const Json& status = *value();
    // The pointers lead into changes and are good only during this call. Collecting first saves
    // copying the status map for an event that changes nothing.
    std::vector<std::pair<std::string, const Json*>> updates;
    for (const auto& [name, newValue] : changes.items()) {
        // Nothing reads other names from events; taking them in would let a
        // stream of new names grow the maps without bound.
        if (!PointRecords::isStatusAttribute(name)) {
            continue;
        }
        const auto current = status.find(name);
        if (current != status.end() && *current == newValue) {
            continue;
        }
        // Only value points clear an attribute.
        if (newValue.is_null() && !valuePoint) {
            continue;
        }
        updates.emplace_back(name, &newValue);
    }
    if (updates.empty()) {
        return false;
    }
    // The change goes into a copy, so whoever still holds the old snapshot keeps seeing the old
    // status.
    Json next = status;
    for (const auto& [name, newValue] : updates) {
        next[name] = *newValue;
        if (attributes_.is_object()) {
            // PointStatusTable answers from attributes(), so the new value must be stored here as
            // well as in the snapshot.
            attributes_[name] = *newValue;
        }
    }
    set(JsonValue::snapshot(std::move(next)));
    return true;
}
