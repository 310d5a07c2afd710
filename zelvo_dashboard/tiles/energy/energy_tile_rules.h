#pragma once

#include "data/period_windows.h"
#include "state/json.h"
#include "tiles/parts/series_rules.h"

#include <QDateTime>
#include <QString>

// What the energy tile decides from the clock, the oldest record and the
// settings documents alone: the periods' windows, whether the energy use
// intensity can be shown and how it rates.
namespace EnergyTileRules {

// The windows at now, with the energy use intensity year that the energy
// document's "eui_period" asks for.
PeriodWindows::Windows windows(const QDateTime& now, const Json& energyDocument);

// The energy document's "eui_display" entry for the tile key.
bool euiDisplay(const Json& energyDocument, const QString& tileKey);

// The building's "size" as a whole number; 0 when absent or not a number.
qint64 buildingArea(const Json& buildingDocument);

// The intensity needs a whole year of history and a floor area.
bool euiAvailable(const QDateTime& now, const Json& energyDocument, qint64 oldestRecord,
                  qint64 buildingArea);

// A 2x1 tile has no room for an empty half, so it drops the intensity panel
// when there is nothing to show in it; other sizes keep the space.
bool keepsEuiDisplay(bool euiDisplay, bool euiAvailable, int width, int height);

// The energy document's "eui_rating_threshold"; a member that is absent or
// not a number keeps its default.
SeriesRules::Thresholds thresholds(const Json& energyDocument);

// Every entry of the series over the building's "size"; a size that is
// absent or not above zero divides by 1.
double euiValue(const Json& euiSeries, const Json& buildingDocument);

// "excellent", "good" or "moderate".
QString rating(double eui, const SeriesRules::Thresholds& thresholds);

} // namespace EnergyTileRules
