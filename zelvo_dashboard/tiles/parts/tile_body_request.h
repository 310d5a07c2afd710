#pragma once

#include "state/json.h"

#include <QSize>
#include <QString>

class AppContext;

// What a live tile's body is made from.
struct TileBodyRequest {
    explicit TileBodyRequest(AppContext& on) : context(on) {}

    AppContext& context;
    QString category;
    Json entry;       // the tile's entry of the layout document
    QString tileKey;  // the position as text
    QSize dimensions; // width and height in grid cells, as the document stores them
    QSize screenSize;
};
