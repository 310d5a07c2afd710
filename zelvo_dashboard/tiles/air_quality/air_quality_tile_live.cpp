/*
 * Cuts the controller's room list into pages of room views and shows them in a slideshow. Clock
 * changes and room-list changes both end in recompute(), which first makes sure it follows the
 * current list cell. It then either has makePages() and makePage() build everything anew or asks
 * the existing views to recompute themselves; keys_ and made_ decide which.
 */
#include "tiles/air_quality/air_quality_tile_live.h"

#include "app/app_context.h"
#include "controls/scrollable_display.h"
#include "state/cell_names.h"
#include "tiles/air_quality/air_quality_room_view.h"

#include <QBoxLayout>
#include <QGridLayout>

AirQualityTileLive::AirQualityTileLive(const TileBodyRequest& request, QWidget* parent)
    : QWidget(parent), context_(request.context), dimensions_(request.dimensions),
      screenSize_(request.screenSize), perPage_(roomsPerPage(request.dimensions)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    slideshow_ = new ScrollableDisplay({}, ScrollableDisplay::defaultInterval,
                                       ScrollableDisplay::defaultTransition, 0, false, this);
    layout->addWidget(slideshow_);
    if (perPage_ == 0) {
        // A size without rooms ends here, before any watch is set. makePages() therefore never
        // runs with perPage_ at 0, where its start index would not advance.
        slideshow_->hide();
        return;
    }
    context_.cells().dateTimeInfo()->watch(this, [this] { recompute(); });
    recompute();
}

int AirQualityTileLive::roomsPerPage(QSize dimensions) {
    const int width = dimensions.width();
    const int height = dimensions.height();
    if (height == 1 && width >= 1 && width <= 3) {
        return width;
    }
    if (width == 1 && height == 2) {
        return 2;
    }
    return width == 2 && height == 2 ? 4 : 0;
}

void AirQualityTileLive::recompute() {
    const auto cell = context_.cells().find<QStringList>(QString(CellName::airQualityRooms));
    // Compares the cell object, not its content. The watch moves only when the cell is another
    // one, so each cell has one watch and a replaced cell no longer triggers this.
    if (cell != roomsCell_) {
        disconnect(roomsWatch_);
        roomsCell_ = cell;
        if (roomsCell_) {
            roomsWatch_ = roomsCell_->watch(this, [this] { recompute(); });
        }
    }
    const QStringList keys = roomsCell_ ? roomsCell_->value() : QStringList();
    // made_ lets the first run through even when the list is empty and so equals the initial
    // keys_.
    if (!made_ || keys != keys_) {
        keys_ = keys;
        made_ = true;
        makePages();
        return;
    }
    for (AirQualityRoomView* view : std::as_const(views_)) {
        view->recompute();
    }
}

void AirQualityTileLive::makePages() {
    views_.clear();
    QList<QWidget*> pages;
    // At least one page, so that no rooms show as one page of empty slots.
    qsizetype start = 0;
    // Five rooms at two to a page start pages at 0, 2 and 4.
    do {
        pages.append(makePage(start));
        start += perPage_;
    } while (start < keys_.size());
    slideshow_->setChildren(pages);
    slideshow_->setAutoPlay(pages.size() >= 2);
}

QWidget* AirQualityTileLive::makePage(qsizetype start) {
    auto* page = new QWidget;
    QList<AirQualityRoomView*> views;
    for (int slot = 0; slot < perPage_; ++slot) {
        // value() yields an empty key past the end of the list, which fills the last page with
        // empty slots.
        views.append(
            new AirQualityRoomView(context_, keys_.value(start + slot), screenSize_, page));
    }
    views_ += views;
    if (perPage_ == 4) {
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        // Slots run row by row: slot 2 lands in row 1, column 0.
        for (int slot = 0; slot < 4; ++slot) {
            grid->addWidget(views[slot], slot / 2, slot % 2);
        }
        grid->setRowStretch(0, 1);
        grid->setRowStretch(1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        return page;
    }
    auto* line = new QBoxLayout(
        dimensions_.height() == 2 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, page);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (AirQualityRoomView* view : std::as_const(views)) {
        line->addWidget(view, 1);
    }
    return page;
}
