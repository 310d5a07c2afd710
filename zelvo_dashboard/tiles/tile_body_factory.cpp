/*
 * Maps category codes to functions that make tile bodies; standard() fills one shared factory on
 * first use, and make() looks up the request's category in it.
 */
#include "tiles/tile_body_factory.h"

#include "tiles/energy_tile_live.h"
#include "tiles/tile_categories.h"

#include <QWidget>

TileBodyFactory& TileBodyFactory::standard() {
    static TileBodyFactory factory = [] {
        TileBodyFactory made;
        made.add(TileCategory::energy,
                 [](const TileBodyRequest& request) { return new EnergyTileLive(request); });
        return made;
    }();
    return factory;
}

void TileBodyFactory::add(const QString& category, Maker maker) {
    makers_.insert(category, std::move(maker));
}

QWidget* TileBodyFactory::make(const TileBodyRequest& request) const {
    const auto found = makers_.constFind(request.category);
    // An unknown category, an empty maker and a maker that returns null all end in a blank widget,
    // so the caller never gets null.
    QWidget* body = found != makers_.constEnd() && *found ? (*found)(request) : nullptr;
    return body ? body : new QWidget;
}
