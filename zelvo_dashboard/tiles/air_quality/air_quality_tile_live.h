#pragma once

#include "state/state_cell.h"
#include "tiles/parts/tile_body_request.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <memory>

class AirQualityRoomView;
class ScrollableDisplay;

// The live body of a health and wellbeing tile: the air-quality rooms of the
// controller, one to four to a page by the tile's size, the pages in a
// slideshow. The rooms redraw themselves from their points' live values; a
// clock value recomputes them in place, and the room views are made anew
// only when the list of rooms changes.
class AirQualityTileLive : public QWidget {
    Q_OBJECT
public:
    explicit AirQualityTileLive(const TileBodyRequest& request, QWidget* parent = nullptr);

    // Rooms on one page for a tile of that size; 0 for a size that shows
    // nothing.
    static int roomsPerPage(QSize dimensions);

    ScrollableDisplay* slideshow() const { return slideshow_; }
    // The room views of every page, page by page.
    const QList<AirQualityRoomView*>& views() const { return views_; }
    const QStringList& roomKeys() const { return keys_; }

private:
    // Takes the room list anew (its cell is replaced by each data load) and
    // recomputes the views, or makes them when the list changed.
    void recompute();
    void makePages();
    QWidget* makePage(qsizetype start);

    AppContext& context_;
    QSize dimensions_;
    QSize screenSize_;
    int perPage_;
    std::shared_ptr<StateCell<QStringList>> roomsCell_;
    QMetaObject::Connection roomsWatch_;
    QStringList keys_;
    bool made_ = false;
    ScrollableDisplay* slideshow_;
    QList<AirQualityRoomView*> views_;
};
