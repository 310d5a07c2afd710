#include "tiles/water/water_tile_refresh.h"

#include "app/app_context.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "tiles/parts/series_rules.h"
#include "tiles/refresh/data_set_requests.h"
#include "tiles/refresh/refresh_chain.h"
#include "tiles/water/water_period_cells.h"

namespace WaterTileRefresh {
namespace {

// The consumption set tells when a period is due; without consumption
// meters it stays empty, and the recycled set tells instead.
bool due(const QDateTime& now, const WaterPeriodCells::Cells& cells,
         const DataSetRequests& requests) {
    if (cells.period == TilePeriod::hours24) {
        return true;
    }
    const QLatin1StringView cell =
        requests.meters(cells.consumption).isEmpty() ? cells.recycled : cells.consumption;
    if (cells.period == TilePeriod::months12) {
        return requests.monthDue(now, cell, QStringLiteral("12m"));
    }
    return requests.daysDue(
        now, cell, cells.period == TilePeriod::days7 ? QStringLiteral("7d") : QStringLiteral("30d"),
        QStringLiteral(" canUpdate: true"));
}

} // namespace

QCoro::Task<bool> attempt(AppContext& context, QPointer<QObject> guard, QString period,
                          QDateTime now) {
    const SettingsDocument water(context.cells().document(CellName::waterSettings));
    const DataSetRequests requests(context.cells(), guard, context.current(),
                                   PeriodWindows::at(now), water);
    ConsoleLog::line(QStringLiteral("yesterday: ") + RefreshChain::text(now.date().addDays(-1)));
    // Without any meter there is nothing to ask for, and asking again
    // would never bring more.
    const bool noMeters = water.list("wc_meter").isEmpty() && water.list("wr_meter").isEmpty();
    bool complete = true;
    for (const WaterPeriodCells::Cells& cells : WaterPeriodCells::all) {
        if (!TilePeriod::shows(period, cells.period) || noMeters || !due(now, cells, requests)) {
            continue;
        }
        const auto came =
            co_await requests.askTogether(cells.group(), cells.period == TilePeriod::hours24);
        if (!came) {
            co_return false;
        }
        complete = complete && *came;
    }
    co_return complete;
}

} // namespace WaterTileRefresh
