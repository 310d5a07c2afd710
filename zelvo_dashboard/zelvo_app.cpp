/*
 * Builds the screens and their care around one shared context, then keeps the navigator placed at
 * the widget's rectangle plus the current orbit offset. Resizes and ScreenCare's callback both go
 * through placeScreens, so neither loses the other's change.
 */
#include "zelvo_app.h"

#include "app/app_context.h"
#include "dashboard/dashboard_display.h"
#include "health/metrics_file.h"
#include "page/zelvo_navigator.h"
#include "screen_care/building_clock.h"
#include "screen_care/monitor_power.h"
#include "screen_care/screen_care.h"
#include "startup/start_page.h"
#include "style/zelvo_colors.h"

#include <QPainter>

ZelvoApp::ZelvoApp(std::unique_ptr<AppContext> context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), navigator_(new ZelvoNavigator(this)) {
    // Qt no longer clears the widget before painting, so paintEvent must fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    navigator_->push(new StartPage(*context_, true));
    auto* clock = new BuildingClock(context_->cells().dateTimeInfo(), this);
    screenCare_ = new ScreenCare(
        this, context_->installation().displaySchedule, [clock] { return clock->now(); },
        [this](QPoint offset) { placeScreens(offset); }, MonitorPower::forPlatform(), this);
    if (const QString& metrics = context_->installation().metricsFile; !metrics.isEmpty()) {
        new MetricsFile(
            *context_, metrics, clock,
            [this] {
                // Looked up at each call; a missing or hidden dashboard reports 0 tiles.
                const auto* display = navigator_->findChild<DashboardDisplay*>();
                return display != nullptr && display->isVisible() ? display->tilesShown() : 0;
            },
            this);
    }
}

// Members are destroyed before QWidget deletes its children, hence the explicit delete.
ZelvoApp::~ZelvoApp() {
    // The screens go before the context they run on.
    delete navigator_;
}

void ZelvoApp::resizeEvent(QResizeEvent* event) {
    placeScreens(orbit_);
    QWidget::resizeEvent(event);
}

void ZelvoApp::placeScreens(QPoint offset) {
    orbit_ = offset;
    // Moves without resizing: an offset of (2, 0) bares a 2-pixel strip of background at the left.
    navigator_->setGeometry(rect().translated(orbit_));
}

void ZelvoApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::background));
}
