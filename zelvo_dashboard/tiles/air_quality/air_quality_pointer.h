#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

// The pointer of the air-quality gauge: a filled isosceles triangle whose
// apex is at the top centre of its box.
class AirQualityPointer {
public:
    explicit AirQualityPointer(QColor colour);

    static QPainterPath getTrianglePath(qreal width, qreal height);

    const QColor& colour() const { return colour_; }
    // Fills the triangle in a box of that size at the painter's origin.
    void paint(QPainter& painter, const QSizeF& size) const;

private:
    QColor colour_;
};
