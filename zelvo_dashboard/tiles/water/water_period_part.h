#pragma once

#include "state/date_time_info.h"
#include "state/json.h"
#include "tiles/water/water_tile_rules.h"

#include <QWidget>

#include <memory>

class DonutChartTileWidget;
class LineGraphTileWidget;

// The four series of one water period: consumption and recycled water of the
// period and of the period before it.
struct WaterPeriodSeries {
    Json consumption;
    Json recycled;
    Json prevConsumption;
    Json prevRecycled;

    bool operator==(const WaterPeriodSeries&) const = default;
};

// One page of a water tile's slideshow: the water used in one period against
// the period before and, where the tile has room and recycled-water meters,
// the recycling rate of the period with its rating. New series are taken in
// place.
class WaterPeriodPart : public QWidget {
    Q_OBJECT
public:
    // The graph's labels follow the clock.
    WaterPeriodPart(QString period, WaterTileRules::Arrangement arrangement, QSize screenSize,
                    std::shared_ptr<DateTimeInfo> clock, QWidget* parent = nullptr);

    void setData(const WaterPeriodSeries& series, bool prevDataExist, const Json& waterDocument);

    const QString& period() const { return period_; }
    const WaterTileRules::Arrangement& arrangement() const { return arrangement_; }
    // The recycled share as written in the hole, and its rating.
    const QString& rateText() const { return rateText_; }
    const QString& rating() const { return rating_; }
    LineGraphTileWidget* graph() const { return graph_; }
    DonutChartTileWidget* donut() const { return donut_; }
    QWidget* divider() const { return divider_; }
    QWidget* emptyShare() const { return emptyShare_; }

private:
    QString period_;
    WaterTileRules::Arrangement arrangement_;
    QSize screenSize_;
    QString rateText_;
    QString rating_;

    LineGraphTileWidget* graph_ = nullptr;
    QWidget* divider_ = nullptr;
    DonutChartTileWidget* donut_ = nullptr;
    QWidget* emptyShare_ = nullptr;
};
