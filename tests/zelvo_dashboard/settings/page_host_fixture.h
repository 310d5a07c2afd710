#pragma once

#include "page/zelvo_page.h"
#include "widget_fixture.h"

#include <QImage>
#include <QPointer>

// A wide screen with a host page that shows pages in its stack area the way
// the settings hub does: a side menu of a quarter of the width beside them.
class PageHost {
public:
    explicit PageHost(QSize size = QSize(1920, 1080));
    ~PageHost();

    ZelvoPage* host() const { return host_; }
    QWidget* screen() { return &screen_; }

    // Shows the page beside the side menu; true once it shows its content
    // (after its loading screen, if it has one).
    bool show(ZelvoPage* page);

private:
    TestScreen screen_;
    QPointer<ZelvoPage> host_;
};
