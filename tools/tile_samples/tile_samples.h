#pragma once

#include "state/json.h"

#include <QDateTime>
#include <QString>

// Live tiles filled with the simulator's demo data, without a controller:
// the gallery and the benchmarks publish these cells and lay tiles out.
namespace TileSamples {

// The controller time of the samples: 15 March 2024, 14:35.
QDateTime clock();

// Sets the clock and publishes the demo energy and building documents, the
// oldest record and the nine energy data sets as the controller gives them.
void publishEnergy();

// The pattern with an energy tile in every place, the periods taken in turn
// ("rotate", "24_hours", "7_days", …), the intensity panel asked for on
// tiles 1 and 3.
Json energyLayout(const QString& pattern);

} // namespace TileSamples
