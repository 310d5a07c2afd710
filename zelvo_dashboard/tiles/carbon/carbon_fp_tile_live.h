#pragma once

#include "state/json.h"
#include "tiles/parts/tile_body_request.h"

#include <QWidget>

#include <optional>

class DonutChartTileWidget;
class LineGraphTileWidget;
class QBoxLayout;

// The live body of a carbon footprint tile: the emissions of the five years
// of the carbon document with the last complete year against the one
// before, and where there are several emission levels and room for it,
// their shares of that year. A new document is shown in place; the parts
// are made anew only when the number of levels moves across one.
class CarbonFpTileLive : public QWidget {
    Q_OBJECT
public:
    explicit CarbonFpTileLive(const TileBodyRequest& request, QWidget* parent = nullptr);

    bool vertical() const { return vertical_; }
    bool severalLevels() const { return severalLevels_.value_or(false); }
    // Null while the document is empty.
    LineGraphTileWidget* graph() const { return graph_; }
    // Null unless the tile shows the levels' shares.
    DonutChartTileWidget* donut() const { return donut_; }
    // The free share beside or below the graph; null when there is none.
    QWidget* emptyShare() const { return emptyShare_; }
    bool isEmpty() const { return graph_ == nullptr; }

private:
    void build();
    void arrange(const Json& document, bool several);
    void clear();

    AppContext& context_;
    QSize dimensions_;
    QSize screenSize_;
    bool vertical_;
    // The document last shown, once there was a first build.
    std::optional<JsonSnapshot> shown_;
    std::optional<bool> severalLevels_;

    QBoxLayout* layout_ = nullptr;
    LineGraphTileWidget* graph_ = nullptr;
    QWidget* divider_ = nullptr;
    DonutChartTileWidget* donut_ = nullptr;
    QWidget* emptyShare_ = nullptr;
};
