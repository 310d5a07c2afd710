#pragma once

#include "data/data_set_names.h"
#include "data/period_windows.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

// Every period data set of the dashboard, one row each. The loaders request
// the rows of a source in this order and publish them together; check --data
// prints them in this order. A new tile or period is one more row.
namespace DataSetTable {

// The settings document whose meter lists a data set reads; the rows of one
// source load as one operation.
enum class Source { Energy, Water };

// How the period is asked for: hour by hour, day by day or month by month.
enum class Request { Hourly, Daily, Monthly };

struct DataSet {
    QLatin1StringView cell;
    Source source;
    const char* meters; // the document's list of meter ids
    PeriodWindows::Period period;
    Request request;
};

using enum Source;
using enum Request;
using enum PeriodWindows::Period;

inline constexpr auto rows = std::to_array<DataSet>({
    {DataSetName::eui12mState, Energy, "meter", EuiYear, Monthly},
    {DataSetName::energy24hState, Energy, "meter", Hours24, Hourly},
    {DataSetName::energy24hPrevState, Energy, "meter", Hours24Prev, Hourly},
    {DataSetName::energy7dState, Energy, "meter", Days7, Daily},
    {DataSetName::energy7dPrevState, Energy, "meter", Days7Prev, Daily},
    {DataSetName::energy30dState, Energy, "meter", Days30, Daily},
    {DataSetName::energy30dPrevState, Energy, "meter", Days30Prev, Daily},
    {DataSetName::energy12mState, Energy, "meter", Months12, Monthly},
    {DataSetName::energy12mPrevState, Energy, "meter", Months12Prev, Monthly},
    {DataSetName::wc24h, Water, "wc_meter", Hours24, Hourly},
    {DataSetName::wr24h, Water, "wr_meter", Hours24, Hourly},
    {DataSetName::prevWc24h, Water, "wc_meter", Hours24Prev, Hourly},
    {DataSetName::prevWr24h, Water, "wr_meter", Hours24Prev, Hourly},
    {DataSetName::wc7d, Water, "wc_meter", Days7, Daily},
    {DataSetName::wr7d, Water, "wr_meter", Days7, Daily},
    {DataSetName::prevWc7d, Water, "wc_meter", Days7Prev, Daily},
    {DataSetName::prevWr7d, Water, "wr_meter", Days7Prev, Daily},
    {DataSetName::wc30d, Water, "wc_meter", Days30, Daily},
    {DataSetName::wr30d, Water, "wr_meter", Days30, Daily},
    {DataSetName::prevWc30d, Water, "wc_meter", Days30Prev, Daily},
    {DataSetName::prevWr30d, Water, "wr_meter", Days30Prev, Daily},
    {DataSetName::wc12m, Water, "wc_meter", Months12, Monthly},
    {DataSetName::wr12m, Water, "wr_meter", Months12, Monthly},
    {DataSetName::prevWc12m, Water, "wc_meter", Months12Prev, Monthly},
    {DataSetName::prevWr12m, Water, "wr_meter", Months12Prev, Monthly},
});

// Hours are asked for hourly, days daily or monthly.
static_assert(std::ranges::all_of(rows, [](const DataSet& set) {
    return PeriodWindows::isHours(set.period) == (set.request == Hourly);
}));

// The cell of the settings document that a source reads.
QLatin1StringView document(Source source);

// The row of a data set cell; null for a name that is not in the table.
constexpr const DataSet* row(QLatin1StringView cell) {
    const auto found = std::ranges::find(rows, cell, &DataSet::cell);
    return found == rows.end() ? nullptr : &*found;
}

} // namespace DataSetTable
