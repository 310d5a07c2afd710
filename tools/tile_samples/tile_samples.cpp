#include "tile_samples.h"

#include "data/data_set_table.h"
#include "demo_data.h"
#include "meter_history.h"
#include "point_catalog.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "state/global_access.h"
#include "tiles/layout_patterns.h"

#include <array>

namespace TileSamples {
namespace {

// The series of one data set as the controller's reply reduces to it.
Json seriesOf(const MeterHistory& history, const QStringList& meters,
              const DataSetTable::DataSet& set, const PeriodWindows::Windows& windows,
              const QDateTime& now) {
    Json series = Json::object();
    for (const QString& id : meters) {
        const std::string key = JsonValue::toStd(id);
        if (const auto hours = windows.hours(set.period)) {
            const Json byClock = history.hoursByClock(id, hours->date, hours->hour, now);
            Json values = Json::array();
            for (int i = 0; i < 24; ++i) {
                values.push_back(byClock[static_cast<size_t>((hours->hour + i) % 24)]);
            }
            series[key] = values;
        } else if (const auto days = windows.days(set.period);
                   days && set.request == DataSetTable::Daily) {
            series[key] = history.days(id, days->from, days->to, now);
        } else if (days) {
            series[key] = history.months(id, days->from, days->to, now);
        }
    }
    return series;
}

} // namespace

QDateTime clock() {
    return {QDate(2024, 3, 15), QTime(14, 35), Qt::UTC};
}

void publishEnergy() {
    GlobalAccess& access = GlobalAccess::rsys();
    const QDateTime now = clock();
    access.dateTimeInfo()->set(now);
    const MeterHistory history = [&now] {
        MeterHistory made(MeterHistory::oldestFor(now));
        const PointCatalog points = PointCatalog::demo(now);
        for (const PointCatalog::Meter& meter : points.meters()) {
            made.addMeter(meter.id, meter.profile);
        }
        return made;
    }();
    Json energy = DemoData::energy();
    energy["eui_display"] = Json{{"1", true}, {"3", true}};
    const SettingsDocument document(energy);
    access.publish(CellName::energySettings, energy);
    access.publish(CellName::buildingSettings, DemoData::building());
    access.setProvider(QString(CellName::oldestEnergy),
                       StateCell<qint64>::of(history.oldestDate()));
    const PeriodWindows::Windows windows = PeriodWindows::at(now, document.number("eui_period"));
    for (const DataSetTable::DataSet& set : DataSetTable::rows) {
        if (set.source == DataSetTable::Energy) {
            access.publish(set.cell,
                           seriesOf(history, document.list(set.meters), set, windows, now));
        }
    }
}

Json energyLayout(const QString& pattern) {
    static constexpr std::array periods{"rotate", "24_hours", "7_days", "30_days", "12_months"};
    Json positions = Json::object();
    if (const LayoutPattern* found = LayoutPatterns::find(pattern)) {
        for (int position = 1; position <= found->tileCount(); ++position) {
            const TilePlacement& place = found->tiles.at(position - 1);
            positions[std::to_string(position)] =
                Json{{"width", place.width},
                     {"height", place.height},
                     {"cat", "energy_ef"},
                     {"period", periods.at(static_cast<size_t>(position - 1) % periods.size())}};
        }
    }
    return Json{{"pattern", JsonValue::toStd(pattern)}, {"positionData", positions}};
}

} // namespace TileSamples
