/*
 * Draws a turning arc and keeps it moving. A looping animation runs from 0 to 1 in 1400 ms; each
 * value becomes the painter's phase and asks for a repaint, and paintEvent hands the widget's
 * rectangle to the painter. Showing the widget starts the loop and hiding it stops it, so a hidden
 * spinner costs no repaints.
 */
#include "controls/progress_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

void SpinnerPainter::paint(QPainter& painter, const QRectF& rect) const {
    // The pen straddles the arc's line, half of it outside, so the circle gives up one stroke
    // width: 36 with a stroke of 4 leaves 32.
    const qreal side = qMin(rect.width(), rect.height()) - strokeWidth;
    if (side <= 0) {
        return;
    }
    QRectF circle(0, 0, side, side);
    circle.moveCenter(rect.center());
    // The arc grows and shrinks while the whole turns, so it reads as motion
    // even in a still picture.
    const qreal sweep = 30 + 240 * (0.5 - 0.5 * std::cos(2 * M_PI * phase));
    // Two whole turns per phase cycle, so the jump from 1 back to 0 does not show.
    const qreal start = -360 * phase * 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, strokeWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree from three o'clock, anticlockwise; 90 is the top
    // and the minus signs turn it clockwise. Phase 0.25 starts at -90, the bottom, and spans -150.
    painter.drawArc(circle, qRound((90 + start) * 16), qRound(-sweep * 16));
    painter.restore();
}

ProgressSpinner::ProgressSpinner(QColor colour, int diameter, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), animation_(new QVariantAnimation(this)) {
    painter_.colour = colour;
    painter_.strokeWidth = strokeWidth;
    // Until the animation sets a phase, the arc is about 187 degrees long.
    painter_.phase = 0.3;
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1400);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        painter_.phase = value.toReal();
        update();
    });
}

bool ProgressSpinner::isSpinning() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.paint(painter, QRectF(rect()));
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    animation_->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    animation_->stop();
    QWidget::hideEvent(event);
}
