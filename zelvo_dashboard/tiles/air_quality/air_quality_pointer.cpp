/*
 * Fills a triangle with its base along the bottom of the box and its apex at the top centre; a 55
 * by 30 box has the apex at (27.5, 0).
 */
#include "tiles/air_quality/air_quality_pointer.h"

#include <QPainter>

AirQualityPointer::AirQualityPointer(QColor colour) : colour_(std::move(colour)) {}

QPainterPath AirQualityPointer::getTrianglePath(qreal width, qreal height) {
    QPainterPath path;
    path.moveTo(0, height);
    path.lineTo(width, height);
    path.lineTo(width / 2, 0);
    path.closeSubpath();
    return path;
}

void AirQualityPointer::paint(QPainter& painter, const QSizeF& size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(getTrianglePath(size.width(), size.height()), colour_);
    painter.restore();
}
