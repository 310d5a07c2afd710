#pragma once

#include "state/json.h"

#include <QStringList>

#include <vector>

// How the carbon footprint tile reads its document, the same for its graph
// and its donut: the last ShownLimits::carbonYears years as texts with each
// level's last values, and the levels that are objects, in order, wherever
// others stand among them.
namespace CarbonDocument {

// The last entries of "years": a text as it is, a whole number written out,
// an empty text for anything else.
QStringList years(const Json& document);
// The objects of "levelData" (an object or a list), in order.
std::vector<const Json*> levels(const Json& document);
// The last entries of a level's "data" list, as many as years() keeps; an
// empty list when it has none.
Json values(const Json& level);

} // namespace CarbonDocument
