#pragma once

#include "dialogs/modal_overlay.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"

#include <QWidget>

// The program's screen at 1920x1080 with its navigator, shown: the settings
// replace routes in it and open their dialogs over it.
class NavigatorScreen {
public:
    NavigatorScreen() {
        screen_.resize(1920, 1080);
        ScreenArea::mark(&screen_);
        navigator_ = new ZelvoNavigator(&screen_);
        navigator_->resize(screen_.size());
    }

    void show() { screen_.show(); }
    QWidget* screen() { return &screen_; }
    ZelvoNavigator* navigator() const { return navigator_; }

    // Closes every dialog and sheet left open.
    void closeOverlays() {
        for (ModalOverlay* overlay : ModalOverlay::openOn(&screen_)) {
            overlay->finish();
        }
    }

private:
    QWidget screen_;
    ZelvoNavigator* navigator_ = nullptr;
};
