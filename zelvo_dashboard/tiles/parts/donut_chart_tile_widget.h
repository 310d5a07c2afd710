#pragma once

#include "charts/chart_types.h"
#include "state/json.h"

#include <QSize>
#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;
class TilePill;
class ZelvoChart;
class ZelvoChartLegend;

// What a donut tile body is given besides its data.
struct DonutTileOptions {
    // The period code on the water donut's pill; the carbon donut's pill
    // names the document's last complete year.
    QString durationType;
    // The water recycling rating under the rate.
    QString threshold;
    // The water recycling rate in percent.
    double thresholdValue = 60;
    // The recycled water of the period in litres.
    double totalRecycleWater = 0;
    // The legend under the chart rather than beside it.
    bool vertical = false;

    bool operator==(const DonutTileOptions&) const = default;
};

// The donut body of the water and carbon footprint tiles: the recycling rate
// of a period with its rating, or the shares of the carbon emission levels
// in the last complete year with a legend whose entries highlight their
// slice. New data is taken in place.
class DonutChartTileWidget : public QWidget {
    Q_OBJECT
public:
    using Options = DonutTileOptions;

    // The palette of the emission levels; a carbon document has at most as
    // many levels.
    static constexpr int levelColours = 6;

    // category "water" (data: the recycled-water series) or "carbonFp"
    // (data: the carbon document).
    DonutChartTileWidget(QString category, Json data, QSize screenSize, Options options = {},
                         QWidget* parent = nullptr);

    void setData(Json data, Options options);

    const PieData& pieData() const { return pieData_; }
    const OrderedMap<QString>& legendNames() const { return legendNames_; }
    const Options& options() const { return options_; }
    ZelvoChart* chart() const { return chart_; }
    // Null for the water donut.
    ZelvoChartLegend* legend() const { return legend_; }
    TilePill* pill() const { return pill_; }
    // The pill's word before translation: a period code or a year.
    const QString& duration() const { return duration_; }
    // The recycled amount under the water donut; null for carbon.
    QLabel* amount() const { return amount_; }
    const std::shared_ptr<KeySelection>& highlighted() const { return highlighted_; }

    static QColor ratingColour(const QString& rating);

private:
    bool isWater() const;
    void computeSlices();
    void showChart();
    void showAmount();

    QString category_;
    Json data_;
    QSize screenSize_;
    Options options_;
    bool narrow_;
    std::shared_ptr<KeySelection> highlighted_;

    QString duration_;
    PieData pieData_;
    SharedColors colours_;
    OrderedMap<QString> legendNames_;

    TilePill* pill_ = nullptr;
    QBoxLayout* chartLine_ = nullptr;
    ZelvoChart* chart_ = nullptr;
    ZelvoChartLegend* legend_ = nullptr;
    QLabel* amount_ = nullptr;
};
