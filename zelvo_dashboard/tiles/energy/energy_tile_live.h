#pragma once

#include "state/json.h"
#include "tiles/parts/series_rules.h"
#include "tiles/parts/tile_body_request.h"
#include "tiles/refresh/data_change_watch.h"
#include "tiles/refresh/hourly_refresh.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QWidget>

class EuiTileWidget;
class LineGraphTileWidget;
class QBoxLayout;
class ScrollableDisplay;

// The live body of an energy tile: the energy use of its period, or of every
// period in turn, and beside or below it the energy use intensity when the
// energy settings ask for it on this tile. At the top of every hour it asks
// the controller again for the data sets it shows.
//
// The tile lives as long as its place on the dashboard shows the same
// category, period and size. Clock values and new data are recomputed in
// place: graph bodies, the slideshow and the intensity panel stay.
class EnergyTileLive : public QWidget {
    Q_OBJECT
public:
    explicit EnergyTileLive(const TileBodyRequest& request, QWidget* parent = nullptr);

    // The refresh at now, tried again a minute on while data is missing.
    QCoro::Task<> updateData(QDateTime now, int numRetry = 0);

    const QString& period() const { return period_; }
    bool vertical() const { return vertical_; }
    const SeriesRules::PreviousData& previousData() const { return previousData_; }
    // Whether the intensity panel has its part of the tile.
    bool euiDisplay() const { return euiDisplay_; }
    bool euiAvailable() const { return euiAvailable_; }
    ScrollableDisplay* slideshow() const { return slideshow_; }
    // The graph bodies shown, in the order the slideshow shows them.
    QList<LineGraphTileWidget*> graphs() const;
    // The intensity panel; null when the tile shows none.
    EuiTileWidget* euiPanel() const { return euiPanel_; }
    // Whether the tile shows anything.
    bool isEmpty() const;

    // A graph body for one period (its values and its size rule).
    LineGraphTileWidget* _createPeriodWidget(const QString& period, const Json& series,
                                             const Json& previous, bool prevDataExist) const;

private:
    // What a graph body was made from, so that a rebuild passes on changes only.
    struct Shown {
        JsonSnapshot current;
        JsonSnapshot previous;
        bool prevDataExist = false;
    };

    // What the intensity panel was made from.
    struct EuiInputs {
        JsonSnapshot series;
        JsonSnapshot building;
        JsonSnapshot energy;
        bool operator==(const EuiInputs&) const = default;
    };

    void build();
    void arrange(const QStringList& periods, bool euiPanelShown);
    void updateGraphs(const QStringList& periods);
    void updateEuiPanel(bool shown);
    void detectDataChange(QLatin1StringView cell);
    void onClock();
    bool smallTile() const;

    AppContext& context_;
    QString tileKey_;
    QSize dimensions_;
    QSize screenSize_;
    QString period_;
    bool vertical_;

    SeriesRules::PreviousData previousData_;
    bool euiDisplay_ = false;
    bool euiAvailable_ = false;
    DataChangeWatch dataChanges_;
    HourlyRefresh refresh_;
    // The controller hour of the last build on a clock value.
    QDateTime builtHour_;

    QBoxLayout* layout_ = nullptr;
    ScrollableDisplay* slideshow_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* euiPart_ = nullptr;
    EuiTileWidget* euiPanel_ = nullptr;
    EuiInputs euiInputs_;
    QMap<QString, LineGraphTileWidget*> graphs_;
    QHash<QString, Shown> graphInputs_;
    bool graphsSmall_ = false;
};
