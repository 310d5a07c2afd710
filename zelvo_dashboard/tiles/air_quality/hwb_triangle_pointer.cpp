/*
 * Fills a triangle with its base on the bottom edge of the given size and its tip at the middle of
 * the top.
 */
#include "tiles/air_quality/hwb_triangle_pointer.h"

#include <QPainter>

HwbTrianglePointer::HwbTrianglePointer(QColor colour) : colour_(std::move(colour)) {}

QPainterPath HwbTrianglePointer::getTrianglePath(qreal width, qreal height) {
    QPainterPath path;
    path.moveTo(0, height);
    path.lineTo(width, height);
    path.lineTo(width / 2, 0);
    path.closeSubpath();
    return path;
}

void HwbTrianglePointer::paint(QPainter& painter, const QSizeF& size) const {
    // Keeps the antialiasing hint from carrying over into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(getTrianglePath(size.width(), size.height()), colour_);
    painter.restore();
}
