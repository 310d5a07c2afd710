#pragma once

#include "state/json.h"

#include <QDateTime>
#include <QString>

#include <memory>

class AppContext;

// Live tiles filled with the simulator's demo data, without a controller:
// the gallery and the benchmarks publish these cells in a context of their
// own and lay tiles out.
namespace TileSamples {

// A context for the samples in a throwaway data directory, its string table
// read.
std::unique_ptr<AppContext> makeContext(const QString& dataDir);

// The controller time of the samples: 15 March 2024, 14:35.
QDateTime clock();

// Sets the clock and publishes the demo energy and building documents, the
// oldest record and the nine energy data sets as the controller gives them.
void publishEnergy(AppContext& access);

// What the water, carbon and air-quality samples hold: the simulator's demo
// (recycled water, three emission levels, four rooms with an offline
// sensor) or a lean building (no recycled-water meters, one emission level,
// and a fifth room whose sensors are all offline).
enum class Variant { Demo, Lean };

// Publishes the demo water document and the sixteen water data sets.
void publishWater(AppContext& access, Variant variant);
// Publishes the carbon document.
void publishCarbon(AppContext& access, Variant variant);
// Makes a controller that holds the demo points and rooms without
// connecting, and publishes its room list.
void publishAirQuality(AppContext& access, Variant variant);
// Everything the four categories read.
void publishAll(AppContext& access, Variant variant);

// The pattern with a tile of the category in every place, or with the four
// categories taken in turn when category is empty; periods taken in turn.
Json layout(const QString& pattern, const QString& category = QString());

} // namespace TileSamples
