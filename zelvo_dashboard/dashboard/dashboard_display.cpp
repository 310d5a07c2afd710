/*
 * Shows the live tiles and keeps them current. body() makes the layout maker, main() subscribes to
 * the layout settings and the clock, and each clock value runs recompute(), which hands the
 * present layout to that same maker. Painting records whether the tiles have been drawn yet.
 */
#include "dashboard/dashboard_display.h"

#include "app/app_context.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "tiles/layout/layout_pattern_maker.h"
#include "watchdog/event_watcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

DashboardDisplay::DashboardDisplay(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context) {
    setFlags(FL_NOAPPBAR | FL_NOSCROLL);
    setResizeForKeyboard(false);
    // Transparent, so that the gradient of the dashboard page behind shows between the tiles.
    setPageBackground(DecoratedBox::colour(Qt::transparent));
    if (qEnvironmentVariableIsSet("ZELVO_BENCH")) {
        // Watching before the tiles exist puts this first among their watchers.
        context_.cells().dateTimeInfo()->watch(this, [this] { measureClockValue(); });
    }
}

void DashboardDisplay::main() {
    CellDirectory& cells = context_.cells();
    watchConnectionStatus();
    watch(cells.jsonCell(QString(CellName::layoutSettings)));
    // A clock value recomputes the layout and the tiles in place; the tiles
    // repaint what changed, so the page itself is not laid out again.
    listen<QDateTime>(std::static_pointer_cast<StateCell<QDateTime>>(cells.dateTimeInfo()),
                      [this](const QDateTime&, const QDateTime&) { recompute(); });
    recompute();
}

void DashboardDisplay::recompute() {
    const JsonSnapshot layout =
        context_.cells().jsonCell(QString(CellName::layoutSettings))->value();
    // There may be no maker before body() has run, and the cell may hold no layout yet; in both
    // cases only the driver check below is started.
    if (maker_ != nullptr && layout) {
        maker_->setDbLayout(*layout);
    }
    // Started without waiting, so the check does not hold up the tiles.
    QCoro::connect(EventWatcher::instance().getEvents(), this, [] {});
}

void DashboardDisplay::measureClockValue() {
    QElapsedTimer sinceClockValue;
    sinceClockValue.start();
    // Queued behind every listener of the clock: then paints what they changed.
    QTimer::singleShot(0, this, [this, sinceClockValue] {
        // Delivers the pending repaint at once, so that the measured time includes the painting;
        // 12345678 ns is printed as 12.35 ms.
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        ConsoleLog::line(QStringLiteral("bench: clock value applied in %1 ms")
                             .arg(double(sinceClockValue.nsecsElapsed()) / 1e6, 0, 'f', 2));
    });
}

QWidget* DashboardDisplay::body() {
    LayoutPatternMaker::Options options;
    options.context = &context_;
    // Kept in maker_ as well as returned, because recompute(), tilesShown() and paintEvent() work
    // on this object.
    maker_ = new LayoutPatternMaker(TileDisplay::live, std::move(options));
    maker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return maker_;
}

int DashboardDisplay::tilesShown() const {
    if (maker_ == nullptr || maker_->pattern() == nullptr) {
        return 0;
    }
    // An empty category marks a place without a tile: "energy_ef", "", "water_ef" counts as 2.
    const QStringList& categories = maker_->categories();
    return int(std::count_if(categories.begin(), categories.end(),
                             [](const QString& category) { return !category.isEmpty(); }));
}

void DashboardDisplay::paintEvent(QPaintEvent* event) {
    ZelvoPage::paintEvent(event);
    // Once true it stays true, even if the tiles are hidden later.
    drawnTiles_ = drawnTiles_ || (maker_ != nullptr && maker_->isVisible() && maker_->pattern());
}
