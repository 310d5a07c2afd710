/*
 * Runs one refresh attempt as a coroutine that asks for the tile's data sets one group after
 * another: 24 hours, 7 days, 30 days, the intensity year, then 12 months. The windows are worked
 * out once, from one time, before the first request. A group that brings too little only turns the
 * result false and the later groups are still asked, while an empty optional from a request ends
 * the attempt at once.
 */
#include "tiles/energy/energy_tile_refresh.h"

#include "app/app_context.h"
#include "data/data_set_names.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "tiles/energy/energy_tile_rules.h"
#include "tiles/parts/tile_categories.h"
#include "tiles/refresh/data_set_requests.h"
#include "tiles/refresh/refresh_chain.h"

#include <array>

namespace EnergyTileRefresh {
using namespace DataSetName;

QCoro::Task<bool> attempt(AppContext& context, QPointer<QObject> guard, Tile tile, QDateTime now) {
    CellDirectory& cells = context.cells();
    const Json energy = cells.document(CellName::energySettings);
    const auto oldestCell = cells.find<qint64>(QString(CellName::oldestEnergy));
    const qint64 oldest = oldestCell ? oldestCell->value() : 0;
    const DataSetRequests requests(cells, guard, context.current(),
                                   EnergyTileRules::windows(now, energy), SettingsDocument(energy));

    bool euiShown = EnergyTileRules::euiDisplay(energy, tile.tileKey);
    bool euiAvailable = false;
    if (euiShown) {
        euiAvailable = EnergyTileRules::euiAvailable(
            now, energy, oldest,
            EnergyTileRules::buildingArea(cells.document(CellName::buildingSettings)));
        // Only a 2x1 tile can lose its panel here. A 2x2 tile without enough history keeps
        // euiShown true while euiAvailable is false, which is why the request for the intensity
        // year tests both.
        euiShown = EnergyTileRules::keepsEuiDisplay(euiShown, euiAvailable, tile.dimensions.width(),
                                                    tile.dimensions.height());
    }

    bool complete = true;
    // The 24-hour pair has no due check, so each attempt that shows it asks again, unlike the
    // daily and monthly sets.
    if (TilePeriod::shows(tile.period, TilePeriod::hours24)) {
        const std::vector<QLatin1StringView> pair{energy24hState, energy24hPrevState};
        const auto came = co_await requests.askTogether(pair, true);
        // This tests whether there is an answer at all. A false inside the optional passes this
        // line and is folded into complete below.
        if (!came) {
            co_return false;
        }
        complete = complete && *came;
    }

    const QDate yesterday = now.date().addDays(-1);
    if (TilePeriod::shows(tile.period, TilePeriod::days7)) {
        ConsoleLog::line(QStringLiteral("yesterday: ") + RefreshChain::text(yesterday));
    }
    struct Daily {
        QLatin1StringView period, current, previous;
        const char* label;
    };
    const std::array<Daily, 2> dailies{
        Daily{TilePeriod::days7, energy7dState, energy7dPrevState, "7d"},
        Daily{TilePeriod::days30, energy30dState, energy30dPrevState, "30d"}};
    for (const Daily& daily : dailies) {
        // The period is tested first, so the due check runs only for a set the tile shows. A
        // skipped set leaves complete as it was and so does not cause another attempt.
        if (!TilePeriod::shows(tile.period, daily.period) ||
            !requests.daysDue(now, daily.current, QString::fromLatin1(daily.label))) {
            continue;
        }
        const std::vector<QLatin1StringView> pair{daily.current, daily.previous};
        const auto came = co_await requests.askTogether(pair, false);
        if (!came) {
            co_return false;
        }
        complete = complete && *came;
    }

    if (euiShown && euiAvailable && requests.monthDue(now, eui12mState, QStringLiteral("eui12m"))) {
        const std::optional<Json> year = co_await requests.ask(eui12mState);
        if (!year) {
            co_return false;
        }
        ConsoleLog::line(QStringLiteral("dtEuiEnd: ") +
                         RefreshChain::text(requests.windows().euiYear.to));
        // A reply that falls short is not written, and the same test then turns complete false.
        if (requests.came(eui12mState, *year)) {
            requests.doWrite(eui12mState, *year);
        }
        complete = complete && requests.came(eui12mState, *year);
    }

    if (TilePeriod::shows(tile.period, TilePeriod::months12) &&
        requests.monthDue(now, energy12mState, QStringLiteral("12m"))) {
        const std::vector<QLatin1StringView> pair{energy12mState, energy12mPrevState};
        const auto came = co_await requests.askTogether(pair, false);
        if (!came) {
            co_return false;
        }
        complete = complete && *came;
    }
    co_return complete;
}

} // namespace EnergyTileRefresh
