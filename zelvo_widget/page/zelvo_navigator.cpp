/*
 * Stacks full-screen routes in a QStackedLayout whose last widget is the top, and keeps the
 * current index on that last one. The replacing methods push the new route first and then pass the
 * old ones to remove, so the new one already shows while they go, and topChanged fires once, from
 * push.
 */
#include "page/zelvo_navigator.h"

#include <QStackedLayout>

ZelvoNavigator::ZelvoNavigator(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
}

void ZelvoNavigator::push(QWidget* route) {
    if (!route) {
        return;
    }
    stack_->setCurrentIndex(stack_->addWidget(route));
    Q_EMIT topChanged(route);
}

void ZelvoNavigator::pushReplacement(QWidget* route) {
    QWidget* old = top();
    push(route);
    if (old) {
        remove(old);
    }
}

void ZelvoNavigator::replaceAll(QWidget* route) {
    QList<QWidget*> old;
    for (int index = 0; index < stack_->count(); ++index) {
        old.append(stack_->widget(index));
    }
    push(route);
    for (QWidget* widget : std::as_const(old)) {
        remove(widget);
    }
}

bool ZelvoNavigator::pop() {
    QWidget* current = top();
    return current && remove(current);
}

bool ZelvoNavigator::remove(QWidget* route) {
    if (!contains(route)) {
        return false;
    }
    // Has to be read before removeWidget, after which top() already names the next route. Removing
    // the third of three leaves a count of 2, so index 1 becomes current.
    const bool wasTop = route == top();
    stack_->removeWidget(route);
    route->hide();
    // Deferred, so a route can close itself from its own handler, as ZelvoPage::goBack does.
    route->deleteLater();
    if (wasTop) {
        stack_->setCurrentIndex(stack_->count() - 1);
        Q_EMIT topChanged(top());
    }
    return true;
}

QWidget* ZelvoNavigator::top() const {
    return stack_->count() > 0 ? stack_->widget(stack_->count() - 1) : nullptr;
}

int ZelvoNavigator::count() const {
    return stack_->count();
}

bool ZelvoNavigator::contains(QWidget* route) const {
    return route && stack_->indexOf(route) >= 0;
}

ZelvoNavigator* ZelvoNavigator::of(QWidget* widget) {
    for (QWidget* current = widget ? widget->parentWidget() : nullptr; current;
         current = current->parentWidget()) {
        if (auto* navigator = qobject_cast<ZelvoNavigator*>(current)) {
            return navigator;
        }
    }
    return nullptr;
}
