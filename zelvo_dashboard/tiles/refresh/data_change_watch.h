#pragma once

#include "state/cell_directory.h"
#include "state/json.h"

#include <QHash>
#include <QLatin1StringView>
#include <QObject>
#include <QString>

#include <functional>

// Watches data set cells for a tile and tells it only of values that differ
// by content: a refresh that brings the same data again changes nothing on
// the screen.
class DataChangeWatch {
public:
    using Changed = std::function<void(const QString& cell)>;

    explicit DataChangeWatch(CellDirectory& cells) : cells_(cells) {}

    // Watches the cell for as long as context lives.
    void watch(QObject* context, QLatin1StringView cell, Changed changed);

private:
    CellDirectory& cells_;
    QHash<QString, JsonSnapshot> seen_;
};
