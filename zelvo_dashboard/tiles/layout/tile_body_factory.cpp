/*
 * Maps category names to functions that make live tile bodies. standard() fills one shared
 * instance with the four makers on first use, and make() looks up the request's category there or
 * in any other instance.
 */
#include "tiles/layout/tile_body_factory.h"

#include "tiles/air_quality/air_quality_tile_live.h"
#include "tiles/carbon/carbon_fp_tile_live.h"
#include "tiles/energy/energy_tile_live.h"
#include "tiles/parts/tile_categories.h"
#include "tiles/water/water_tile_live.h"

#include <QWidget>

// The reference is not const, so a maker added through it applies to every user of the shared
// factory.
TileBodyFactory& TileBodyFactory::standard() {
    static TileBodyFactory factory = [] {
        TileBodyFactory made;
        made.add(TileCategory::energy,
                 [](const TileBodyRequest& request) { return new EnergyTileLive(request); });
        made.add(TileCategory::health,
                 [](const TileBodyRequest& request) { return new AirQualityTileLive(request); });
        made.add(TileCategory::water,
                 [](const TileBodyRequest& request) { return new WaterTileLive(request); });
        made.add(TileCategory::carbon,
                 [](const TileBodyRequest& request) { return new CarbonFpTileLive(request); });
        return made;
    }();
    return factory;
}

// A second maker for the same category replaces the first.
void TileBodyFactory::add(const QString& category, Maker maker) {
    makers_.insert(category, std::move(maker));
}

QWidget* TileBodyFactory::make(const TileBodyRequest& request) const {
    const auto found = makers_.constFind(request.category);
    // *found checks that the std::function holds a target, since calling an empty one throws.
    QWidget* body = found != makers_.constEnd() && *found ? (*found)(request) : nullptr;
    // Also covers a maker that returns null. The fallback has no parent, so the caller has to take
    // ownership.
    return body ? body : new QWidget;
}
