/*
 * Builds one entry per name, in the map's order, and hands them to a layout whose arrangement
 * follows from the arguments. The entries share one selection cell, so a tap on one can fade the
 * rest.
 */
#include "charts/zelvo_chart_legend.h"

#include "charts/r_legend.h"
#include "style/zelvo_colors.h"

#include <cmath>

ZelvoChartLegend::ZelvoChartLegend(const OrderedMap<QString>& names, SharedColors colours,
                                   qreal margin, std::shared_ptr<KeySelection> selection,
                                   bool vertical, qreal size, std::optional<int> customColumnLength,
                                   QWidget* parent)
    : QWidget(parent) {
    if (!colours) {
        // A private map stands in for a null one, so the lookups below work; the red for "total"
        // then reaches no chart.
        colours = std::make_shared<ColorMap>();
    }
    using Arrangement = LegendLayout::Arrangement;
    // vertical wins over a column count when both are given.
    const Arrangement arrangement = vertical             ? Arrangement::Vertical
                                    : customColumnLength ? Arrangement::Columns
                                                         : Arrangement::Flow;
    // The parent argument installs this as the widget's layout, which the cast in arrangement()
    // relies on.
    auto* layout = new LegendLayout(arrangement, customColumnLength.value_or(1), this);
    const int inset = static_cast<int>(std::lround(margin));
    layout->setContentsMargins(inset, inset, inset, inset);

    const QString totalKey = QStringLiteral("total");
    for (const auto& [key, label] : names) {
        // This comes before the lookup below, so the entry's own dot is red as well. A colour
        // already present is kept.
        if (key == totalKey && !colours->contains(key)) {
            colours->insert(key, totalColour);
        }
        auto* entry = new RLegend(key, label, colours->value(key, ZelvoColors::Std::white), size,
                                  ZelvoColors::Std::black, selection, this);
        layout->addWidget(entry);
        entries_.append(entry);
    }
}

LegendLayout::Arrangement ZelvoChartLegend::arrangement() const {
    return static_cast<const LegendLayout*>(layout())->arrangement();
}
