/*
 * Filters events to drop an editor's focus on an outside press. The editor is filtered all the
 * time; its FocusIn and FocusOut switch a second filter, on the application, on and off.
 */
#include "controls/tap_away_focus.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TapAwayFocus::TapAwayFocus(QWidget* input, QWidget* editor)
    : QObject(input), input_(input), editor_(editor) {
    editor_->installEventFilter(this);
}

TapAwayFocus::~TapAwayFocus() {
    watchTaps(false);
}

void TapAwayFocus::watchTaps(bool watch) {
    if (watch == watchingTaps_) {
        return;
    }
    watchingTaps_ = watch;
    if (watch) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool TapAwayFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::FocusIn) {
        watchTaps(true);
    } else if (watched == editor_ && event->type() == QEvent::FocusOut) {
        watchTaps(false);
    } else if (watchingTaps_ && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The press may be meant for any widget, so its global position is brought into the
        // input's coordinates.
        const QPoint here = input_->mapFromGlobal(press->globalPosition().toPoint());
        if (!input_->rect().contains(here) || !input_->isVisible()) {
            // The FocusOut this causes comes back through this filter and ends the watch.
            editor_->clearFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}
