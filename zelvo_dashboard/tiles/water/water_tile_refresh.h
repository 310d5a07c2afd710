#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

// One attempt of a water tile's hourly refresh: requests again the water
// data sets of the periods that the tile shows and that are due, four at a
// time, and publishes a period's four only when all of them came. Reads the
// water document and the sets from the named cells.
class AppContext;

namespace WaterTileRefresh {

// True when every period it asked for came. Ends at once, asking nothing
// more, when the tile is gone.
QCoro::Task<bool> attempt(AppContext& context, QPointer<QObject> guard, QString period,
                          QDateTime now);

} // namespace WaterTileRefresh
