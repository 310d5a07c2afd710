#include "dashboard/dashboard_display.h"

#include "state/cell_names.h"
#include "state/global_access.h"
#include "tiles/layout_pattern_maker.h"
#include "watchdog/event_watcher.h"

DashboardDisplay::DashboardDisplay(QWidget* parent) : ZelvoPage(parent) {
    setFlags(FL_NOAPPBAR | FL_NOSCROLL);
    setResizeForKeyboard(false);
    setPageBackground(DecoratedBox::colour(Qt::transparent));
}

void DashboardDisplay::main() {
    GlobalAccess& access = GlobalAccess::rsys();
    watchConnectionStatus();
    watch(std::static_pointer_cast<StateCell<QDateTime>>(access.dateTimeInfo()));
    const JsonSnapshot layout = watch(access.jsonCell(QString(CellName::layoutSettings)));
    if (maker_ != nullptr && layout) {
        maker_->setDbLayout(*layout);
    }
    QCoro::connect(EventWatcher::instance().getEvents(), this, [] {});
}

QWidget* DashboardDisplay::body() {
    maker_ = new LayoutPatternMaker(TileDisplay::live);
    maker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return maker_;
}

void DashboardDisplay::paintEvent(QPaintEvent* event) {
    ZelvoPage::paintEvent(event);
    drawnTiles_ = drawnTiles_ || (maker_ != nullptr && maker_->isVisible() && maker_->pattern());
}
