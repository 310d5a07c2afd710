#pragma once

#include "data/data_set_names.h"
#include "tiles/parts/tile_categories.h"

#include <QLatin1StringView>

#include <array>

// The energy data sets of each period a tile can show: the period's series
// and the previous period's, which its change is measured against.
namespace EnergyPeriodCells {

struct Cells {
    QLatin1StringView period;
    QLatin1StringView current;
    QLatin1StringView previous;
};

// In the order a rotating tile shows them.
inline constexpr std::array<Cells, 4> all{{
    {TilePeriod::hours24, DataSetName::energy24hState, DataSetName::energy24hPrevState},
    {TilePeriod::days7, DataSetName::energy7dState, DataSetName::energy7dPrevState},
    {TilePeriod::days30, DataSetName::energy30dState, DataSetName::energy30dPrevState},
    {TilePeriod::months12, DataSetName::energy12mState, DataSetName::energy12mPrevState},
}};

} // namespace EnergyPeriodCells
