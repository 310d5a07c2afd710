#include "dashboard/dashboard_display.h"

#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/global_access.h"
#include "tiles/layout_pattern_maker.h"
#include "watchdog/event_watcher.h"

#include <QTimer>

DashboardDisplay::DashboardDisplay(QWidget* parent) : ZelvoPage(parent) {
    setFlags(FL_NOAPPBAR | FL_NOSCROLL);
    setResizeForKeyboard(false);
    setPageBackground(DecoratedBox::colour(Qt::transparent));
    if (qEnvironmentVariableIsSet("ZELVO_BENCH")) {
        // Watching before the tiles exist puts this first among their watchers.
        GlobalAccess::rsys().dateTimeInfo()->watch(this, [this] { sinceClockValue_.start(); });
    }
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
    if (sinceClockValue_.isValid()) {
        // Queued behind the rebuilds the clock value asked for: paints what they changed.
        QTimer::singleShot(0, this, [this] {
            if (!sinceClockValue_.isValid()) {
                return;
            }
            repaint();
            ConsoleLog::line(QStringLiteral("bench: clock value applied in %1 ms")
                                 .arg(double(sinceClockValue_.nsecsElapsed()) / 1e6, 0, 'f', 2));
            sinceClockValue_.invalidate();
        });
    }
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
