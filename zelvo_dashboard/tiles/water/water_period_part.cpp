/*
 * Shows one water period as a line graph and, as the arrangement asks, a divider, a blank share
 * and a donut. The constructor makes these children once, with empty series; setData then feeds
 * new series into the same children, so a page is never rebuilt for new data. Children the
 * arrangement leaves out stay null.
 */
#include "tiles/water/water_period_part.h"

#include "tiles/parts/donut_chart_tile_widget.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/tile_parts.h"

#include <QBoxLayout>

namespace {

const QString category = QStringLiteral("water");

} // namespace

WaterPeriodPart::WaterPeriodPart(QString period, WaterTileRules::Arrangement arrangement,
                                 QSize screenSize, std::shared_ptr<DateTimeInfo> clock,
                                 QWidget* parent)
    : QWidget(parent), period_(std::move(period)), arrangement_(arrangement),
      screenSize_(screenSize) {
    auto* layout = new QBoxLayout(
        arrangement_.vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    LineGraphTileOptions options;
    options.isSmallTile = arrangement_.smallGraph;
    options.clock = std::move(clock);
    graph_ = new LineGraphTileWidget(category, Json::object(), period_, screenSize_, options, this);
    layout->addWidget(graph_, 1);
    if (arrangement_.divider) {
        // The line runs across the stacking direction: a column needs a horizontal one, a row a
        // vertical one.
        divider_ = TileParts::divider(arrangement_.vertical ? Qt::Horizontal : Qt::Vertical, this);
        // Added without stretch, so it keeps its one pixel. The graph, the blank share and the
        // donut have stretch 1 each, so a graph with one of the others beside it is given an equal
        // share of the room.
        layout->addWidget(divider_);
    }
    if (arrangement_.emptyShare) {
        emptyShare_ = new QWidget(this);
        emptyShare_->setObjectName(QStringLiteral("emptyShare"));
        layout->addWidget(emptyShare_, 1);
    }
    if (arrangement_.donut) {
        DonutTileOptions donutOptions;
        donutOptions.durationType = period_;
        donut_ =
            new DonutChartTileWidget(category, Json::object(), screenSize_, donutOptions, this);
        layout->addWidget(donut_, 1);
    }
}

void WaterPeriodPart::setData(const WaterPeriodSeries& series, bool prevDataExist,
                              const Json& waterDocument) {
    graph_->setData(WaterTileRules::seriesUnion(series.consumption, series.recycled),
                    WaterTileRules::seriesUnion(series.prevConsumption, series.prevRecycled),
                    prevDataExist);
    const WaterTileRules::Totals totals =
        WaterTileRules::totals(series.consumption, series.recycled);
    rateText_ = WaterTileRules::rateText(totals);
    // The rating and the donut's value both come from the written text, not from the totals, so
    // the figure shown and its rating rest on the same rounding. The text must therefore be set
    // first. Both are kept up to date even without a donut.
    rating_ = WaterTileRules::getThresholdString(rateText_, waterDocument);
    if (donut_) {
        DonutTileOptions options;
        options.durationType = period_;
        options.thresholdValue = rateText_.toDouble();
        options.threshold = rating_;
        options.totalRecycleWater = totals.recycled;
        donut_->setData(series.recycled, options);
    }
}
