/*
 * Paints a filled triangle laid out on a grid of 24 units across the widget's fixed square;
 * setTrend flips or recolours it and repaints only on a change.
 */
#include "tiles/parts/trend_arrow.h"

#include <QPainter>
#include <QPainterPath>

TrendArrow::TrendArrow(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
}

void TrendArrow::setTrend(bool down, QColor colour) {
    if (down_ == down && colour_ == colour) {
        return;
    }
    down_ = down;
    colour_ = colour;
    update();
}

void TrendArrow::paintEvent(QPaintEvent* /*event*/) {
    // The proportions of the usual drop-down triangle in its square.
    const qreal unit = width() / 24.0;
    const qreal left = 7 * unit;
    const qreal right = 17 * unit;
    // Down has its flat side at 10 and its tip at 15, up the reverse, so both are centred on the
    // 12.5 that middleFromBottom counts with.
    const qreal base = (down_ ? 10 : 15) * unit;
    const qreal tip = (down_ ? 15 : 10) * unit;
    QPainterPath path;
    path.moveTo(left, base);
    path.lineTo(right, base);
    path.lineTo(12 * unit, tip);
    path.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, colour_);
}
