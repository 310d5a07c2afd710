/*
 * Works out the energy tile's decisions as plain functions of their arguments, with no state kept
 * between calls. The windows and the building area feed the availability check, its result helps
 * decide whether the panel keeps its place, and the computed intensity feeds the rating.
 */
#include "tiles/energy/energy_tile_rules.h"

#include "settings/settings_document.h"
#include "state/checked_number.h"
#include "tiles/parts/graph_tile_data.h"

#include <numeric>

namespace EnergyTileRules {

PeriodWindows::Windows windows(const QDateTime& now, const Json& energyDocument) {
    return PeriodWindows::at(now, SettingsDocument(energyDocument).number("eui_period"));
}

bool euiDisplay(const Json& energyDocument, const QString& tileKey) {
    const Json display = SettingsDocument(energyDocument).object("eui_display");
    return JsonValue::boolean(display, JsonValue::toStd(tileKey)).value_or(false);
}

qint64 buildingArea(const Json& buildingDocument) {
    const std::optional<double> size = SettingsDocument(buildingDocument).decimal("size");
    // A missing size and one that cannot be converted both end as 0, which euiAvailable takes as
    // no floor area.
    return size ? CheckedNumber::whole<qint64>(*size).value_or(0) : 0;
}

bool euiAvailable(const QDateTime& now, const Json& energyDocument, qint64 oldestRecord,
                  qint64 buildingArea) {
    const QDate from = windows(now, energyDocument).euiYear.from;
    return SeriesRules::historyBefore(now, from, 0, oldestRecord) && buildingArea != 0;
}

bool keepsEuiDisplay(bool euiDisplay, bool euiAvailable, int width, int height) {
    // An unavailable 2x1 fails all three alternatives and drops the panel; 1x1 passes on its width
    // and 2x2 on its height.
    return euiDisplay && (euiAvailable || width != 2 || height != 1);
}

SeriesRules::Thresholds thresholds(const Json& energyDocument) {
    return SeriesRules::thresholds(energyDocument, "eui_rating_threshold", {});
}

double euiValue(const Json& euiSeries, const Json& buildingDocument) {
    const std::vector<double> combined =
        euiSeries.is_object() ? GraphTileData::positionSum(euiSeries) : std::vector<double>();
    // The 0.0 start keeps the sum in double; an int 0 would cut off fractions at each step.
    const double total = std::accumulate(combined.begin(), combined.end(), 0.0);
    return total / SettingsDocument(buildingDocument).size().value_or(1.0);
}

QString rating(double eui, const SeriesRules::Thresholds& thresholds) {
    // The limits are exclusive: with 50 and 100, a value of 50 rates good and 100 rates moderate.
    if (eui < thresholds.excellent) {
        return QStringLiteral("excellent");
    }
    if (eui < thresholds.good) {
        return QStringLiteral("good");
    }
    return QStringLiteral("moderate");
}

} // namespace EnergyTileRules
