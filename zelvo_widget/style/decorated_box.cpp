/*
 * Stores a paint function and calls it with the widget's whole rectangle on each repaint; an empty
 * function leaves the background unpainted, and setting one schedules a repaint.
 */
#include "style/decorated_box.h"

#include <QPainter>

DecoratedBox::DecoratedBox(QWidget* parent) : QWidget(parent) {}

DecoratedBox::Decoration DecoratedBox::colour(QColor colour) {
    return [colour](QPainter& painter, const QRectF& rect) { painter.fillRect(rect, colour); };
}

void DecoratedBox::setDecoration(Decoration decoration) {
    decoration_ = std::move(decoration);
    update();
}

void DecoratedBox::paintEvent(QPaintEvent*) {
    if (!decoration_) {
        return;
    }
    QPainter painter(this);
    decoration_(painter, QRectF(rect()));
}
