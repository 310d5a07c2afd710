#pragma once

#include "charts/chart_types.h"
#include "charts/legend_layout.h"

#include <QWidget>

#include <memory>
#include <optional>

class RLegend;

// The entries of a chart's slices with their colours. A "total" entry
// without a colour gets red, written into the shared colour map so that the
// chart that shares the map draws its remainder slice red as well.
class ZelvoChartLegend : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb totalColour = 0xFFF44336;

    ZelvoChartLegend(const OrderedMap<QString>& names, SharedColors colours, qreal margin,
                     std::shared_ptr<KeySelection> selection, bool vertical, qreal size,
                     std::optional<int> customColumnLength = std::nullopt,
                     QWidget* parent = nullptr);

    const QList<RLegend*>& entries() const { return entries_; }
    LegendLayout::Arrangement arrangement() const;

private:
    QList<RLegend*> entries_;
};
