/*
 * Runs a 300 ms animation from 0 to 1 and draws a growing, fading circle from it. start() sets the
 * origin; each animation step makes the widget repaint, and the widget's own paint code must call
 * paint(), which draws nothing unless the animation runs.
 */
#include "style/ink_ripple.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

InkRipple::InkRipple(QWidget* widget, QColor colour)
    : QObject(widget), widget_(widget), colour_(colour), animation_(new QVariantAnimation(this)) {
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(300);
    connect(animation_, &QVariantAnimation::valueChanged, widget_, qOverload<>(&QWidget::update));
    // One more repaint after the end clears the last circle.
    connect(animation_, &QVariantAnimation::finished, widget_, qOverload<>(&QWidget::update));
    widget_->installEventFilter(this);
}

void InkRipple::start(const QPointF& origin) {
    if (!widget_->isVisible()) {
        return;
    }
    origin_ = origin;
    // Starting a running animation has no effect, so a second tap stops it first.
    animation_->stop();
    animation_->start();
}

bool InkRipple::isRunning() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void InkRipple::paint(QPainter& painter, const QPainterPath& clip) const {
    if (!isRunning()) {
        return;
    }
    const qreal progress = animation_->currentValue().toReal();
    const QRectF bounds = clip.boundingRect();
    // The diagonal reaches the far corner from any origin within bounds; for 30 × 30 it is about
    // 42.4, so the radius is 21.2 halfway.
    const qreal reach = std::hypot(bounds.width(), bounds.height());
    QColor colour = colour_;
    colour.setAlphaF(static_cast<float>(colour_.alphaF() * (1 - progress)));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(origin_, reach * progress, reach * progress);
    painter.restore();
}

bool InkRipple::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::Hide) {
        animation_->stop();
    }
    return QObject::eventFilter(watched, event);
}
