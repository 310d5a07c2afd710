/*
 * Draws a check box whose state lives in a StateCell<bool>, not in the widget. A release inside
 * the widget flips the cell, and the watch set in the constructor asks for the repaint, so a
 * change made by another holder of the cell shows up the same way.
 */
#include "controls/check_box.h"

#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"

#include <QMouseEvent>
#include <QPainter>

void CheckBoxPainter::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor active = QColor::fromRgba(ZelvoColors::active);
    painter.setPen(QPen(active, 1));
    painter.setBrush(checked ? active : QColor(Qt::white));
    // The half-pixel inset puts the 1-wide border on whole pixels: a 16-wide rect is stroked along
    // 0.5 and 15.5.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    if (checked) {
        QRectF mark(0, 0, 14, 14);
        mark.moveCenter(rect.center());
        ZelvoIcons::paint(painter, mark, ZelvoIcons::path(QStringLiteral("check.svg")),
                          QColor(Qt::white));
    }
    painter.restore();
}

CheckBox::CheckBox(bool initial, std::shared_ptr<StateCell<bool>> cell, QWidget* parent)
    : QWidget(parent), cell_(cell ? std::move(cell) : StateCell<bool>::of(initial)) {
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    cell_->watch(this, [this] { update(); });
}

void CheckBox::toggle() {
    cell_->set(!cell_->value());
}

void CheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CheckBoxPainter{isChecked()}.paint(painter, QRectF(rect()));
}

// Accepting the press makes this widget receive the release, so a parent row does not flip the
// same cell again.
void CheckBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CheckBox::mouseReleaseEvent(QMouseEvent* event) {
    // The release arrives here even after the pointer has left, so dragging off the box cancels
    // the tap.
    if (rect().contains(event->position().toPoint())) {
        toggle();
    }
    event->accept();
}
