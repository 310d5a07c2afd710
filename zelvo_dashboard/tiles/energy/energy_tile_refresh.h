#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class AppContext;

// One attempt of an energy tile's hourly refresh: requests again the energy
// data sets that the tile shows and that are due, and publishes the replies
// that bring data. Reads the settings and the sets from the named cells.
namespace EnergyTileRefresh {

struct Tile {
    QString tileKey;
    QString period; // a period code, "rotate" or ""
    QSize dimensions;
};

// True when every set it asked for came. Ends at once, asking nothing more,
// when the tile is gone.
QCoro::Task<bool> attempt(AppContext& context, QPointer<QObject> guard, Tile tile, QDateTime now);

} // namespace EnergyTileRefresh
