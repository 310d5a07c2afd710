/*
 * Draws a text on a rounded box and shrinks the whole drawing when the widget is smaller than
 * sizeHint. scale compares that hint with the real size, and paintEvent applies the factor to the
 * painter, so text, insets and corners shrink alike. A new text changes the hint and so tells the
 * layout; new colours only repaint.
 */
#include "tiles/parts/tile_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TilePill::TilePill(QString text, Look look, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), look_(std::move(look)) {
    // Maximum lets a layout squeeze the pill below its hint but not stretch it beyond.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void TilePill::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateGeometry();
    update();
}

void TilePill::setColours(QColor text, QColor fill) {
    if (text == look_.text && fill == look_.fill) {
        return;
    }
    look_.text = text;
    look_.fill = fill;
    update();
}

QSize TilePill::sizeHint() const {
    const QFontMetricsF metrics(look_.font);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + look_.insets.left() +
                look_.insets.right(),
            static_cast<int>(std::ceil(metrics.height())) + look_.insets.top() +
                look_.insets.bottom()};
}

qreal TilePill::scale() const {
    const QSize wanted = sizeHint();
    if (wanted.width() <= 0 || wanted.height() <= 0) {
        return 1;
    }
    // A hint of 80 x 20 in a widget of 60 x 20 gives min(0.75, 1) = 0.75; the upper bound keeps a
    // roomy widget from enlarging the text.
    return std::clamp(std::min(qreal(width()) / wanted.width(), qreal(height()) / wanted.height()),
                      0.0, 1.0);
}

void TilePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF wanted = sizeHint();
    const qreal factor = scale();
    const QSizeF drawn = wanted * factor;
    // Centres the shrunken drawing. It comes before the scaling, which would otherwise shrink the
    // offset too.
    painter.translate((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
    painter.scale(factor, factor);
    const QRectF box(QPointF(0, 0), wanted);
    const qreal radius = std::min(look_.radius, box.height() / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, look_.fill);
    painter.setFont(look_.font);
    painter.setPen(look_.text);
    painter.drawText(box.marginsRemoved(look_.insets.toMarginsF()), Qt::AlignCenter, text_);
}
