#include "tiles/tile_body_factory.h"

#include <QWidget>

TileBodyFactory& TileBodyFactory::standard() {
    static TileBodyFactory factory;
    return factory;
}

void TileBodyFactory::add(const QString& category, Maker maker) {
    makers_.insert(category, std::move(maker));
}

QWidget* TileBodyFactory::make(const TileBodyRequest& request) const {
    const auto found = makers_.constFind(request.category);
    QWidget* body = found != makers_.constEnd() && *found ? (*found)(request) : nullptr;
    return body ? body : new QWidget;
}
