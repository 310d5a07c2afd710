/*
 * Widget shell of the gauge: it turns a status into a pointer position and lets a handler, made
 * anew for each paint, draw in a 340-unit area. areaTransform() maps that area into the widget,
 * and sizeHint() reserves matching room from the same scale. A status change therefore needs a
 * repaint but no new layout.
 */
#include "tiles/air_quality/air_quality_meter.h"

#include "tiles/air_quality/air_quality_meter_handler.h"
#include "tiles/air_quality/air_quality_rating.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

AirQualityMeter::AirQualityMeter(QString status, qreal scale, QWidget* parent)
    : QWidget(parent), status_(std::move(status)), scale_(std::max<qreal>(0, scale)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

std::optional<qreal> AirQualityMeter::position(const QString& status) {
    if (status == AirQualityRating::noData) {
        return std::nullopt;
    }
    // Each status stands in the middle of its third of the 0 to 1 range, well away from the limits
    // at which the handler changes colour and word.
    if (status == AirQualityRating::moderate) {
        return 0.5;
    }
    if (status == AirQualityRating::poor) {
        return 5.0 / 6;
    }
    return 1.0 / 6;
}

qreal AirQualityMeter::scaleFor(int screenWidth) {
    // Whole steps of 200 pixels beyond 900, towards zero.
    const int steps = (screenWidth - 900) / 200;
    // A 1920-wide screen gives 5 steps and 0.9; widths from 701 to 1099 give 0 steps and 0.5.
    return std::max<qreal>(0, 0.5 + 0.08 * steps);
}

void AirQualityMeter::setStatus(const QString& status) {
    if (status == status_) {
        return;
    }
    status_ = status;
    update();
}

QTransform AirQualityMeter::areaTransform() const {
    // Scaled about the top centre of the box under the space above.
    QTransform transform;
    // Points pass through these calls from last to first: centred on x = 0, scaled, then moved. At
    // scale 0.9 and width 342 the area starts at x = 18, y = 36.
    transform.translate(width() / 2.0, spaceAbove * scale_);
    transform.scale(scale_, scale_);
    transform.translate(-AirQualityMeterHandler::side / 2, 0);
    return transform;
}

QSize AirQualityMeter::sizeHint() const {
    return {static_cast<int>(std::ceil((AirQualityMeterHandler::side + 2 * spaceBeside) * scale_)),
            static_cast<int>(std::ceil((spaceAbove + boxHeight + spaceBelow) * scale_))};
}

QSize AirQualityMeter::minimumSizeHint() const {
    return sizeHint();
}

void AirQualityMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setTransform(areaTransform());
    AirQualityMeterHandler(position(status_)).paint(painter);
}
