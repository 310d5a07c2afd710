/*
 * Keeps the current attributes of each listed point in one of three places, searched in this
 * order: a watched cell, a changed map beside the records, and the records themselves. An id is
 * never in both the cells and the changed map, so an event updates one copy and every lookup finds
 * it. A new list empties both.
 */
#include "session/point_status_table.h"

PointStatusTable::PointStatusTable()
    : fallback_(std::make_shared<PointStatus>(QStringLiteral("non"), Json::object())) {
    fallback_->set(JsonValue::snapshot(Json::object()));
}

void PointStatusTable::createPointList(const Json& data) {
    cells_.clear();
    changed_.clear();
    records_ = PointRecords(data.is_binary() ? data.get_binary() : PointRecords::encode(data));
}

void PointStatusTable::cos(const Json& data) {
    // Unit events say nothing about points.
    if (!data.is_object() || data.contains("unit_manage")) {
        return;
    }
    for (const auto& [key, changes] : data.items()) {
        const QString id = JsonValue::fromStd(key);
        if (const auto cell = cells_.value(id)) {
            cell->apply(changes);
            continue;
        }
        std::optional<Json> attributes = attributesOf(id);
        if (!attributes) {
            continue;
        }
        // A temporary point runs the same merge as a watched one. Its result is kept only when the
        // status really changed, so events that change nothing add no entry.
        PointStatus point(id, std::move(*attributes));
        if (point.apply(changes)) {
            changed_.insert(id, point.attributes());
        }
    }
}

std::shared_ptr<PointStatus> PointStatusTable::pointStatusCell(const QString& id) {
    if (const auto cell = cells_.value(id)) {
        return cell;
    }
    std::optional<Json> attributes = attributesOf(id);
    if (!attributes) {
        // Unlisted ids share this one cell and are not entered in the table.
        return fallback_;
    }
    auto cell = std::make_shared<PointStatus>(id, std::move(*attributes));
    cells_.insert(id, cell);
    // The cell was built from the changed attributes, so the entry can go only after they are
    // read.
    changed_.remove(id);
    return cell;
}

Json PointStatusTable::pointData(const QString& id) const {
    return attributesOf(id).value_or(Json::object());
}

std::optional<Json> PointStatusTable::attributesOf(const QString& id) const {
    if (const auto cell = cells_.value(id)) {
        return cell->attributes();
    }
    if (const auto changed = changed_.constFind(id); changed != changed_.cend()) {
        return *changed;
    }
    return records_.attributes(JsonValue::toStd(id));
}
