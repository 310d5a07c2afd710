/*
 * Lays coloured segments end to end as arcs and strokes them on the oval inside a rectangle.
 * arcs() works out start and sweep in clockwise radians, and paint() converts them to
 * QPainterPath's counter-clockwise degrees, taking each colour from the segment at the same index.
 */
#include "tiles/air_quality/air_quality_arc_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace {

constexpr qreal turn = 2 * std::numbers::pi;

qreal degrees(qreal radians) {
    return radians * 180 / std::numbers::pi;
}

} // namespace

AirQualityArcPainter::AirQualityArcPainter(QList<Segment> segments, qreal strokeWidth)
    : segments_(std::move(segments)), strokeWidth_(strokeWidth) {}

QList<AirQualityArcPainter::Arc> AirQualityArcPainter::arcs() const {
    QList<Arc> laid;
    qreal angle = startAngle;
    for (const Segment& segment : segments_) {
        // The gap is taken out of the segment's own size, so sizes adding up to 100 fill one turn.
        // Size 16.8 sweeps 16 hundredths, 57.6 degrees, and the next arc starts 60.48 degrees
        // after this one.
        const qreal sweep = (segment.size - gap) * turn / 100;
        laid.append({angle, sweep});
        angle += sweep + gap * turn / 100;
    }
    return laid;
}

void AirQualityArcPainter::paint(QPainter& painter, const QRectF& square) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QList<Arc> laid = arcs();
    for (qsizetype index = 0; index < laid.size(); ++index) {
        // The painter's angles run counter-clockwise, in degrees.
        const qreal start = -degrees(laid[index].start);
        const qreal sweep = -degrees(laid[index].sweep);
        QPainterPath arc;
        // Without this move, arcTo would join the path's origin to the arc with a straight line.
        arc.arcMoveTo(square, start);
        arc.arcTo(square, start, sweep);
        painter.setPen(QPen(QColor::fromRgba(segments_[index].colour), strokeWidth_, Qt::SolidLine,
                            Qt::FlatCap));
        painter.drawPath(arc);
    }
    painter.restore();
}
