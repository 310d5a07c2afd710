/*
 * Asks the controller for the data sets of a tile's refresh attempt and publishes the replies in
 * the cells. ask fetches one set, came or acceptsHourly judges the reply and doWrite stores it;
 * askTogether takes a whole group through these steps. daysDue and monthDue read only what the
 * cells already hold, to tell whether asking is worthwhile.
 */
#include "tiles/refresh/data_set_requests.h"

#include "data/dashboard_data.h"
#include "state/console_log.h"
#include "tiles/parts/series_rules.h"
#include "tiles/refresh/refresh_chain.h"

DataSetRequests::DataSetRequests(CellDirectory& cells, QPointer<QObject> guard,
                                 std::shared_ptr<ZelvoController> controller,
                                 PeriodWindows::Windows windows, SettingsDocument document)
    : cells_(cells), guard_(std::move(guard)), controller_(std::move(controller)),
      windows_(windows), document_(std::move(document)) {}

// A cell without a row in the table gives the same empty answer as a tile that is gone. The
// coroutine reads members after its wait, so this object must stay alive until the task ends.
QCoro::Task<std::optional<Json>> DataSetRequests::ask(QLatin1StringView cell) const {
    const DataSetTable::DataSet* set = DataSetTable::row(cell);
    if (!guard_ || !set) {
        co_return std::nullopt;
    }
    Json reply = co_await DashboardData::fetch(controller_, *set, windows_, meters(cell));
    // The tile may have gone while the fetch was waiting, so the check before it is not enough.
    if (!guard_) {
        co_return std::nullopt;
    }
    co_return reply;
}

bool DataSetRequests::came(QLatin1StringView cell, const Json& reply) const {
    return SeriesRules::allDataHere({&reply}) || meters(cell).isEmpty();
}

void DataSetRequests::doWrite(QLatin1StringView cell, Json series) const {
    if (guard_) {
        cells_.publish(cell, std::move(series));
    }
}

QCoro::Task<std::optional<bool>> DataSetRequests::askTogether(std::vector<QLatin1StringView> cells,
                                                              bool hourly) const {
    std::vector<Json> replies;
    bool all = true;
    for (const QLatin1StringView cell : cells) {
        std::optional<Json> reply = co_await ask(cell);
        if (!reply) {
            co_return std::nullopt;
        }
        // A reply that falls short does not end the loop. If the second of four is missing, the
        // other two are still asked for, but all stays false, nothing is written and the result is
        // false.
        all = all &&
              (hourly ? SeriesRules::acceptsHourly(present(cell), *reply) : came(cell, *reply));
        replies.push_back(std::move(*reply));
    }
    if (all) {
        // Each pass above added exactly one reply, so replies[i] belongs to cells[i]. Nothing
        // waits between the writes, so the group is published in one go.
        for (size_t i = 0; i < cells.size(); ++i) {
            doWrite(cells[i], std::move(replies[i]));
        }
    }
    co_return all;
}

QStringList DataSetRequests::meters(QLatin1StringView cell) const {
    const DataSetTable::DataSet* set = DataSetTable::row(cell);
    return set ? document_.list(set->meters) : QStringList();
}

bool DataSetRequests::daysDue(const QDateTime& now, QLatin1StringView cell, const QString& label,
                              const QString& remark) const {
    const Json series = present(cell);
    // A series without a latest day prints nothing, but is still judged below.
    if (const auto latest = SeriesRules::latestDay(series)) {
        ConsoleLog::line(label + QStringLiteral(" latestDate: ") + RefreshChain::text(*latest) +
                         remark);
    }
    return SeriesRules::dailyStale(now, series);
}

bool DataSetRequests::monthDue(const QDateTime& now, QLatin1StringView cell,
                               const QString& label) const {
    const Json series = present(cell);
    const bool due = SeriesRules::monthlyStale(now, series);
    if (const auto latest = SeriesRules::latestMonth(series)) {
        ConsoleLog::line(label + QStringLiteral(" latestDate: ") + RefreshChain::text(*latest) +
                         QStringLiteral(" canUpdate: ") +
                         (due ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return due;
}
