#include "session/point_status_table.h"

PointStatusTable::PointStatusTable()
    : fallback_(std::make_shared<PointStatus>(QStringLiteral("non"), Json::object())) {
    fallback_->set(JsonValue::snapshot(Json::object()));
}

void PointStatusTable::createPointList(const Json& data) {
    points_.clear();
    order_.clear();
    if (!data.is_object()) {
        return;
    }
    for (const auto& [key, attributes] : data.items()) {
        if (!attributes.is_object()) {
            continue;
        }
        const QString id = JsonValue::fromStd(key);
        points_.insert(id, std::make_shared<PointStatus>(id, attributes));
        order_.append(id);
    }
}

void PointStatusTable::cos(const Json& data) {
    // Unit events say nothing about points.
    if (!data.is_object() || data.contains("unit_manage")) {
        return;
    }
    for (const auto& [key, changes] : data.items()) {
        if (const auto point = points_.value(JsonValue::fromStd(key))) {
            point->apply(changes);
        }
    }
}

std::shared_ptr<PointStatus> PointStatusTable::getPointStatusProvider(const QString& id) const {
    return points_.value(id, fallback_);
}

Json PointStatusTable::pointData(const QString& id) const {
    const auto point = points_.value(id);
    return point ? point->attributes() : Json::object();
}
