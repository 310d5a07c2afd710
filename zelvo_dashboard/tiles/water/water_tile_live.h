#pragma once

#include "state/json.h"
#include "tiles/parts/series_rules.h"
#include "tiles/parts/tile_body_request.h"
#include "tiles/refresh/data_change_watch.h"
#include "tiles/refresh/hourly_refresh.h"
#include "tiles/water/water_period_part.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <array>
#include <optional>

class ScrollableDisplay;

// The live body of a water tile: the water used in its period, or in every
// period in turn, and where the tile has room the share of recycled water
// with its rating. At the top of every hour it asks the controller again for
// the data sets it shows.
//
// The tile lives as long as its place on the dashboard shows the same
// category, period and size. Clock values and new data are recomputed in
// place; the pages are made anew only when the recycled-water meters come or
// go, which changes how a page is laid out.
class WaterTileLive : public QWidget {
    Q_OBJECT
public:
    explicit WaterTileLive(const TileBodyRequest& request, QWidget* parent = nullptr);

    // The refresh at now, tried again a minute on while data is missing.
    QCoro::Task<> updateData(QDateTime now, int numRetry = 0);

    const QString& period() const { return period_; }
    const SeriesRules::PreviousData& previousData() const { return previousData_; }
    ScrollableDisplay* slideshow() const { return slideshow_; }
    // The pages shown, in the order the slideshow shows them.
    QList<WaterPeriodPart*> parts() const;
    bool isEmpty() const;

private:
    void build();
    void onClock();

    AppContext& context_;
    QSize dimensions_;
    QSize screenSize_;
    QString period_;
    SeriesRules::PreviousData previousData_;
    std::optional<bool> recycledMeters_;
    DataChangeWatch dataChanges_;
    HourlyRefresh refresh_;
    // The controller hour of the last build on a clock value.
    QDateTime builtHour_;

    ScrollableDisplay* slideshow_ = nullptr;
    QHash<QString, WaterPeriodPart*> parts_;
    // What each page was last given, so that a clock value passes on changes only.
    struct Inputs {
        std::array<JsonSnapshot, 4> series;
        bool prevDataExist = false;
        bool operator==(const Inputs&) const = default;
    };
    QHash<QString, Inputs> shown_;
    JsonSnapshot shownDocument_;
};
