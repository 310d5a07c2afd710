/*
 * Shows one energy graph per period as slides, with room for an intensity panel beside or below
 * them. Changes of settings, data sets and the hour lead to build(), which decides what can be
 * shown and passes it to arrange(), and from there to updateGraphs() and updateEuiPanel(). These
 * two keep their widgets and the snapshots last shown, and hand over data only when an input
 * differs. build() must set euiDisplay_ and previousData_ before arranging, because the graphs
 * depend on both. updateData() runs apart from this, started by the clock.
 */
#include "tiles/energy/energy_tile_live.h"
#include "tiles/energy/energy_tile_rules.h"

#include "app/app_context.h"
#include "controls/scrollable_display.h"
#include "state/cell_names.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "tiles/energy/energy_period_cells.h"
#include "tiles/energy/energy_tile_refresh.h"
#include "tiles/energy/eui_tile_widget.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/tile_categories.h"
#include "tiles/parts/tile_parts.h"
#include "tiles/refresh/refresh_chain.h"

#include <QBoxLayout>

namespace {

// Spares callers the check for a null snapshot or one that is not an object. The result refers
// into the snapshot, so the snapshot must be held as long as the reference is used.
const Json& documentOf(const JsonSnapshot& snapshot) {
    static const Json empty = Json::object();
    return snapshot && snapshot->is_object() ? *snapshot : empty;
}

JsonSnapshot valueOf(CellDirectory& cells, QLatin1StringView cell) {
    return cells.jsonCell(cell)->value();
}

// Gives 0 while the cell does not exist yet.
qint64 oldestRecord(const CellDirectory& cells) {
    const auto cell = cells.find<qint64>(QString(CellName::oldestEnergy));
    return cell ? cell->value() : 0;
}

} // namespace

EnergyTileLive::EnergyTileLive(const TileBodyRequest& request, QWidget* parent)
    : QWidget(parent), context_(request.context), tileKey_(request.tileKey),
      dimensions_(request.dimensions), screenSize_(request.screenSize),
      period_(JsonValue::text(request.entry, "period").value_or(QString())),
      vertical_(dimensions_.height() > dimensions_.width() || dimensions_.height() == 2),
      dataChanges_(context_.cells()) {
    layout_ = new QBoxLayout(vertical_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    slideshow_ = new ScrollableDisplay({}, ScrollableDisplay::defaultInterval,
                                       ScrollableDisplay::defaultTransition, 0, false, this);
    layout_->addWidget(slideshow_, 1);
    divider_ = TileParts::divider(vertical_ ? Qt::Horizontal : Qt::Vertical, this);
    layout_->addWidget(divider_);
    euiPart_ = new QWidget(this);
    euiPart_->setObjectName(QStringLiteral("euiPart"));
    auto* euiLayout = new QVBoxLayout(euiPart_);
    euiLayout->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(euiPart_, 1);

    CellDirectory& named = context_.cells();
    named.dateTimeInfo()->watch(this, [this] { onClock(); });
    for (const QLatin1StringView document :
         {CellName::energySettings, CellName::buildingSettings}) {
        named.jsonCell(document)->watch(this, [this] { build(); });
    }
    // Also before the first load, which may come later (a display started offline).
    named.valueCell<qint64>(QString(CellName::oldestEnergy))->watch(this, [this] { build(); });
    for (const EnergyPeriodCells::Cells& cells : EnergyPeriodCells::all) {
        // Only periods this tile can show are watched, so other data sets do not cause builds.
        if (TilePeriod::shows(period_, cells.period)) {
            detectDataChange(cells.current);
            detectDataChange(cells.previous);
        }
    }
    detectDataChange(DataSetName::eui12mState);
    build();
}

QCoro::Task<> EnergyTileLive::updateData(QDateTime now, int numRetry) {
    const EnergyTileRefresh::Tile tile{tileKey_, period_, dimensions_};
    // The guard turns null when the tile is destroyed. The attempt works with it and a copy of the
    // tile's facts instead of this, because a retry may come after the tile is gone.
    const QPointer<QObject> guard(this);
    return RefreshChain::run(
        guard,
        [&context = context_, guard, tile](QDateTime at) {
            return EnergyTileRefresh::attempt(context, guard, tile, at);
        },
        context_.health(), std::move(now), numRetry);
}

QList<LineGraphTileWidget*> EnergyTileLive::graphs() const {
    QList<LineGraphTileWidget*> shown;
    for (QWidget* slide : slideshow_->slides()) {
        // The cast holds because updateGraphs() is the only place that fills the slideshow, and it
        // adds nothing but these graphs.
        shown.append(static_cast<LineGraphTileWidget*>(slide));
    }
    return shown;
}

bool EnergyTileLive::isEmpty() const {
    // Reads the flag arrange() sets. isVisible() would also be false while a parent is not on
    // screen.
    return slideshow_->isHidden();
}

// Makes the graph without a parent, for the slideshow to take through setChildren(). The
// small-tile option is read here once, so euiDisplay_ must already be settled.
LineGraphTileWidget* EnergyTileLive::_createPeriodWidget(const QString& period, const Json& series,
                                                         const Json& previous,
                                                         bool prevDataExist) const {
    LineGraphTileOptions options;
    options.lastData = previous;
    options.prevDataExist = prevDataExist;
    options.isSmallTile = smallTile();
    options.clock = context_.cells().dateTimeInfo();
    return new LineGraphTileWidget(QStringLiteral("energy"), series, period, screenSize_, options);
}

void EnergyTileLive::build() {
    const JsonSnapshot energy = valueOf(context_.cells(), CellName::energySettings);
    const Json& document = documentOf(energy);
    const qint64 oldest = oldestRecord(context_.cells());
    const QDateTime now = context_.cells().dateTimeInfo()->value();
    previousData_ = SeriesRules::previousData(now, oldest);
    euiDisplay_ = EnergyTileRules::euiDisplay(document, tileKey_);
    // Stays false when the panel is not wanted, and the availability rules are then not asked at
    // all.
    euiAvailable_ = false;
    if (euiDisplay_) {
        euiAvailable_ = EnergyTileRules::euiAvailable(
            now, document, oldest,
            EnergyTileRules::buildingArea(
                documentOf(valueOf(context_.cells(), CellName::buildingSettings))));
        // The wish to show the panel may be withdrawn here, depending on availability and the
        // tile's size. From here on euiDisplay_ means that the panel's space is kept, not that the
        // panel has data.
        euiDisplay_ = EnergyTileRules::keepsEuiDisplay(euiDisplay_, euiAvailable_,
                                                       dimensions_.width(), dimensions_.height());
    }
    QStringList periods;
    if (!document.empty()) {
        for (const EnergyPeriodCells::Cells& cells : EnergyPeriodCells::all) {
            // A period needs both its own series and the previous one. updateGraphs() dereferences
            // both snapshots of each listed period, so this check has to come first.
            if (TilePeriod::shows(period_, cells.period) &&
                SeriesRules::allDataHere({valueOf(context_.cells(), cells.current).get(),
                                          valueOf(context_.cells(), cells.previous).get()})) {
                periods.append(cells.period);
            }
        }
    }
    // The panel needs its series as well, which updateEuiPanel() dereferences.
    arrange(periods, euiDisplay_ && euiAvailable_ &&
                         SeriesRules::allDataHere(
                             {valueOf(context_.cells(), DataSetName::eui12mState).get()}));
}

void EnergyTileLive::arrange(const QStringList& periods, bool euiPanelShown) {
    const bool empty = periods.isEmpty();
    slideshow_->setHidden(empty);
    // The divider and the panel's half follow euiDisplay_ alone, so the half stays in place,
    // empty, while the panel's data is not there.
    divider_->setVisible(!empty && euiDisplay_);
    euiPart_->setVisible(!empty && euiDisplay_);
    updateGraphs(periods);
    updateEuiPanel(!empty && euiPanelShown);
}

void EnergyTileLive::updateGraphs(const QStringList& periods) {
    const bool small = smallTile();
    // The size rule can change between builds because it depends on euiDisplay_, not just on the
    // tile's width.
    if (small != graphsSmall_) {
        // The size rule is fixed when a body is made: make them anew.
        graphs_.clear();
        graphInputs_.clear();
        graphsSmall_ = small;
    }
    QList<QWidget*> slides;
    for (const EnergyPeriodCells::Cells& cells : EnergyPeriodCells::all) {
        const QString period(cells.period);
        if (!periods.contains(period)) {
            graphs_.remove(period);
            graphInputs_.remove(period);
            continue;
        }
        const Shown inputs{valueOf(context_.cells(), cells.current),
                           valueOf(context_.cells(), cells.previous), previousData_.exists(period)};
        // Both are references into the maps, so the assignments below store the new graph and its
        // inputs. A period seen for the first time starts with a null pointer.
        LineGraphTileWidget*& graph = graphs_[period];
        Shown& shown = graphInputs_[period];
        if (!graph) {
            graph = _createPeriodWidget(period, *inputs.current, *inputs.previous,
                                        inputs.prevDataExist);
        } else if (shown.current != inputs.current || shown.previous != inputs.previous ||
                   shown.prevDataExist != inputs.prevDataExist) {
            // Reached only when a snapshot or the previous-data flag changed; an hourly build with
            // the same inputs leaves the graph alone.
            graph->setData(*inputs.current, *inputs.previous, inputs.prevDataExist);
        }
        shown = inputs;
        slides.append(graph);
    }
    // The slideshow gets its children again only when a graph was added, dropped or made anew. New
    // data in an existing graph leaves the list equal.
    if (slides != slideshow_->slides()) {
        slideshow_->setChildren(slides);
    }
    slideshow_->setAutoPlay(slides.size() >= 2);
}

void EnergyTileLive::updateEuiPanel(bool shown) {
    // Forgetting the inputs along with the panel means the next one starts from nothing.
    if (!shown) {
        delete euiPanel_;
        euiPanel_ = nullptr;
        euiInputs_ = {};
        return;
    }
    const EuiInputs inputs{valueOf(context_.cells(), DataSetName::eui12mState),
                           valueOf(context_.cells(), CellName::buildingSettings),
                           valueOf(context_.cells(), CellName::energySettings)};
    // The thresholds come from the energy settings, which is why that snapshot is among the inputs
    // compared below.
    const SeriesRules::Thresholds thresholds =
        EnergyTileRules::thresholds(documentOf(inputs.energy));
    if (!euiPanel_) {
        euiPanel_ =
            new EuiTileWidget(word(QStringLiteral("eui_hint")), *inputs.series,
                              documentOf(inputs.building), thresholds, screenSize_, euiPart_);
        euiPart_->layout()->addWidget(euiPanel_);
    } else if (!(inputs == euiInputs_)) {
        euiPanel_->setData(*inputs.series, documentOf(inputs.building), thresholds);
    }
    euiInputs_ = inputs;
}

void EnergyTileLive::detectDataChange(QLatin1StringView cell) {
    // The flags tested here are those of the last build. A set that arrives while the panel is
    // ruled out is not lost: the next build reads the cell's value itself.
    dataChanges_.watch(this, cell, [this](const QString& name) {
        // The intensity set matters only while its panel can show.
        if (name == DataSetName::eui12mState && !(euiDisplay_ && euiAvailable_)) {
            return;
        }
        build();
    });
}

void EnergyTileLive::onClock() {
    // What the tile shows changes with the hour at most; a controller may
    // send clock values far more often.
    const QDateTime clock = context_.cells().dateTimeInfo()->value();
    // Several clock values within one hour lead to a single build. builtHour_ is set before
    // building, so the hour counts as done from then on.
    if (const QDateTime hour = HourlyRefresh::hourOf(clock); hour != builtHour_) {
        builtHour_ = hour;
        build();
    }
    if (refresh_.starts(clock)) {
        // Bound to this, so finished() is not called on a destroyed tile. It tells refresh_ that
        // the run has ended.
        QCoro::connect(updateData(clock), this, [this] { refresh_.finished(); });
    }
}

bool EnergyTileLive::smallTile() const {
    // A tile 2 wide counts as small while the panel's space is kept, because the graph then shares
    // the tile.
    return dimensions_.width() == 1 || euiDisplay_;
}
