#include "tiles/water/water_tile_refresh.h"

#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/global_access.h"
#include "tiles/parts/series_rules.h"
#include "tiles/refresh/data_set_requests.h"
#include "tiles/refresh/refresh_chain.h"
#include "tiles/water/water_period_cells.h"

namespace WaterTileRefresh {
namespace {

// The 7-day and 30-day sets are due once yesterday has passed the latest
// day of their consumption.
bool daysDue(const QDateTime& now, QLatin1StringView cell, const QString& label) {
    const Json series = DataSetRequests::present(cell);
    if (const auto latest = SeriesRules::latestDay(series)) {
        ConsoleLog::line(label + QStringLiteral(" latestDate: ") + RefreshChain::text(*latest) +
                         QStringLiteral(" canUpdate: true"));
    }
    return SeriesRules::dailyStale(now, series);
}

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
        return DataSetRequests::monthDue(now, cell, QStringLiteral("12m"));
    }
    return daysDue(now, cell,
                   cells.period == TilePeriod::days7 ? QStringLiteral("7d")
                                                     : QStringLiteral("30d"));
}

} // namespace

QCoro::Task<bool> attempt(QPointer<QObject> guard, QString period, QDateTime now) {
    const SettingsDocument water(DataSetRequests::present(CellName::waterSettings));
    const DataSetRequests requests(guard, GlobalAccess::rsys().current(), PeriodWindows::at(now),
                                   water);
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
