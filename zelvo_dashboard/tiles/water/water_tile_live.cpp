/*
 * Keeps a slideshow of water periods in step with the cells and starts the hourly refresh. The
 * clock, the settings, the oldest record and the data cells of the periods shown are watched, and
 * their changes lead to build(). It reads its inputs from the cells each time and touches only
 * pages whose inputs differ. onClock() also starts updateData(), which hands no data back: series
 * reach the pages through the cells alone.
 */
#include "tiles/water/water_tile_live.h"

#include "app/app_context.h"
#include "controls/scrollable_display.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "tiles/refresh/refresh_chain.h"
#include "tiles/water/water_period_cells.h"
#include "tiles/water/water_tile_refresh.h"

#include <QVBoxLayout>

namespace {

JsonSnapshot valueOf(CellDirectory& cells, QLatin1StringView cell) {
    return cells.jsonCell(cell)->value();
}

// The empty object is static so that a reference to it stays valid. Otherwise the result refers
// into the snapshot and is good only while that is held.
const Json& seriesOf(const JsonSnapshot& snapshot) {
    static const Json empty = Json::object();
    return snapshot ? *snapshot : empty;
}

qint64 oldestRecord(const CellDirectory& cells) {
    const auto cell = cells.find<qint64>(QString(CellName::oldestEnergy));
    return cell ? cell->value() : 0;
}

} // namespace

WaterTileLive::WaterTileLive(const TileBodyRequest& request, QWidget* parent)
    : QWidget(parent), context_(request.context), dimensions_(request.dimensions),
      screenSize_(request.screenSize),
      period_(JsonValue::text(request.entry, "period").value_or(QString())),
      dataChanges_(context_.cells()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    slideshow_ = new ScrollableDisplay({}, ScrollableDisplay::defaultInterval,
                                       ScrollableDisplay::defaultTransition, 0, false, this);
    layout->addWidget(slideshow_);

    CellDirectory& named = context_.cells();
    named.dateTimeInfo()->watch(this, [this] { onClock(); });
    named.jsonCell(CellName::waterSettings)->watch(this, [this] { build(); });
    // Also before the first load, which may come later (a display started offline).
    named.valueCell<qint64>(QString(CellName::oldestEnergy))->watch(this, [this] { build(); });
    for (const WaterPeriodCells::Cells& cells : WaterPeriodCells::all) {
        if (TilePeriod::shows(period_, cells.period)) {
            for (const QLatin1StringView cell : cells.group()) {
                // Data cells are watched by content, so a refresh that brings equal series does
                // not call build().
                dataChanges_.watch(this, cell, [this](const QString&) { build(); });
            }
        }
    }
    // The watches report later changes; this call shows what the cells already hold.
    build();
}

QCoro::Task<> WaterTileLive::updateData(QDateTime now, int numRetry) {
    const QPointer<QObject> guard(this);
    return RefreshChain::run(
        guard,
        [&context = context_, guard, period = period_](QDateTime at) {
            return WaterTileRefresh::attempt(context, guard, period, at);
        },
        context_.health(), std::move(now), numRetry);
}

QList<WaterPeriodPart*> WaterTileLive::parts() const {
    QList<WaterPeriodPart*> shown;
    for (QWidget* slide : slideshow_->slides()) {
        // The cast holds because build() puts nothing but WaterPeriodPart pages into the
        // slideshow.
        shown.append(static_cast<WaterPeriodPart*>(slide));
    }
    return shown;
}

bool WaterTileLive::isEmpty() const {
    return slideshow_->slides().isEmpty();
}

void WaterTileLive::build() {
    const JsonSnapshot documentCell = context_.cells().jsonCell(CellName::waterSettings)->value();
    // Settings that are missing or not an object count as an empty document, for which the loop
    // below shows no page at all.
    const Json document =
        documentCell && documentCell->is_object() ? *documentCell : Json::object();
    const QDateTime now = context_.cells().dateTimeInfo()->value();
    previousData_ = WaterTileRules::previousData(now, oldestRecord(context_.cells()));
    const bool recycledMeters = !SettingsDocument(document).list("wr_meter").isEmpty();
    if (recycledMeters_ != recycledMeters) {
        // Another arrangement of every page: make them anew (the slideshow
        // disposes of the pages it no longer shows).
        slideshow_->setChildren({});
        // Both maps go with the old pages: parts_ would point to discarded widgets, and shown_
        // would keep setData from being called on the new ones.
        parts_.clear();
        shown_.clear();
        recycledMeters_ = recycledMeters;
    }
    const WaterTileRules::Arrangement arrangement =
        WaterTileRules::arrangement(dimensions_, recycledMeters);
    // The rating depends on the settings, so a new settings snapshot makes every page take its
    // data again even if its series are unchanged.
    const bool documentChanged = documentCell != shownDocument_;
    shownDocument_ = documentCell;

    QList<QWidget*> slides;
    for (const WaterPeriodCells::Cells& cells : WaterPeriodCells::all) {
        const QString period(cells.period);
        const Inputs inputs{{valueOf(context_.cells(), cells.consumption),
                             valueOf(context_.cells(), cells.recycled),
                             valueOf(context_.cells(), cells.prevConsumption),
                             valueOf(context_.cells(), cells.prevRecycled)},
                            previousData_.exists(period)};
        const auto& [c, r, cPrev, rPrev] = inputs.series;
        if (document.empty() || !TilePeriod::shows(period_, cells.period) ||
            !WaterTileRules::allDataHere(seriesOf(c), seriesOf(r), seriesOf(cPrev),
                                         seriesOf(rPrev))) {
            // This only forgets the page. The widget is left to the slideshow, which lets go of it
            // when the shorter list is set below.
            parts_.remove(period);
            shown_.remove(period);
            continue;
        }
        // A reference into the map: a period without a page gets a null entry here, and the
        // assignment below fills it in place.
        WaterPeriodPart*& part = parts_[period];
        if (!part) {
            part = new WaterPeriodPart(period, arrangement, screenSize_,
                                       context_.cells().dateTimeInfo());
        }
        const auto found = shown_.constFind(period);
        if (found == shown_.constEnd() || !(*found == inputs) || documentChanged) {
            part->setData({seriesOf(c), seriesOf(r), seriesOf(cPrev), seriesOf(rPrev)},
                          inputs.prevDataExist, document);
            shown_.insert(period, inputs);
        }
        slides.append(part);
    }
    // With new 7-day data the same page is updated in place, so the list is equal and the
    // slideshow is left alone. It is set only when a page comes, goes or is made anew.
    if (slides != slideshow_->slides()) {
        slideshow_->setChildren(slides);
    }
    // A single page has nothing to rotate to.
    slideshow_->setAutoPlay(slides.size() >= 2);
}

void WaterTileLive::onClock() {
    // What the tile shows changes with the hour at most; a controller may
    // send clock values far more often.
    const QDateTime clock = context_.cells().dateTimeInfo()->value();
    // Clock values of 10:05 and 10:40 both fall in 10:00, so only the first of them builds; 11:00
    // builds again, which also renews previousData_.
    if (const QDateTime hour = HourlyRefresh::hourOf(clock); hour != builtHour_) {
        builtHour_ = hour;
        build();
    }
    // starts() has already marked the refresh as running, so finished() must follow or no later
    // hour could start one. With this as the context, the callback is dropped if the tile goes
    // first.
    if (refresh_.starts(clock)) {
        QCoro::connect(updateData(clock), this, [this] { refresh_.finished(); });
    }
}
