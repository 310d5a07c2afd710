/*
 * Animates one scale factor from 0.8 to 1 and repaints at each step; the scaling is applied to the
 * painter alone, so child widgets stay at full size throughout.
 */
#include "dialogs/growing_panel.h"

#include "style/zelvo_colors.h"

#include <QPainter>
#include <QVariantAnimation>

GrowingPanel::GrowingPanel(qreal radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

void GrowingPanel::growIn() {
    scale_ = 0.8;
    auto* grow = new QVariantAnimation(this);
    grow->setStartValue(scale_);
    grow->setEndValue(1.0);
    grow->setDuration(growMs);
    grow->setEasingCurve(QEasingCurve::OutCubic);
    connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        scale_ = value.toReal();
        update();
    });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void GrowingPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling works about the painter's origin, so the centre is moved there and back: at 0.8 a
    // 200-wide panel is painted 160 wide, with about 20 free on each side.
    painter.translate(rect().center());
    painter.scale(scale_, scale_);
    painter.translate(-rect().center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::background));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}
