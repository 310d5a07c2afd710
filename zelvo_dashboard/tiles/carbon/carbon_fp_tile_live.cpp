/*
 * Shows the carbon document as a graph, joined by a donut or an empty share where the tile's size
 * and the number of levels call for it. Each change of the settings cell runs build(), which hands
 * new data to the existing parts or goes through clear() and arrange(). severalLevels_ remembers
 * which arrangement stands.
 */
#include "tiles/carbon/carbon_fp_tile_live.h"

#include "app/app_context.h"
#include "state/cell_names.h"
#include "tiles/carbon/carbon_document.h"
#include "tiles/parts/donut_chart_tile_widget.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/tile_parts.h"

#include <QBoxLayout>

namespace {

const QString category = QStringLiteral("carbonFp");

bool hasSeveralLevels(const Json& document) {
    return CarbonDocument::levels(document).size() > 1;
}

} // namespace

CarbonFpTileLive::CarbonFpTileLive(const TileBodyRequest& request, QWidget* parent)
    : QWidget(parent), context_(request.context), dimensions_(request.dimensions),
      screenSize_(request.screenSize),
      vertical_(dimensions_.height() > dimensions_.width() || dimensions_.height() == 2) {
    // A height of 2 stacks the parts even in a wide tile, such as 2 by 2.
    layout_ = new QBoxLayout(vertical_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    context_.cells().jsonCell(CellName::carbonSettings)->watch(this, [this] { build(); });
    build();
}

void CarbonFpTileLive::build() {
    const JsonSnapshot value = context_.cells().jsonCell(CellName::carbonSettings)->value();
    // shown_ is unset before the first build, so that one goes through even with a null snapshot.
    if (shown_ && value == *shown_) {
        return;
    }
    shown_ = value;
    if (!value || !value->is_object() || value->empty()) {
        clear();
        return;
    }
    const bool several = hasSeveralLevels(*value);
    // Going from two levels to three keeps the parts; going from one to two needs a donut in place
    // of the empty share, so they are made anew.
    if (graph_ && severalLevels_ == several) {
        graph_->setData(*value, std::nullopt, true);
        if (donut_) {
            donut_->setData(*value, donut_->options());
        }
        return;
    }
    clear();
    arrange(*value, several);
}

void CarbonFpTileLive::arrange(const Json& document, bool several) {
    severalLevels_ = several;
    const bool oneCell = dimensions_ == QSize(1, 1);
    LineGraphTileOptions options;
    options.isSmallTile = oneCell || vertical_ || several;
    graph_ = new LineGraphTileWidget(category, document, QString(), screenSize_, options, this);
    layout_->addWidget(graph_, 1);
    if (oneCell) {
        return;
    }
    if (several) {
        divider_ = TileParts::divider(vertical_ ? Qt::Horizontal : Qt::Vertical, this);
        layout_->addWidget(divider_);
        DonutTileOptions donutOptions;
        donutOptions.vertical = vertical_;
        donut_ = new DonutChartTileWidget(category, document, screenSize_, donutOptions, this);
        layout_->addWidget(donut_, 1);
    } else if (vertical_ || dimensions_.width() != 2) {
        // With a single level, a tile 2 wide and 1 high gives the graph all its room, while one 3
        // wide leaves half of it free.
        emptyShare_ = new QWidget(this);
        emptyShare_->setObjectName(QStringLiteral("emptyShare"));
        layout_->addWidget(emptyShare_, 1);
    }
}

void CarbonFpTileLive::clear() {
    for (QWidget* part : std::initializer_list<QWidget*>{graph_, divider_, donut_, emptyShare_}) {
        // Deleting a widget also takes it out of the layout. The pointers must be reset
        // afterwards, since build() takes a set graph_ as a standing arrangement.
        delete part;
    }
    graph_ = nullptr;
    divider_ = nullptr;
    donut_ = nullptr;
    emptyShare_ = nullptr;
    severalLevels_.reset();
}
