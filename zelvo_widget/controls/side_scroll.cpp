/*
 * Wraps a content widget in a scroll area whose bars are hidden but still hold the position. Wheel
 * steps are turned into moves of the horizontal bar, and drags are left to KineticScroll. The
 * height follows the content's hint, while the width may shrink to nothing, which is what makes
 * scrolling necessary.
 */
#include "controls/side_scroll.h"

#include "controls/kinetic_scroll.h"
#include "style/icon_view.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

SideScroll::SideScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // Set after setWidget, which turns it on.
    content->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KineticScroll::enable(this);
}

QSize SideScroll::sizeHint() const {
    return widget() ? widget()->sizeHint() : QSize();
}

QSize SideScroll::minimumSizeHint() const {
    return QSize(0, widget() ? widget()->sizeHint().height() : 0);
}

void SideScroll::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A sideways wheel movement wins; otherwise the ordinary vertical wheel scrolls sideways.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    // Everything fits, so the event is passed on and a scroll area around this one can use it.
    if (bar->maximum() == 0) {
        event->ignore();
        return;
    }
    // One usual wheel notch is 120, which moves the content by 30 pixels.
    bar->setValue(bar->value() - step / 4);
    event->accept();
}

SideScroll* SideScroll::iconLabel(const QString& iconPath, QWidget* label, int rightGap) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, rightGap, 0);
    row->setSpacing(0);
    if (!iconPath.isEmpty()) {
        row->addWidget(new IconView(iconPath, {}, 20));
        row->addSpacing(8);
    }
    row->addWidget(label);
    row->addStretch(1);
    return new SideScroll(content);
}
