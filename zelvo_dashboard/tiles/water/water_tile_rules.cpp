/*
 * Settles a period's recycled share as text first and rates that text afterwards, so the rating
 * follows the rounded figure. Series are reduced to sums here, while reading the thresholds and
 * the longer history flags is left to SeriesRules. Everything works on its arguments alone, with
 * no state kept between calls.
 */
#include "tiles/water/water_tile_rules.h"

#include "data/period_windows.h"
#include "settings/settings_document.h"
#include "tiles/parts/graph_tile_data.h"

#include <numeric>

namespace WaterTileRules {
namespace {

// A series that is not an object, such as null before its data came, counts as 0.
double sumOf(const Json& series) {
    if (!series.is_object()) {
        return 0;
    }
    const std::vector<double> combined = GraphTileData::positionSum(series);
    return std::accumulate(combined.begin(), combined.end(), 0.0);
}

bool filled(const Json& series) {
    return series.is_object() && !series.empty();
}

} // namespace

SeriesRules::PreviousData previousData(const QDateTime& now, qint64 oldestRecord) {
    SeriesRules::PreviousData flags = SeriesRules::previousData(now, oldestRecord);
    const PeriodWindows::Hours previous = PeriodWindows::at(now).hours24Prev;
    // Starting from a copy of now keeps its time zone. Only the 24-hour flag is replaced, and a
    // start equal to the oldest record's time gives false.
    QDateTime start = now;
    start.setDate(previous.date);
    start.setTime(QTime(previous.hour, 0));
    flags.hours24 = start > SeriesRules::oldestRecordTime(oldestRecord, now);
    return flags;
}

Json seriesUnion(const Json& first, const Json& second) {
    Json points = Json::object();
    for (const Json* series : {&first, &second}) {
        if (series->is_object()) {
            for (const auto& [key, values] : series->items()) {
                // A key found in both series ends with the second's values; they are not added.
                points[key] = values;
            }
        }
    }
    return points;
}

Totals totals(const Json& consumption, const Json& recycled) {
    const double recycledSum = sumOf(recycled);
    return {sumOf(consumption) + recycledSum, recycledSum};
}

QString rateText(const Totals& totals) {
    if (totals.total == 0) {
        return QStringLiteral("0");
    }
    return QString::number(totals.recycled / totals.total * 100, 'f', 2);
}

SeriesRules::Thresholds thresholds(const Json& waterDocument) {
    return SeriesRules::thresholds(waterDocument, "wr_rating_threshold", {20, 5});
}

QString getThresholdString(const QString& rateText, const Json& waterDocument) {
    if (!waterDocument.is_object() || waterDocument.empty()) {
        return QString();
    }
    // Rounding comes first: with limits 20 and 5, a share of 20.004 arrives as "20.00" and rates
    // "good".
    const double rate = rateText.toDouble();
    const SeriesRules::Thresholds limits = thresholds(waterDocument);
    if (rate > limits.excellent) {
        return QStringLiteral("excellent");
    }
    if (rate > limits.good) {
        return QStringLiteral("good");
    }
    return QStringLiteral("moderate");
}

bool allDataHere(const Json& consumption, const Json& recycled, const Json& prevConsumption,
                 const Json& prevRecycled) {
    // Both halves must come from one kind of water; current consumption with only earlier recycled
    // water does not count.
    return (filled(consumption) && filled(prevConsumption)) ||
           (filled(recycled) && filled(prevRecycled));
}

bool recyclingShown(QSize dimensions) {
    return dimensions != QSize(1, 1);
}

Arrangement arrangement(QSize dimensions, bool recycledMeters) {
    const int width = dimensions.width();
    const bool recycling = recyclingShown(dimensions);
    Arrangement parts;
    // 2x2 becomes a column through the height test, though it is not taller than wide.
    parts.vertical = dimensions.height() > width || dimensions.height() == 2;
    parts.smallGraph = width == 1 || (recycling && recycledMeters);
    if (parts.vertical) {
        parts.divider = true;
        parts.donut = recycledMeters;
        parts.emptyShare = !recycledMeters;
        return parts;
    }
    // Without recycled meters, 2x1 gets the graph alone, while 3x1 gets a divider and an empty
    // share.
    parts.divider = width != 1 && !(width == 2 && !recycledMeters);
    parts.emptyShare = recycling && !recycledMeters && width != 2;
    parts.donut = recycling && recycledMeters;
    return parts;
}

} // namespace WaterTileRules
