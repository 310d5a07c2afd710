#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <array>

// The category codes a tile of the layout document can take.
namespace TileCategory {

inline constexpr QLatin1StringView energy{"energy_ef"};
inline constexpr QLatin1StringView water{"water_ef"};
inline constexpr QLatin1StringView carbon{"carbon_fp"};
inline constexpr QLatin1StringView health{"health_wb"};
inline constexpr std::array<QLatin1StringView, 4> all{energy, water, carbon, health};

inline bool isKnown(QStringView code) {
    for (const QLatin1StringView known : all) {
        if (code == known) {
            return true;
        }
    }
    return false;
}

} // namespace TileCategory
