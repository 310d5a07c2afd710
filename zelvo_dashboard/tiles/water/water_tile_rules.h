#pragma once

#include "state/json.h"
#include "tiles/parts/series_rules.h"

#include <QDateTime>
#include <QSize>
#include <QString>

// What the water tile decides without widgets: the history flags, the
// recycling rate of a period and its rating, and how a tile of a size lays
// its parts out.
namespace WaterTileRules {

// Like the energy tile's, except that the 24-hour comparison needs the
// history only from the previous window's own start.
SeriesRules::PreviousData previousData(const QDateTime& now, qint64 oldestRecord);

// Every point of both series, the first's before the second's.
Json seriesUnion(const Json& first, const Json& second);

struct Totals {
    double total = 0;    // consumption and recycled together
    double recycled = 0; // recycled alone
};
Totals totals(const Json& consumption, const Json& recycled);

// "0" for a period without any water, else the recycled share in percent
// with two decimals.
QString rateText(const Totals& totals);

// The water document's "wr_rating_threshold"; without it 20 and 5 percent.
SeriesRules::Thresholds thresholds(const Json& waterDocument);

// "excellent" above the excellent threshold, "good" above the good one, else
// "moderate" (a rate on a threshold falls to the lower rating); "" without a
// water document.
QString getThresholdString(const QString& rateText, const Json& waterDocument);

// A period can be shown when its consumption or its recycled water came for
// both the period and the one before.
bool allDataHere(const Json& consumption, const Json& recycled, const Json& prevConsumption,
                 const Json& prevRecycled);

// The parts of one period of a tile of a size, in the order they stand.
struct Arrangement {
    bool vertical = false; // a column rather than a row
    bool divider = false;
    bool donut = false;
    // A share kept free beside or below the graph.
    bool emptyShare = false;
    // The graph body's narrow-tile rule.
    bool smallGraph = false;
};
Arrangement arrangement(QSize dimensions, bool recycledMeters);

// Every size but 1x1 has room for the recycling rate.
bool recyclingShown(QSize dimensions);

} // namespace WaterTileRules
