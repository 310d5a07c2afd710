#pragma once

#include "state/json.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// What a live tile's body is made from.
struct TileBodyRequest {
    QString category;
    Json entry;       // the tile's entry of the layout document
    QString tileKey;  // the position as text
    QSize dimensions; // width and height in grid cells, as the document stores them
    QSize screenSize;
};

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
