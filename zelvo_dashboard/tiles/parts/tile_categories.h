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

// The period codes of a tile's entry; "rotate" shows every period in turn.
namespace TilePeriod {

inline constexpr QLatin1StringView hours24{"24_hours"};
inline constexpr QLatin1StringView days7{"7_days"};
inline constexpr QLatin1StringView days30{"30_days"};
inline constexpr QLatin1StringView months12{"12_months"};
inline constexpr QLatin1StringView rotate{"rotate"};
// In the order a rotating tile shows them.
inline constexpr std::array<QLatin1StringView, 4> all{hours24, days7, days30, months12};

// Whether a tile of that period shows the period.
inline bool shows(QStringView tilePeriod, QLatin1StringView period) {
    return tilePeriod == period || tilePeriod == rotate;
}

} // namespace TilePeriod
