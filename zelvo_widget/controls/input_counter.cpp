/*
 * Draws a count and its maximum as one right-aligned line in two colours. Each drawText call uses
 * one pen, so the text is split into two pieces that are measured and placed from the right edge.
 */
#include "controls/input_counter.h"

#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QFontMetricsF>
#include <QPainter>

QString InputCounter::text() const {
    return QString::number(count) + QLatin1Char('/') + QString::number(maximum);
}

void InputCounter::paint(QPainter& painter, const QRectF& rect) const {
    const QString current = QString::number(count);
    const QString rest = QLatin1Char('/') + QString::number(maximum);
    painter.save();
    painter.setFont(ZelvoStyle::font(ZelvoStyle::value));
    const QFontMetricsF metrics(painter.font());
    const qreal restWidth = metrics.horizontalAdvance(rest);
    const qreal currentWidth = metrics.horizontalAdvance(current);
    // drawText at a point takes the baseline, so the descent is kept free below it.
    const qreal baseline = rect.bottom() - metrics.descent();
    painter.setPen(QColor::fromRgba(ZelvoColors::fontGray));
    painter.drawText(QPointF(rect.right() - restWidth, baseline), rest);
    painter.setPen(QColor::fromRgba(ZelvoColors::active));
    // With the right edge at 100, a rest 20 wide and a count 8 wide, the rest starts at 80 and the
    // count at 72.
    painter.drawText(QPointF(rect.right() - restWidth - currentWidth, baseline), current);
    painter.restore();
}
