#pragma once

#include "state/json.h"

#include <QStringList>

#include <vector>

// How the carbon footprint tile reads its document, the same for its graph
// and its donut: the years as texts, and the levels that are objects, in
// order, wherever others stand among them.
namespace CarbonDocument {

// Each entry of "years": a text as it is, a whole number written out, an
// empty text for anything else.
QStringList years(const Json& document);
// The objects of "levelData" (an object or a list), in order.
std::vector<const Json*> levels(const Json& document);

} // namespace CarbonDocument
