/*
 * Saves one picture of a window and reports by signal whether it was written. A given delay leads
 * straight to take(); without one, a 10 ms poll waits for the tiles, then stops itself before
 * calling take().
 */
#include "screenshot_taker.h"

#include "dashboard/dashboard_display.h"

#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

ScreenshotTaker::ScreenshotTaker(QWidget* window, QString file, std::optional<double> afterSeconds,
                                 QObject* parent)
    : QObject(parent), window_(window), file_(std::move(file)) {
    if (afterSeconds) {
        // The fraction below a millisecond is cut off: 1.5 s gives 1500.
        QTimer::singleShot(int(*afterSeconds * 1000), this, &ScreenshotTaker::take);
        return;
    }
    connect(&poll_, &QTimer::timeout, this, &ScreenshotTaker::check);
    // Often enough for the moment of the tiles to be a start-up figure.
    poll_.start(10);
}

void ScreenshotTaker::check() {
    const auto* display = window_ ? window_->findChild<DashboardDisplay*>() : nullptr;
    if (display != nullptr && display->hasDrawnTiles()) {
        poll_.stop();
        Q_EMIT tilesDrawn();
        take();
    }
}

void ScreenshotTaker::take() {
    // The QPointer reads null once the window is destroyed, so written() still goes out, with ok
    // false.
    const bool ok = window_ && window_->grab().save(file_);
    Q_EMIT written(QFileInfo(file_).absoluteFilePath(), ok);
}
