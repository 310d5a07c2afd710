#include "state/date_time_info.h"

namespace {

// The controller's wall clock, kept without a time zone so that no daylight
// saving rule of this PC moves or rejects it.
QDateTime wallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

DateTimeInfo::DateTimeInfo()
    : StateCell<QDateTime>([] {
          const QDateTime now = QDateTime::currentDateTime();
          return wallClock(now.date(), now.time());
      }) {}

bool DateTimeInfo::set(const Json& map) {
    const auto date = JsonValue::text(map, "date");
    const auto time = JsonValue::text(map, "time");
    if (!date || !time) {
        return false;
    }
    const QDate day = QDate::fromString(*date, Qt::ISODate);
    const QTime clock = QTime::fromString(*time, Qt::ISODate);
    if (!day.isValid() || !clock.isValid()) {
        return false;
    }
    set(wallClock(day, clock));
    return true;
}

void DateTimeInfo::set(QDateTime value) {
    reported_ = true;
    StateCell<QDateTime>::set(std::move(value));
}

void DateTimeInfo::setKept(QDateTime value) {
    StateCell<QDateTime>::set(std::move(value));
}
