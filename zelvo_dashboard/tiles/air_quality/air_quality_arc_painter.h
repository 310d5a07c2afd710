#pragma once

#include <QList>
#include <QRectF>
#include <QRgb>

class QPainter;

// The coloured arcs of the air-quality gauge: segments laid one after the
// other clockwise round the oval of a square, each a share of a full turn,
// with a small gap after each.
class AirQualityArcPainter {
public:
    struct Segment {
        QRgb colour;
        qreal size; // hundredths of a full turn, its gap included
    };
    struct Arc {
        qreal start; // radians, clockwise on the screen from the right
        qreal sweep;
    };

    // Just short of the left end of the horizontal diameter.
    static constexpr qreal startAngle = -3.132930048165895;
    // Hundredths of a turn left open after each segment.
    static constexpr qreal gap = 0.8;

    AirQualityArcPainter(QList<Segment> segments, qreal strokeWidth);

    // Where each segment is drawn.
    QList<Arc> arcs() const;
    // Strokes the segments with flat ends on the oval of the square.
    void paint(QPainter& painter, const QRectF& square) const;

private:
    QList<Segment> segments_;
    qreal strokeWidth_;
};
