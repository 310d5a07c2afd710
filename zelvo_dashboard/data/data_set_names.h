/*
 * Fixes the cell names of the energy and water period data sets as compile-time views of string
 * literals, so a copied name stays valid for the whole run. The table in data_set_table.h gives
 * each name its source, meter list and window, and the kept-figures file uses the same text as its
 * JSON keys. Changing a text therefore orphans figures stored under the old one, and two equal
 * texts would make the table's lookup find just the first.
 */
#pragma once

#include <QLatin1StringView>

// The names under which the dashboard publishes its period data sets; the
// tiles read them under the same names.
namespace DataSetName {

inline constexpr QLatin1StringView energy24hState{"energy24hState"};
inline constexpr QLatin1StringView energy7dState{"energy7dState"};
inline constexpr QLatin1StringView energy30dState{"energy30dState"};
inline constexpr QLatin1StringView energy12mState{"energy12mState"};
inline constexpr QLatin1StringView energy24hPrevState{"energy24hPrevState"};
inline constexpr QLatin1StringView energy7dPrevState{"energy7dPrevState"};
inline constexpr QLatin1StringView energy30dPrevState{"energy30dPrevState"};
inline constexpr QLatin1StringView energy12mPrevState{"energy12mPrevState"};
// Covers the EuiYear window, not Months12, and has no previous-period partner.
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

} // namespace DataSetName
