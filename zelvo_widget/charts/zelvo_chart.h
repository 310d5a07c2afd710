#pragma once

#include "charts/chart_data.h"
#include "charts/chart_label_builder.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

// The kit's chart: holds one chart's prepared data and its selected column,
// and paints through the line or donut painter. It keeps its last painting
// as a layer of its own, so repaints of the tile around it cost a copy; only
// a change of its own (selection, highlighted key, lines, size) paints it
// anew.
class ZelvoChart : public QWidget {
    Q_OBJECT
public:
    // A line chart of the series over the labels' columns, with taps that
    // select a column.
    ZelvoChart(ChartData::LabelTap onLabelTap, SharedColors seriesColors, ChartSeries series,
               std::optional<QString> selectedKey, ChartLabels labels, QWidget* parent = nullptr);

    using DonutOptions = ChartData::DonutOptions;

    // A donut of pieData; no taps.
    static ZelvoChart* donut(SharedColors seriesColors, PieData pieData, DonutOptions options,
                             QWidget* parent = nullptr);

    static ChartLabels createMonthLabel(const QDateTime& from, const QDateTime& to) {
        return ChartLabelBuilder::createMonthLabel(from, to);
    }
    static ChartLabels createDayLabel(const QDateTime& from, const QDateTime& to) {
        return ChartLabelBuilder::createDayLabel(from, to);
    }
    static ChartLabels createTimeLabel(const QDateTime& from, const QDateTime& to,
                                       std::chrono::seconds step) {
        return ChartLabelBuilder::createTimeLabel(from, to, step);
    }

    const ChartData& data() const { return data_; }
    // The selected column; lives as long as the chart.
    const std::shared_ptr<ColumnSelection>& selection() const { return selection_; }

    // New series and labels for a line chart, prepared as the constructor
    // prepares them; the selected column and the followed key stay.
    void setLines(ChartSeries series, ChartLabels labels);
    // The caller's highlighted key may change without a new chart.
    void setSelectedKey(std::optional<QString> key);
    // Takes the highlighted key from a cell now and on every change of it.
    void followSelectedKey(const std::shared_ptr<KeySelection>& cell);

    // A tap at a position inside the chart: selects the column under it, or
    // clears the selection on a second tap or a tap outside the plot. Taps
    // in the label band leave the selection alone.
    void tap(QPointF position);

    // Paints the chart as it stands, without the layer.
    void paintChart(QPainter& painter, QSizeF size) const;
    // How often the layer was painted anew.
    int layerPaints() const { return layerPaints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap paintLayer() const;
    ZelvoChart(ChartData data, QWidget* parent);
    void invalidate();

    ChartData data_;
    std::shared_ptr<ColumnSelection> selection_;
    std::shared_ptr<KeySelection> keyCell_;
    QMetaObject::Connection keyWatch_;
    QPixmap layer_;
    bool layerValid_ = false;
    int layerPaints_ = 0;
    std::optional<QPointF> pressedAt_;
};
