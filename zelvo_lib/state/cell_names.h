#pragma once

#include <QLatin1StringView>

#include <array>

// Names in the directory of named cells, except the dashboard's period data
// sets, which the dashboard names itself (data/data_set_names.h).
namespace CellName {

inline constexpr QLatin1StringView layoutSettings{"layoutSettings"};
inline constexpr QLatin1StringView buildingSettings{"buildingSettings"};
inline constexpr QLatin1StringView energySettings{"energySettings"};
inline constexpr QLatin1StringView carbonSettings{"carbonSettings"};
inline constexpr QLatin1StringView waterSettings{"waterSettings"};
inline constexpr QLatin1StringView airQualityRooms{"hwb_iaq"};
inline constexpr std::array<QLatin1StringView, 4> certificates{
    QLatin1StringView{"cert1"}, QLatin1StringView{"cert2"}, QLatin1StringView{"cert3"},
    QLatin1StringView{"cert4"}};
inline constexpr QLatin1StringView logo{"logo"};
inline constexpr QLatin1StringView oldestEnergy{"oldest_energy"};
inline constexpr QLatin1StringView controllerInfo{"controller_info"};

} // namespace CellName
