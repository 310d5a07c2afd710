#include "controls/kinetic_scroll.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void KineticScroll::enable(QAbstractScrollArea* area) {
    QWidget* viewport = area->viewport();
    // The left-button gesture serves touch as well: no widget of the kit takes
    // touch events, so Qt turns touches into left-button mouse events. A touch
    // gesture on the area besides breaks finger taps on the buttons in it.
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(viewport);
    QScrollerProperties properties = scroller->scrollerProperties();
    // The content stops at its ends: pulling past them would move the whole
    // viewport out of its place and uncover what lies behind it.
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    scroller->setScrollerProperties(properties);
}
