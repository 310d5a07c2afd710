/*
 * Refuses a refresh while one runs or for the hour last started: 10:00:05 may start one, 10:00:40
 * may not, even after finished().
 */
#include "tiles/refresh/hourly_refresh.h"

#include "tiles/parts/series_rules.h"

QDateTime HourlyRefresh::hourOf(const QDateTime& clock) {
    QDateTime hour = clock;
    hour.setTime(QTime(clock.time().hour(), 0));
    return hour;
}

bool HourlyRefresh::starts(const QDateTime& clock) {
    if (running_ || !SeriesRules::startsRefresh(clock)) {
        return false;
    }
    const QDateTime hour = hourOf(clock);
    if (hour == startedHour_) {
        return false;
    }
    startedHour_ = hour;
    running_ = true;
    return true;
}
