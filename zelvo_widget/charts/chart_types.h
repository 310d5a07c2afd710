#pragma once

#include "charts/ordered_map.h"
#include "state/state_cell.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One x-axis position. A hidden label keeps its column but draws no text.
struct ChartLabel {
    QString text;
    bool shown = true;

    bool operator==(const ChartLabel&) const = default;
};
// An absent entry keeps its column too; the list's length is the column count.
using ChartLabels = std::vector<std::optional<ChartLabel>>;

// A series value; absent values leave a gap in the line.
using ChartValue = std::optional<double>;
using ChartValues = std::vector<ChartValue>;
using ChartSeries = OrderedMap<ChartValues>;

using PieData = OrderedMap<double>;

// Series and slice colours. Shared, because a legend fills in the colour of
// a "total" entry that its chart then draws too.
using ColorMap = QHash<QString, QRgb>;
using SharedColors = std::shared_ptr<ColorMap>;

// The selected column of a line chart, or nothing.
using ColumnSelection = StateCell<std::optional<int>>;
// The highlighted series or slice key, or nothing; shared by a legend and
// the owner of its chart.
using KeySelection = StateCell<std::optional<QString>>;
