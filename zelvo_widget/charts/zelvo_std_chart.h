#pragma once

#include "charts/chart_data.h"
#include "charts/chart_text.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

// Paints a line chart: curved, filled series over the label columns, as
// many of the x labels as fit apart at an even step, and the selected
// column's dots and value box. Made anew for every paint; keeps nothing
// between them.
class ZelvoStdChart {
public:
    struct PlacedLabel {
        int index;
        qreal offset; // of the text's left edge from the column's left edge
        ChartText text;
    };
    struct Tooltip {
        ChartText title;
        std::vector<ChartText> values;
        qreal contentWidth;
        QRectF box;
    };

    static constexpr qreal leftMargin = 10;
    static constexpr qreal rightMargin = 10;
    static constexpr qreal topMargin = 0;
    static constexpr QRgb washColour = 0x1FFFFFFF;
    static constexpr QRgb boxColour = 0xAAFEFEFE;
    static constexpr QRgb defaultSeriesColour = 0xFF4CAF50;

    ZelvoStdChart(const ChartData& data, std::optional<int> selected);

    void paint(QPainter& painter, QSizeF size);
    // Remembers the size and decides which labels are drawn, and the height
    // of the label band; paint() starts with it, taps need it too.
    void layout(QSizeF size);
    // The column under a position, nothing outside the plot; a position in
    // the label band also goes to onLabelTap.
    std::optional<int> getIndex(QPointF position) const;

    qreal bottomMargin() const { return bottomMargin_; }
    qreal xWidth() const;
    qreal xAxis(int index) const;
    qreal columnLeft(int index) const;
    qreal yAxis(double value) const;
    qreal plotBottom() const { return size_.height() - bottomMargin_; }

    QPainterPath drawCPath(const ChartValues& values) const;
    QPainterPath fillCPath(const ChartValues& values) const;
    const std::vector<PlacedLabel>& placedLabels() const { return placed_; }
    QRectF labelRect(const PlacedLabel& label) const;
    // The value box of the selected column, when one is drawn.
    std::optional<Tooltip> tooltip() const;

private:
    int columnCount() const { return static_cast<int>(data_.labels.size()); }
    static ChartValue valueAt(const ChartValues& values, int index);
    bool hasNonZeroValue() const;
    // A column is selected, and some value is not 0 (absent counts as not 0).
    bool hasSelection() const;

    void createXlabel();
    // Whether every step-th label from the first keeps gap to the next one.
    bool keepsApart(const std::vector<PlacedLabel>& labels, size_t step, qreal gap) const;
    void drawXlabel(QPainter& painter) const;
    void drawLineChart(QPainter& painter) const;
    void cubicTo(QPainterPath& path, int index, double value, double previous) const;
    void drawSelectedValue(QPainter& painter) const;
    void drawSelected(QPainter& painter) const;
    static void drawDot(QPainter& painter, QPointF centre, const QColor& colour);
    std::vector<ChartText> createTooltipValue(int column) const;

    const ChartData& data_;
    std::optional<int> selected_;
    QSizeF size_;
    qreal bottomMargin_ = 10;
    std::vector<PlacedLabel> placed_;
};
