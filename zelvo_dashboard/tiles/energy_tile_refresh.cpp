/*
 * Carries out one refresh attempt for an energy tile, reading settings and stored series from
 * global cells and publishing accepted replies back to them. One Requests object holds the guard,
 * controller, windows and meters for the whole attempt, and askPair uses it to fetch a period with
 * its predecessor. Sets are asked in sequence, each next one only after the last has been dealt
 * with. An empty optional means the attempt must stop; a false result inside it means data is
 * still lacking and the remaining sets go on.
 */
#include "tiles/energy_tile_refresh.h"

#include "data/dashboard_data.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/global_access.h"
#include "tiles/energy_tile_rules.h"
#include "tiles/refresh_chain.h"
#include "tiles/tile_categories.h"

#include <array>

namespace EnergyTileRefresh {
namespace {

using namespace DataSetName;

Json present(QLatin1StringView cell) {
    // A cell that holds nothing yet reads as an empty object, so the callers can look up members
    // without a null test.
    const JsonSnapshot value = GlobalAccess::rsys().jsonCell(cell)->value();
    return value ? *value : Json::object();
}

// What every request of one attempt shares. The guard says whether the tile
// still shows; once it is gone nothing more is asked or written.
struct Requests {
    // A QPointer turns null by itself when the object it watches is destroyed, which is what lets
    // code resumed after a wait notice it.
    QPointer<QObject> guard;
    std::shared_ptr<ZelvoController> controller;
    PeriodWindows::Windows windows;
    QStringList meters;

    // Nothing once the tile is gone.
    QCoro::Task<std::optional<Json>> ask(QLatin1StringView cell) const {
        const DataSetTable::DataSet* set = DataSetTable::row(cell);
        // A cell name without a row in the table gives the same empty result as a vanished tile,
        // so it too ends the attempt.
        if (!guard || !set) {
            co_return std::nullopt;
        }
        Json reply = co_await DashboardData::fetch(controller, *set, windows, meters);
        // The tile can be destroyed while the fetch is suspended, so the test made before it no
        // longer holds and is repeated.
        if (!guard) {
            co_return std::nullopt;
        }
        co_return reply;
    }

    // Whether a daily or monthly reply brought the period. Without meters an
    // empty series is the whole answer: asking again cannot bring more.
    bool came(const Json& reply) const {
        return EnergyTileRules::allDataHere({&reply}) || meters.isEmpty();
    }

    // Takes the series by value and moves it on. Callers pass a copy of their reply, which they
    // can still examine afterwards, as the intensity step does.
    void doWrite(QLatin1StringView cell, Json series) const {
        if (guard) {
            GlobalAccess::rsys().publish(cell, std::move(series));
        }
    }
};

// A period and the period before it, asked for together and written only
// when both came. Nothing when the tile went.
struct Pair {
    bool current = true;
    bool previous = true;
};

// Keeps only a reference to the requests across its waits, so the caller's object has to outlive
// the task; attempt ensures this by awaiting the task at once.
QCoro::Task<std::optional<Pair>> askPair(const Requests& requests, QLatin1StringView current,
                                         QLatin1StringView previous, bool hourly) {
    const std::optional<Json> now = co_await requests.ask(current);
    if (!now) {
        co_return std::nullopt;
    }
    const std::optional<Json> before = co_await requests.ask(previous);
    if (!before) {
        co_return std::nullopt;
    }
    Pair came;
    if (hourly) {
        // The stored series are read here, after both replies are in, so each reply is compared
        // with what its cell holds now and not with what it held before the wait.
        came = {EnergyTileRules::acceptsHourly(present(current), *now),
                EnergyTileRules::acceptsHourly(present(previous), *before)};
    } else {
        came = {requests.came(*now), requests.came(*before)};
    }
    // If the current period came and the previous one did not, neither is written: the two cells
    // are not left describing different windows, and the caller sees the missing half in the
    // returned Pair.
    if (came.current && came.previous) {
        requests.doWrite(current, *now);
        requests.doWrite(previous, *before);
    }
    co_return came;
}

// The 7-day and 30-day sets are due once yesterday has passed their latest day.
bool daysDue(const QDateTime& now, QLatin1StringView cell, const QString& label) {
    // Callers pass the current period's cell, so that series alone decides whether both halves of
    // the pair are asked for.
    const Json series = present(cell);
    if (const auto latest = EnergyTileRules::latestDay(series)) {
        ConsoleLog::line(label + QStringLiteral(" latestDate: ") + RefreshChain::text(*latest));
    }
    return EnergyTileRules::dailyStale(now, series);
}

// The 12-month and intensity sets are due in a month after their latest one.
bool monthDue(const QDateTime& now, QLatin1StringView cell, const QString& label) {
    const Json series = present(cell);
    // Worked out before the log block, because a series without a latest month logs nothing but
    // still needs an answer.
    const bool due = EnergyTileRules::monthlyStale(now, series);
    if (const auto latest = EnergyTileRules::latestMonth(series)) {
        ConsoleLog::line(label + QStringLiteral(" latestDate: ") + RefreshChain::text(*latest) +
                         QStringLiteral(" canUpdate: ") +
                         (due ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return due;
}

} // namespace

// The guard, tile and time are taken by value and so live in the coroutine's frame; references
// could dangle once the caller moves on during a wait.
QCoro::Task<bool> attempt(QPointer<QObject> guard, Tile tile, QDateTime now) {
    GlobalAccess& access = GlobalAccess::rsys();
    const Json energy = present(CellName::energySettings);
    const SettingsDocument document(energy);
    const QStringList meters = document.list("meter");
    const auto oldestCell = access.getProvider<qint64>(QString(CellName::oldestEnergy));
    const qint64 oldest = oldestCell ? oldestCell->value() : 0;
    // All windows come from the one now given, so the sets of an attempt agree even if the clock
    // passes an hour or midnight during the waits.
    const Requests requests{guard, access.current(), EnergyTileRules::windows(now, energy), meters};

    bool euiShown = EnergyTileRules::euiDisplay(energy, tile.tileKey);
    bool euiAvailable = false;
    if (euiShown) {
        euiAvailable = EnergyTileRules::euiAvailable(
            now, energy, oldest,
            EnergyTileRules::buildingArea(present(CellName::buildingSettings)));
        euiShown = EnergyTileRules::keepsEuiDisplay(euiShown, euiAvailable, tile.dimensions.width(),
                                                    tile.dimensions.height());
    }

    bool complete = true;
    // Asked for on each attempt, with no due check; acceptsHourly judges the replies against the
    // stored series instead.
    if (TilePeriod::shows(tile.period, TilePeriod::hours24)) {
        const auto came = co_await askPair(requests, energy24hState, energy24hPrevState, true);
        if (!came) {
            co_return false;
        }
        complete = complete && came->current && came->previous;
    }

    // Serves the log line only; the due check works from now itself.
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
        // daysDue writes to the log, so testing the period first also keeps sets the tile does not
        // show out of it.
        if (!TilePeriod::shows(tile.period, daily.period) ||
            !daysDue(now, daily.current, QString::fromLatin1(daily.label))) {
            continue;
        }
        const auto came = co_await askPair(requests, daily.current, daily.previous, false);
        if (!came) {
            co_return false;
        }
        complete = complete && came->current && came->previous;
    }

    // euiShown can be true with euiAvailable false on sizes other than 2x1, where the space is
    // kept, so both are needed before asking.
    if (euiShown && euiAvailable && monthDue(now, eui12mState, QStringLiteral("eui12m"))) {
        const std::optional<Json> year = co_await requests.ask(eui12mState);
        if (!year) {
            co_return false;
        }
        ConsoleLog::line(QStringLiteral("dtEuiEnd: ") +
                         RefreshChain::text(requests.windows.euiYear.to));
        if (requests.came(*year)) {
            requests.doWrite(eui12mState, *year);
        }
        // An unaccepted year makes the result false but does not return, so the 12-month pair
        // below still gets its turn.
        complete = complete && requests.came(*year);
    }

    if (TilePeriod::shows(tile.period, TilePeriod::months12) &&
        monthDue(now, energy12mState, QStringLiteral("12m"))) {
        const auto came = co_await askPair(requests, energy12mState, energy12mPrevState, false);
        if (!came) {
            co_return false;
        }
        complete = complete && came->current && came->previous;
    }
    co_return complete;
}

} // namespace EnergyTileRefresh
