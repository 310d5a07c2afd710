#pragma once

#include "state/json.h"
#include "state/state_cell.h"

#include <QString>

// The live status of one management point: its full attribute map and a cell
// whose value is the status map, replaced by a new snapshot on every real
// change so that watchers are told once per change.
class PointStatus : public StateCell<JsonSnapshot> {
public:
    PointStatus(QString id, Json attributes);

    const QString& id() const { return id_; }
    const Json& attributes() const { return attributes_; }

    // Applies one change map; answers whether the status changed.
    bool apply(const Json& changes);

private:
    QString id_;
    Json attributes_;
};
