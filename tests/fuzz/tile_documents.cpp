// One document read as every tile reads its settings and data sets: the
// energy, water and carbon documents, the building's floor area, a reply to
// a data request and the series the graphs draw.
#include "fuzz_input.h"

#include "session/controller_api.h"
#include "tiles/carbon/carbon_document.h"
#include "tiles/energy/energy_tile_rules.h"
#include "tiles/parts/graph_tile_data.h"
#include "tiles/parts/series_rules.h"
#include "tiles/water/water_tile_rules.h"

#include <QDateTime>

namespace {

// A fixed time makes an input take the same path on every run; with the real clock, a failing
// input might not fail again.
const QDateTime now(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC);

// The results are dropped: these calls only have to return, whatever the document holds. One
// document fills every parameter, so a single input reaches all the readers.
void readAsEnergyDocument(const Json& document) {
    using namespace EnergyTileRules;
    using namespace SeriesRules;
    windows(now, document);
    // A missing date becomes 0, and the calls below have to cope with that too.
    const qint64 oldest = JsonValue::integer(document, "date").value_or(0);
    previousData(now, oldest);
    euiDisplay(document, QStringLiteral("1"));
    const qint64 area = buildingArea(document);
    euiAvailable(now, document, oldest, area);
    const double eui = euiValue(document, document);
    // Both namespaces opened above have a function of this name, so each call spells out which one
    // it means.
    rating(eui, EnergyTileRules::thresholds(document));
    SeriesRules::thresholds(document, "wc_rating_threshold", {});
    isValidData(document);
    allDataHere({&document});
    acceptsHourly(document, document);
    latestDay(document);
    latestMonth(document);
    dailyStale(now, document);
    monthlyStale(now, document);
}

// Each step feeds the next, as series, totals, rate text and threshold, so odd values in the input
// travel through the whole chain.
void readAsWaterDocument(const Json& document) {
    const Json series = WaterTileRules::seriesUnion(document, document);
    const WaterTileRules::Totals totals = WaterTileRules::totals(series, document);
    WaterTileRules::getThresholdString(WaterTileRules::rateText(totals), document);
}

void readAsGraphData(const Json& document) {
    for (const char* category : {"energy", "water", "carbonFp"}) {
        // The document is reduced once per category, and the total that comes out is formatted
        // whatever its size.
        const GraphTileData shown =
            GraphTileData::reduce(QString::fromLatin1(category), document, &document);
        shown.comparisonShown(true);
        shown.comparisonText();
        GraphTileData::formatNumber(shown.total);
    }
    GraphTileData::positionSum(document);
}

void readAsCarbonDocument(const Json& document) {
    CarbonDocument::years(document);
    // The levels come as pointers, so they are used while the document they were taken from is
    // still alive.
    for (const Json* level : CarbonDocument::levels(document)) {
        CarbonDocument::values(*level);
    }
}

void readAsReply(const Json& document) {
    // The same reply is read under each command word, so an input shaped for one is also tried
    // against the others.
    for (const char* word : {"get24h_meter", "daily_meter", "monthly_meter", "oldest_meter"}) {
        ControllerApi::functionReply(document, QString::fromLatin1(word));
    }
    ControllerApi::dataReply(document, QStringLiteral("read_json"));
    ControllerApi::commandReply(document, QStringLiteral("save_json"));
}

} // namespace

// Text that does not parse ends the run early; otherwise the readers run in turn on the same
// unchanged document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzzDocument(data, size);
    if (!document) {
        return 0;
    }
    readAsEnergyDocument(*document);
    readAsWaterDocument(*document);
    readAsGraphData(*document);
    readAsCarbonDocument(*document);
    readAsReply(*document);
    return 0;
}
