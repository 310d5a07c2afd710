/*
 * Builds a host page as large as its screen and pushes pages onto it, waiting until their content
 * shows.
 */
#include "page_host_fixture.h"

#include "page/zelvo_page_controller.h"

#include <QTest>

PageHost::PageHost(QSize size) : screen_(size), host_(new ZelvoPage(&screen_)) {
    host_->setFlags(PageBase::FL_SIDEMENU);
    host_->setTitle(QStringLiteral("sys"));
    host_->setSideMenuWidth(size.width() / 4);
    host_->resize(size);
    host_->show();
    host_->rebuild();
}

PageHost::~PageHost() {
    ZelvoPageController::clearPages();
}

bool PageHost::show(ZelvoPage* page) {
    // Guarded, so a page deleted during the wait gives false at the timeout, not a dangling read.
    const QPointer<ZelvoPage> shown(page);
    host_->pushPage(page);
    return QTest::qWaitFor(
        [&] {
            return shown && shown->isVisible() &&
                   shown->shownScreen() == ZelvoPage::Screen::Content;
        },
        10000);
}
