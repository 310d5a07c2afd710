#include "screen_care/building_clock.h"

#include "state/date_time_info.h"

BuildingClock::BuildingClock(std::shared_ptr<DateTimeInfo> controllerTime, QObject* parent)
    : QObject(parent), controllerTime_(std::move(controllerTime)) {
    controllerTime_->watch(this, [this] {
        if (controllerTime_->reported()) {
            sinceValue_.start();
        }
    });
}

std::optional<qint64> BuildingClock::sinceValue() const {
    return sinceValue_.isValid() ? std::optional(sinceValue_.elapsed()) : std::nullopt;
}

QDateTime BuildingClock::now() const {
    if (controllerTime_->reported() && sinceValue_.isValid() &&
        sinceValue_.elapsed() < trustedForMs) {
        return controllerTime_->value().addMSecs(sinceValue_.elapsed());
    }
    return QDateTime::currentDateTime();
}
