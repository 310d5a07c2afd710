#pragma once

#include "tiles/air_quality/air_quality_arc_painter.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// The face of the air-quality gauge: its coloured arcs, of which only the
// upper half shows, and in the middle a title over the status word.
class AirQualityMeterBackground {
public:
    struct Centre {
        QString title;
        QString word;
        QColor colour;
    };

    static constexpr qreal titleSize = 30;
    static constexpr qreal wordSize = 46;
    // The centre content sits this far above the bottom of the square.
    static constexpr qreal spaceBelow = 100;

    AirQualityMeterBackground(QList<AirQualityArcPainter::Segment> segments, qreal radius,
                              qreal strokeWidth, Centre centre);

    // The arcs on a circle of the radius centred in the square, and the
    // centre content.
    void paint(QPainter& painter, const QRectF& square) const;

private:
    void paintCentre(QPainter& painter, const QRectF& square) const;

    QList<AirQualityArcPainter::Segment> segments_;
    qreal radius_;
    qreal strokeWidth_;
    Centre centre_;
};
