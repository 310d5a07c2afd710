#pragma once

#include "charts/chart_types.h"
#include "state/date_time_info.h"
#include "state/json.h"
#include "tiles/parts/graph_tile_data.h"

#include <QMargins>
#include <QWidget>

#include <memory>
#include <optional>

class IconView;
class LinesLabel;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class TilePill;
class TrendArrow;
class ZelvoChart;

// What a graph tile body is given besides its data.
struct LineGraphTileOptions {
    // The previous period's series, when there is one.
    std::optional<Json> lastData;
    // Whether the controller's history reaches back to the previous period.
    bool prevDataExist = true;
    // Lets the summary wrap when its texts are long.
    bool isSmallTile = false;
    // The controller's clock that the period's labels follow; the carbon
    // footprint, which charts its years, needs none.
    std::shared_ptr<DateTimeInfo> clock;
};

// The body of the energy, water and carbon footprint tiles for one period:
// a title line, the period's total with its change against the previous
// period, and a line chart of the period. New data and new clock values are
// taken in place: the texts and the chart follow, the widgets stay.
class LineGraphTileWidget : public QWidget {
    Q_OBJECT
public:
    using Options = LineGraphTileOptions;

    // category "energy", "water" or "carbonFp"; period a period code, or ""
    // for the carbon footprint, which shows no period.
    LineGraphTileWidget(QString category, Json data, QString period, QSize screenSize,
                        Options options = {}, QWidget* parent = nullptr);

    void setData(Json data, std::optional<Json> lastData, bool prevDataExist);
    // Labels from the controller time; runs on every change of the clock.
    void refreshLabels();

    // The body's padding on a screen of that width.
    static QMargins padding(int screenWidth);

    const GraphTileData& values() const { return values_; }
    const ChartLabels& labels() const { return labels_; }
    ZelvoChart* chart() const { return chart_; }
    // Whether the comparison stands under the total rather than beside it.
    bool comparisonWraps() const { return comparisonUnder_.value_or(false); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTitle(QVBoxLayout* root);
    void buildSummary(QVBoxLayout* root);
    void recompute();
    ChartLabels currentLabels() const;
    void showSummary();
    void placeComparison();
    void showChart();
    int fontSize(qreal fraction) const;
    QFont totalFont() const;
    // How far text in font sits above the bottom edge to share the total's baseline.
    int baselineLift(const QFont& font) const;

    QString category_;
    Json data_;
    QString period_;
    QSize screenSize_;
    Options options_;
    bool narrow_;
    std::shared_ptr<KeySelection> highlighted_;

    GraphTileData values_;
    ChartLabels labels_;
    bool wrapAllowed_ = false;
    std::optional<bool> comparisonUnder_;

    IconView* icon_ = nullptr;
    LinesLabel* title_ = nullptr;
    TilePill* pill_ = nullptr;
    QWidget* summary_ = nullptr;
    QGridLayout* summaryGrid_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* unit_ = nullptr;
    QWidget* comparison_ = nullptr;
    QWidget* arrowBox_ = nullptr;
    TrendArrow* arrow_ = nullptr;
    QLabel* comparisonText_ = nullptr;
    ZelvoChart* chart_ = nullptr;
    std::vector<double> chartSeries_;
    ChartLabels chartLabels_;
};
