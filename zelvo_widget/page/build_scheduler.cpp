/*
 * Turns build requests into a dirty flag plus at most one queued call. That call and the widget's
 * Show event both end in runIfDue, which builds only when the flag is set and the widget is
 * visible.
 */
#include "page/build_scheduler.h"

#include <QEvent>
#include <QWidget>

BuildScheduler::BuildScheduler(QWidget* widget, std::function<void()> build)
    : QObject(widget), widget_(widget), build_(std::move(build)) {
    widget_->installEventFilter(this);
}

void BuildScheduler::markNeedsBuild() {
    dirty_ = true;
    if (queued_) {
        return;
    }
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            queued_ = false;
            runIfDue();
        },
        Qt::QueuedConnection);
}

void BuildScheduler::buildNow() {
    if (building_) {
        // A build that asks for another gets it on the next turn.
        markNeedsBuild();
        return;
    }
    building_ = true;
    // Cleared before the build runs, so that a request made during it sets the flag again and is
    // not lost.
    dirty_ = false;
    build_();
    building_ = false;
}

void BuildScheduler::runIfDue() {
    if (dirty_ && widget_->isVisible()) {
        buildNow();
    }
}

bool BuildScheduler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::Show) {
        runIfDue();
    }
    return QObject::eventFilter(watched, event);
}
