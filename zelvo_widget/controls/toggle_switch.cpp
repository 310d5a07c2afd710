/*
 * Draws a two-sided switch with a label in each half and a knob that covers the chosen one: left
 * is true, right is false. The cell comes from outside, and whenever it reports a change, follow
 * copies the value to the painter and slides the knob. A tap writes the half it landed on to the
 * cell and then calls back; changes made to the cell elsewhere move the knob without a callback.
 */
#include "controls/toggle_switch.h"

#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

void ToggleSwitchPainter::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::lightGray));
    // At most 20, and no more than half the height, where the ends become full half circles.
    const qreal corner = qMin<qreal>(20, rect.height() / 2);
    painter.drawRoundedRect(rect, corner, corner);

    const qreal half = rect.width() / 2;
    // knob 0 puts it over the left half and 1 over the right; in a rectangle 100 wide, 0.5 places
    // it from 25 to 75.
    const QRectF knobRect(rect.left() + knob * half, rect.top(), half, rect.height());
    painter.setBrush(QColor::fromRgba(ZelvoColors::active));
    painter.drawRoundedRect(knobRect, corner, corner);

    painter.setFont(ZelvoStyle::font(ZelvoStyle::message));
    const QFontMetrics metrics(painter.font());
    const QRectF left(rect.left(), rect.top(), half, rect.height());
    const QRectF right(rect.left() + half, rect.top(), half, rect.height());
    const QColor white(Qt::white);
    const QColor active = QColor::fromRgba(ZelvoColors::active);
    // The chosen label is white on the knob, the other in the knob's colour on the grey track.
    // This follows value, not knob, so the colours change at once while the knob is still sliding.
    painter.setPen(value ? white : active);
    // Centred text cut to 16 less than the half keeps about 8 pixels free on each side.
    painter.drawText(left, Qt::AlignCenter,
                     metrics.elidedText(trueLabel, Qt::ElideRight, qRound(half) - 16));
    painter.setPen(value ? active : white);
    painter.drawText(right, Qt::AlignCenter,
                     metrics.elidedText(falseLabel, Qt::ElideRight, qRound(half) - 16));
    painter.restore();
}

ToggleSwitch::ToggleSwitch(std::shared_ptr<StateCell<bool>> cell,
                           std::function<void(bool)> callback, QString falseLabelKey,
                           QString trueLabelKey, QWidget* parent)
    : QWidget(parent), cell_(std::move(cell)), callback_(std::move(callback)),
      slide_(new QVariantAnimation(this)) {
    setFixedSize(trackWidth, trackHeight);
    setCursor(Qt::PointingHandCursor);
    painter_.trueLabel = word(trueLabelKey);
    painter_.falseLabel = word(falseLabelKey);
    painter_.value = cell_->value();
    // Mind the direction: true is 0 here, as the true label is on the left.
    painter_.knob = painter_.value ? 0 : 1;
    slide_->setDuration(slideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& position) {
        painter_.knob = position.toReal();
        update();
    });
    cell_->watch(this, [this] { follow(); });
}

bool ToggleSwitch::isSliding() const {
    return slide_->state() == QAbstractAnimation::Running;
}

void ToggleSwitch::follow() {
    painter_.value = cell_->value();
    const qreal target = painter_.value ? 0 : 1;
    slide_->stop();
    // qFuzzyCompare does not work against zero, so both sides are raised by 1. A knob already at
    // its target needs no slide.
    if (isVisible() && !qFuzzyCompare(painter_.knob + 1, target + 1)) {
        slide_->setStartValue(painter_.knob);
        slide_->setEndValue(target);
        slide_->start();
    } else {
        painter_.knob = target;
    }
    update();
}

void ToggleSwitch::hideEvent(QHideEvent* event) {
    if (isSliding()) {
        slide_->stop();
        // Put at its end by hand, since a stopped animation leaves the knob where it was.
        painter_.knob = painter_.value ? 0 : 1;
    }
    QWidget::hideEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.paint(painter, QRectF(rect()));
}

void ToggleSwitch::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ToggleSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the switch cancels the tap.
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    // The side tapped decides, not the present value: in a width of 100, x = 49 gives true and x =
    // 50 gives false.
    const bool value = event->position().x() < width() / 2.0;
    // The same half again writes the same value again and still calls back.
    cell_->set(value);
    if (callback_) {
        callback_(value);
    }
}
