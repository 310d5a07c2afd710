/*
 * Reports the keyboard height from the override if one is set, otherwise from the platform's input
 * method, and passes on the platform's changes as its own signal.
 */
#include "page/keyboard_inset.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

KeyboardInset::KeyboardInset() {
    if (QInputMethod* method = QGuiApplication::inputMethod()) {
        connect(method, &QInputMethod::keyboardRectangleChanged, this, &KeyboardInset::changed);
        connect(method, &QInputMethod::visibleChanged, this, &KeyboardInset::changed);
    }
}

KeyboardInset& KeyboardInset::instance() {
    // Created on first use and never deleted, so no destructor runs at program exit.
    static KeyboardInset* inset = new KeyboardInset;
    return *inset;
}

int KeyboardInset::height() const {
    // An override of 0 counts as set and hides an open keyboard.
    if (override_) {
        return *override_;
    }
    const QInputMethod* method = QGuiApplication::inputMethod();
    if (!method || !method->isVisible()) {
        return 0;
    }
    return qMax(0, qRound(method->keyboardRectangle().height()));
}

void KeyboardInset::setOverride(std::optional<int> height) {
    if (override_ == height) {
        return;
    }
    override_ = height;
    Q_EMIT changed();
}
