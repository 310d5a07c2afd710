#pragma once

#include "session/point_status.h"

#include <QHash>
#include <QStringList>

#include <memory>

// The status models of every point the controller listed, in list order,
// kept current by change events.
class PointStatusTable {
public:
    PointStatusTable();

    // Rebuilds the table from a point list (point id → attribute map).
    void createPointList(const Json& data);
    // Applies a change-of-state event.
    void cos(const Json& data);

    // The point's cell, or a cell whose value is an empty map.
    std::shared_ptr<PointStatus> getPointStatusProvider(const QString& id) const;
    // The point's attribute map, or an empty map.
    Json pointData(const QString& id) const;
    const QStringList& pointIdList() const { return order_; }
    bool contains(const QString& id) const { return points_.contains(id); }

private:
    QHash<QString, std::shared_ptr<PointStatus>> points_;
    QStringList order_;
    std::shared_ptr<PointStatus> fallback_;
};
