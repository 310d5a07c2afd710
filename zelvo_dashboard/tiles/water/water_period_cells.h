#pragma once

#include "data/data_set_names.h"
#include "tiles/parts/tile_categories.h"

#include <QLatin1StringView>

#include <array>
#include <vector>

// The water data sets of each period a tile can show: consumption and
// recycled water of the period and of the period before it. They are asked
// for and written as one group.
namespace WaterPeriodCells {

struct Cells {
    QLatin1StringView period;
    QLatin1StringView consumption;
    QLatin1StringView recycled;
    QLatin1StringView prevConsumption;
    QLatin1StringView prevRecycled;

    // In the order they are asked for.
    std::vector<QLatin1StringView> group() const {
        return {consumption, recycled, prevConsumption, prevRecycled};
    }
};

// In the order a rotating tile shows them.
inline constexpr std::array<Cells, 4> all{{
    {TilePeriod::hours24, DataSetName::wc24h, DataSetName::wr24h, DataSetName::prevWc24h,
     DataSetName::prevWr24h},
    {TilePeriod::days7, DataSetName::wc7d, DataSetName::wr7d, DataSetName::prevWc7d,
     DataSetName::prevWr7d},
    {TilePeriod::days30, DataSetName::wc30d, DataSetName::wr30d, DataSetName::prevWc30d,
     DataSetName::prevWr30d},
    {TilePeriod::months12, DataSetName::wc12m, DataSetName::wr12m, DataSetName::prevWc12m,
     DataSetName::prevWr12m},
}};

} // namespace WaterPeriodCells
