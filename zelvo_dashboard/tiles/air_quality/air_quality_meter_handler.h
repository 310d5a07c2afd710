#pragma once

#include "tiles/air_quality/air_quality_arc_painter.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRgb>
#include <QString>

#include <optional>

class QPainter;

// The drawing of the air-quality gauge in a 340 × 340 area: the face with
// its three coloured segments ("good", "moderate", "poor" from left to
// right over the top) and the pointer on the status, turned round the
// area's centre. A room without data gets the face without a pointer.
class AirQualityMeterHandler {
public:
    static constexpr qreal side = 340;
    static constexpr qreal faceInset = 14;
    static constexpr qreal radius = 155;
    static constexpr qreal strokeWidth = 26;
    static constexpr QRgb goodColour = 0xFF00C299;
    static constexpr QRgb moderateColour = 0xFFFFC833;
    static constexpr QRgb poorColour = 0xFFFE9581;
    // The pointer's box before it is turned.
    static constexpr QPointF pointerOffset{15, 15};
    static constexpr qreal pointerWidth = 55;
    static constexpr qreal pointerHeight = 30;

    // v: where the pointer stands, 0 to 1; nothing for a room without data.
    explicit AirQualityMeterHandler(std::optional<qreal> v);

    // 0 good, 1 moderate, 2 poor; nothing without data.
    std::optional<int> statusIndex() const { return index_; }
    QColor statusColour() const;
    // The word key shown under the title.
    QString statusWord() const;

    static QList<AirQualityArcPainter::Segment> segments();
    // The turn of the pointer layer round the area's centre, in degrees,
    // clockwise on the screen.
    static qreal pointerAngle(qreal v);

    // Paints into the area at the painter's origin.
    void paint(QPainter& painter) const;

private:
    void paintPointer(QPainter& painter) const;

    std::optional<qreal> v_;
    std::optional<int> index_;
};
