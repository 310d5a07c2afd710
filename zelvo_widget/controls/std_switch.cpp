/*
 * Draws a pill-shaped switch and slides its knob when the value changes. The cell is the one
 * source of truth: a tap or setOn only writes to it, and the watch set up in the constructor then
 * updates the painter, moves the knob and calls back. Changes made straight through the cell
 * therefore take the same path.
 */
#include "controls/std_switch.h"

#include "style/zelvo_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

void StdSwitchPainter::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = rect.height() / 2;
    painter.setBrush(QColor::fromRgba(on ? ZelvoColors::active : ZelvoColors::lightGray));
    painter.drawRoundedRect(rect, radius, radius);
    const qreal inset = 2;
    const qreal diameter = rect.height() - 2 * inset;
    // In the 36 by 22 box the knob is 18 wide and travels 14, so its left edge goes from 2 to 16.
    const qreal travel = rect.width() - 2 * inset - diameter;
    const QRectF knobRect(rect.left() + inset + knob * travel, rect.top() + inset, diameter,
                          diameter);
    // The shadow, one pixel lower, has to be drawn before the knob that covers it.
    painter.setBrush(QColor(0, 0, 0, 0x24));
    painter.drawEllipse(knobRect.translated(0, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    painter.restore();
}

StdSwitch::StdSwitch(std::function<void(bool)> callback, bool initial, QWidget* parent)
    : QWidget(parent), cell_(StateCell<bool>::of(initial)), callback_(std::move(callback)),
      slide_(new QVariantAnimation(this)) {
    setFixedSize(boxWidth, boxHeight);
    setCursor(Qt::PointingHandCursor);
    painter_.on = initial;
    painter_.knob = initial ? 1 : 0;
    slide_->setDuration(200);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& position) {
        painter_.knob = position.toReal();
        update();
    });
    cell_->watch(this, [this] {
        painter_.on = cell_->value();
        const qreal target = painter_.on ? 1 : 0;
        slide_->stop();
        if (isVisible()) {
            // Starting from where the knob stands lets a switch flipped in mid-slide turn back
            // without a jump.
            slide_->setStartValue(painter_.knob);
            slide_->setEndValue(target);
            slide_->start();
        } else {
            // Nobody sees a hidden switch, so the knob goes straight to its end.
            painter_.knob = target;
        }
        update();
        if (callback_) {
            callback_(painter_.on);
        }
    });
}

void StdSwitch::setOn(bool on) {
    cell_->set(on);
}

void StdSwitch::hideEvent(QHideEvent* event) {
    slide_->stop();
    // The stopped slide would otherwise leave the knob halfway when the switch is shown again.
    painter_.knob = painter_.on ? 1 : 0;
    QWidget::hideEvent(event);
}

void StdSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.paint(painter, QRectF(rect()));
}

void StdSwitch::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void StdSwitch::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) {
        setOn(!isOn());
    }
}
