/*
 * Fills the cells of an AppContext with demo data, so that tiles can be shown from it. Energy and
 * water share one path: a meter history is built for the fixed time of clock(), cut to the window
 * of each data set and published beside the settings document. Carbon publishes its document
 * alone, while air quality goes through a controller object that takes the points and rooms.
 * layout() stands apart and touches no context: it turns a pattern into the JSON of its tile
 * positions.
 */
#include "tile_samples.h"

#include "app/app_context.h"
#include "data/data_set_table.h"
#include "demo_data.h"
#include "meter_history.h"
#include "point_catalog.h"
#include "session/zelvo_controller.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "tiles/layout/layout_patterns.h"
#include "tiles/parts/tile_categories.h"

#include <QCoro/QCoroTask>
#include <array>

namespace TileSamples {
namespace {

// The series of one data set as the controller's reply reduces to it.
Json seriesOf(const MeterHistory& history, const QStringList& meters,
              const DataSetTable::DataSet& set, const PeriodWindows::Windows& windows,
              const QDateTime& now) {
    // The result maps meter ids to values, in a form that follows the period: 24 hourly values,
    // days or months. A period with neither an hour nor a day window adds no entry, and an empty
    // meter list gives an empty object.
    Json series = Json::object();
    for (const QString& id : meters) {
        const std::string key = JsonValue::toStd(id);
        if (const auto hours = windows.hours(set.period)) {
            const Json byClock = history.hoursByClock(id, hours->date, hours->hour, now);
            Json values = Json::array();
            for (int i = 0; i < 24; ++i) {
                // byClock is indexed by hour of the day, but the series must begin at the window's
                // first hour. With a start at 15, i = 0 reads hour 15, i = 8 reads 23, i = 9 wraps
                // to 0 and i = 23 ends at 14.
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

MeterHistory demoHistory(const QDateTime& now) {
    MeterHistory made(MeterHistory::oldestFor(now));
    const PointCatalog points = PointCatalog::demo(now);
    for (const PointCatalog::Meter& meter : points.meters()) {
        made.addMeter(meter.id, meter.profile);
    }
    return made;
}

// Publishes the document and the data sets of one source as the controller
// gives them.
void publishSource(AppContext& access, DataSetTable::Source source, const Json& document) {
    // One `now` serves the clock cell, the history and the windows, so the times shown by tiles
    // match the values they plot.
    const QDateTime now = clock();
    access.cells().dateTimeInfo()->set(now);
    const MeterHistory history = demoHistory(now);
    const SettingsDocument settings(document);
    access.cells().publish(DataSetTable::document(source), document);
    access.cells().set(QString(CellName::oldestEnergy),
                       StateCell<qint64>::of(history.oldestDate()));
    const PeriodWindows::Windows windows = PeriodWindows::at(now, settings.number("eui_period"));
    for (const DataSetTable::DataSet& set : DataSetTable::rows) {
        if (set.source == source) {
            // set.meters names the setting that lists the meter ids, so the document decides which
            // meters appear. Emptying such a list, as the lean water variant does, leaves nothing
            // to loop over.
            access.cells().publish(set.cell,
                                   seriesOf(history, settings.list(set.meters), set, windows, now));
        }
    }
}

} // namespace

std::unique_ptr<AppContext> makeContext(const QString& dataDir) {
    AppContextConfig config;
    config.dataDir = dataDir;
    config.secretsBackend = ProtectedStore::Backend::File;
    auto context = std::make_unique<AppContext>(std::move(config));
    QCoro::waitFor(context->stringTable().loadStringTable());
    return context;
}

QDateTime clock() {
    // A fixed UTC time keeps the samples the same on whatever day and in whatever time zone they
    // are run.
    return {QDate(2024, 3, 15), QTime(14, 35), Qt::UTC};
}

void publishEnergy(AppContext& access) {
    Json energy = DemoData::energy();
    // Replaces whatever the demo document holds under this key.
    energy["eui_display"] = Json{{"1", true}, {"3", true}};
    access.cells().publish(CellName::buildingSettings, DemoData::building());
    publishSource(access, DataSetTable::Energy, energy);
}

void publishWater(AppContext& access, Variant variant) {
    Json water = DemoData::water();
    if (variant == Variant::Lean) {
        water["wr_meter"] = Json::array();
    }
    publishSource(access, DataSetTable::Water, water);
}

void publishCarbon(AppContext& access, Variant variant) {
    Json carbon = DemoData::carbon(clock().date().year());
    if (variant == Variant::Lean) {
        // Copied first because the next line overwrites levelData. The demo's level 2 becomes the
        // lean building's sole level, under the key 1.
        Json levels = carbon["levelData"];
        carbon["levelData"] = Json{{"1", levels["2"]}};
    }
    access.cells().publish(CellName::carbonSettings, carbon);
}

void publishAirQuality(AppContext& access, Variant variant) {
    PointCatalog points = PointCatalog::demo(clock());
    Json rooms = DemoData::airQuality(points);
    if (variant == Variant::Lean) {
        // A room whose every sensor is offline.
        Json plant = Json::array();
        // These points must join the catalogue before createPointList reads it below. The suffix
        // of the id picks the usage: plant-temp becomes temp, plant-co2 becomes co2.
        for (const char* id : {"plant-temp", "plant-co2"}) {
            points.addPoint(QString::fromLatin1(id),
                            Json{{"name", id},
                                 {"usage", std::string(id).ends_with("temp") ? "temp" : "co2"},
                                 {"av", 21.5},
                                 {"comm_stat", false}});
            plant.push_back(Json{{"id", id}, {"threshold_yellow", 20}, {"threshold_red", 26}});
        }
        rooms["Plant room"] = plant;
    }
    ZelvoControllerIdentity identity;
    identity.name = QStringLiteral("Samples");
    auto controller = std::make_shared<ZelvoController>(nullptr, access.cells().logoutReason(),
                                                        access.cells().dateTimeInfo(),
                                                        ConnectionSettings{}, identity);
    controller->createPointList(points.points());
    // The room entries refer to points by id, so the point list is given first. The keys are
    // fetched before the move below, which leaves this pointer empty.
    const QStringList keys = controller->api().takeRoomIaqData(rooms);
    access.setCurrent(std::move(controller));
    access.cells().set(QString(CellName::airQualityRooms), StateCell<QStringList>::of(keys));
}

void publishAll(AppContext& access, Variant variant) {
    publishEnergy(access);
    publishWater(access, variant);
    publishCarbon(access, variant);
    publishAirQuality(access, variant);
}

Json layout(const QString& pattern, const QString& category) {
    static constexpr std::array periods{"rotate", "24_hours", "7_days", "30_days", "12_months"};
    Json positions = Json::object();
    // An unknown pattern is no error: its name is returned with an empty positionData.
    if (const LayoutPattern* found = LayoutPatterns::find(pattern)) {
        for (int position = 1; position <= found->tileCount(); ++position) {
            const TilePlacement& place = found->tiles.at(position - 1);
            const QString cat =
                category.isEmpty()
                    ? QString(TileCategory::all.at(static_cast<size_t>(position - 1) %
                                                   TileCategory::all.size()))
                    : category;
            Json entry{
                {"width", place.width}, {"height", place.height}, {"cat", JsonValue::toStd(cat)}};
            if (cat == TileCategory::energy || cat == TileCategory::water) {
                // Positions count from 1 and indexes from 0, so position 5 takes index 4,
                // 12_months, and position 6 wraps round to rotate. The index follows the position,
                // so a tile without a period still uses up its turn.
                entry["period"] = periods.at(static_cast<size_t>(position - 1) % periods.size());
            }
            positions[std::to_string(position)] = entry;
        }
    }
    return Json{{"pattern", JsonValue::toStd(pattern)}, {"positionData", positions}};
}

} // namespace TileSamples
