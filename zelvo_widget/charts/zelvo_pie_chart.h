#pragma once

#include "charts/chart_data.h"
#include "charts/chart_text.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// Paints a donut: slices from the top clockwise, a white hole with a value,
// unit and caption, and each slice's percentage on the ring.
class ZelvoPieChart {
public:
    struct CenterText {
        ChartText text;
        QPointF topLeft;
    };
    // What the hole shows, placed for one chart size.
    struct CenterLayout {
        qreal diameter;
        CenterText caption;
        std::optional<QRectF> pill;
        std::optional<CenterText> value;
        std::optional<CenterText> unit;
    };
    // Where a percentage text goes, in a frame turned by rotation (degrees,
    // clockwise) about the centre of the chart.
    struct Placement {
        qreal rotation;
        QPointF topLeft;
    };

    explicit ZelvoPieChart(const ChartData& data);

    void paint(QPainter& painter, QSizeF size) const;

    // The ring's outer square: the largest square centred in the area.
    static QRectF outerSquare(QSizeF size);
    QRectF holeSquare(QSizeF size) const;
    // The number in the hole: the total, or with ofTotal the named share.
    std::optional<QString> centerValueText() const;
    std::optional<CenterLayout> centerLayout(QSizeF size) const;
    // Right half (mid from -90 to 90, or 270) reads outwards from the rim;
    // the left half is turned half round so that it stays upright.
    static Placement percentagePlacement(qreal midAngle, qreal side, QSizeF textSize);

private:
    void drawPieChart(QPainter& painter, const QRectF& outer) const;
    void drawCenter(QPainter& painter, QSizeF size) const;
    void putPercentage(QPainter& painter, QSizeF size, qreal side) const;

    const ChartData& data_;
};
