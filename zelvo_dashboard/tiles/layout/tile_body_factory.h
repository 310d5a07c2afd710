#pragma once

#include "tiles/parts/tile_body_request.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// Makes the body of a live tile by category. The tiles of each category
// register here; a category without a maker gets an empty body.
class TileBodyFactory {
public:
    using Maker = std::function<QWidget*(const TileBodyRequest&)>;

    // The factory the dashboard uses unless it is given another.
    static TileBodyFactory& standard();

    void add(const QString& category, Maker maker);
    bool contains(const QString& category) const { return makers_.contains(category); }
    // Never null: an empty widget when no maker answers.
    QWidget* make(const TileBodyRequest& request) const;

private:
    QHash<QString, Maker> makers_;
};
