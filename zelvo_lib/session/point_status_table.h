#pragma once

#include "session/point_status.h"
#include "state/point_records.h"

#include <QHash>
#include <QStringList>

#include <memory>

// The status models of every point the controller listed, kept current by
// change events. The list stays in PointRecords; a point gets a cell of its
// own once something watches it, and a changed point without one keeps its
// new attributes beside the records.
class PointStatusTable {
public:
    PointStatusTable();

    // Rebuilds the table from a point list: point id → attribute map, or the
    // records a PointListBuilder made of one (a Json binary).
    void createPointList(const Json& data);
    // Applies a change-of-state event.
    void cos(const Json& data);

    // The point's cell, or a cell whose value is an empty map.
    std::shared_ptr<PointStatus> pointStatusCell(const QString& id);
    // The point's attribute map, or an empty map.
    Json pointData(const QString& id) const;
    // The ids in list order.
    QStringList pointIdList() const { return records_.ids(); }
    std::size_t size() const { return records_.size(); }
    bool contains(const QString& id) const { return records_.contains(JsonValue::toStd(id)); }

private:
    // The point's attributes as they are now; nothing for an id not listed.
    std::optional<Json> attributesOf(const QString& id) const;

    PointRecords records_;
    QHash<QString, std::shared_ptr<PointStatus>> cells_;
    QHash<QString, Json> changed_;
    std::shared_ptr<PointStatus> fallback_;
};
