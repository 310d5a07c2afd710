/*
 * Paints a shadowed circle, then a ripple clipped to it, behind a control that becomes the frame's
 * child. Presses go to the control rather than the frame, so an event filter on the control starts
 * the ripple and lets the press through. A null control leaves just the circle.
 */
#include "style/frame_circle.h"

#include "style/emboss_painter.h"
#include "style/ink_ripple.h"
#include "style/zelvo_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

FrameCircle::FrameCircle(QWidget* control, QWidget* parent)
    : QWidget(parent), control_(control),
      ripple_(new InkRipple(this, QColor(255, 255, 255, 0x99))) {
    // Makes 42 by 44: the overhang gives the shadows room beside and above the circle.
    setFixedSize(diameter + 2 * overhang, overhang + diameter + spaceBelow);
    if (control_) {
        control_->setParent(this);
        control_->installEventFilter(this);
    }
}

QRectF FrameCircle::circleRect() const {
    return QRectF(overhang, overhang, diameter, diameter);
}

void FrameCircle::paintCircle(QPainter& painter, const QRectF& circle) {
    EmbossPainter emboss;
    emboss.face = QColor::fromRgba(ZelvoColors::background);
    emboss.radius = circle.width() / 2;
    emboss.shadows = EmbossPainter::circleShadows();
    emboss.paint(painter, circle);
}

void FrameCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCircle(painter, circleRect());
    QPainterPath circle;
    circle.addEllipse(circleRect());
    ripple_->paint(painter, circle);
}

void FrameCircle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (control_) {
        // The control keeps its size where that is larger than its hint, and may reach beyond the
        // circle.
        const QSizeF size = control_->sizeHint().expandedTo(control_->size());
        QRectF area(QPointF(), size);
        area.moveCenter(circleRect().center());
        control_->setGeometry(area.toRect());
    }
}

bool FrameCircle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The press is in the control's coordinates, the circle in the frame's.
        const QPointF here = control_->mapTo(this, press->position().toPoint());
        if (circleRect().contains(here)) {
            ripple_->start(here);
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}
