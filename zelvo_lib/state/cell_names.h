#pragma once

#include <QLatin1StringView>

#include <array>

// Every name published in the directory of named cells.
namespace CellName {

inline constexpr QLatin1StringView layoutSettings{"layoutSettings"};
inline constexpr QLatin1StringView buildingSettings{"buildingSettings"};
inline constexpr QLatin1StringView energySettings{"energySettings"};
inline constexpr QLatin1StringView carbonSettings{"carbonSettings"};
inline constexpr QLatin1StringView waterSettings{"waterSettings"};
inline constexpr QLatin1StringView hwbIaq{"hwb_iaq"};
inline constexpr std::array<QLatin1StringView, 4> certificates{
    QLatin1StringView{"cert1"}, QLatin1StringView{"cert2"}, QLatin1StringView{"cert3"},
    QLatin1StringView{"cert4"}};
inline constexpr QLatin1StringView logo{"logo"};
inline constexpr QLatin1StringView oldestEnergy{"oldest_energy"};
inline constexpr QLatin1StringView controllerInfo{"controller_info"};

inline constexpr QLatin1StringView energy24hState{"energy24hState"};
inline constexpr QLatin1StringView energy7dState{"energy7dState"};
inline constexpr QLatin1StringView energy30dState{"energy30dState"};
inline constexpr QLatin1StringView energy12mState{"energy12mState"};
inline constexpr QLatin1StringView energy24hPrevState{"energy24hPrevState"};
inline constexpr QLatin1StringView energy7dPrevState{"energy7dPrevState"};
inline constexpr QLatin1StringView energy30dPrevState{"energy30dPrevState"};
inline constexpr QLatin1StringView energy12mPrevState{"energy12mPrevState"};
inline constexpr QLatin1StringView eui12mState{"eui12mState"};

inline constexpr QLatin1StringView wc24h{"wc_24h"};
inline constexpr QLatin1StringView wc7d{"wc_7d"};
inline constexpr QLatin1StringView wc30d{"wc_30d"};
inline constexpr QLatin1StringView wc12m{"wc_12m"};
inline constexpr QLatin1StringView wr24h{"wr_24h"};
inline constexpr QLatin1StringView wr7d{"wr_7d"};
inline constexpr QLatin1StringView wr30d{"wr_30d"};
inline constexpr QLatin1StringView wr12m{"wr_12m"};
inline constexpr QLatin1StringView prevWc24h{"prev_wc_24h"};
inline constexpr QLatin1StringView prevWc7d{"prev_wc_7d"};
inline constexpr QLatin1StringView prevWc30d{"prev_wc_30d"};
inline constexpr QLatin1StringView prevWc12m{"prev_wc_12m"};
inline constexpr QLatin1StringView prevWr24h{"prev_wr_24h"};
inline constexpr QLatin1StringView prevWr7d{"prev_wr_7d"};
inline constexpr QLatin1StringView prevWr30d{"prev_wr_30d"};
inline constexpr QLatin1StringView prevWr12m{"prev_wr_12m"};

} // namespace CellName
