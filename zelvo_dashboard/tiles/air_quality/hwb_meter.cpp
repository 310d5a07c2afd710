/*
 * Draws a gauge whose pointer position follows from a status text. The scale is fixed at
 * construction and drives both the size hint and the painting transform, so the two must use the
 * same measures.
 */
#include "tiles/air_quality/hwb_meter.h"

#include "tiles/air_quality/health_wb_rating.h"
#include "tiles/air_quality/hwb_meter_handler.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

HwbMeter::HwbMeter(QString status, qreal scale, QWidget* parent)
    : QWidget(parent), status_(std::move(status)), scale_(std::max<qreal>(0, scale)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The positions are the middles of three equal parts. Any status not named here, an unknown one
// included, lands in the first part; only noData gives no position.
std::optional<qreal> HwbMeter::position(const QString& status) {
    if (status == HealthWbRating::noData) {
        return std::nullopt;
    }
    if (status == HealthWbRating::moderate) {
        return 0.5;
    }
    if (status == HealthWbRating::poor) {
        return 5.0 / 6;
    }
    return 1.0 / 6;
}

qreal HwbMeter::scaleFor(int screenWidth) {
    // Whole steps of 200 pixels beyond 900, towards zero.
    const int steps = (screenWidth - 900) / 200;
    // A width of 1920 makes 5 steps and a scale of 0.9; 800 makes 0 steps and stays at 0.5.
    return std::max<qreal>(0, 0.5 + 0.08 * steps);
}

void HwbMeter::setStatus(const QString& status) {
    if (status == status_) {
        return;
    }
    status_ = status;
    update();
}

QTransform HwbMeter::areaTransform() const {
    // Scaled about the top centre of the box under the space above.
    QTransform transform;
    // The last call acts first on a point: centre it on x = 0, scale, then move it into the
    // widget.
    transform.translate(width() / 2.0, spaceAbove * scale_);
    transform.scale(scale_, scale_);
    transform.translate(-HwbMeterHandler::side / 2, 0);
    return transform;
}

QSize HwbMeter::sizeHint() const {
    return {static_cast<int>(std::ceil((HwbMeterHandler::side + 2 * spaceBeside) * scale_)),
            static_cast<int>(std::ceil((spaceAbove + boxHeight + spaceBelow) * scale_))};
}

QSize HwbMeter::minimumSizeHint() const {
    return sizeHint();
}

void HwbMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setTransform(areaTransform());
    HwbMeterHandler(position(status_)).paint(painter);
}
