/*
 * Joins the reported date and time into one ISO date-time and stores it in the cell only when it
 * parses; until then the cell's function supplies the PC's clock.
 */
#include "date_time_info.h"

DateTimeInfo::DateTimeInfo() : StateCell<QDateTime>([] { return QDateTime::currentDateTime(); }) {}

bool DateTimeInfo::set(const Json& map) {
    const auto date = JsonValue::text(map, "date");
    const auto time = JsonValue::text(map, "time");
    if (!date || !time) {
        return false;
    }
    const QDateTime parsed = QDateTime::fromString(*date + QLatin1Char('T') + *time, Qt::ISODate);
    if (!parsed.isValid()) {
        return false;
    }
    StateCell<QDateTime>::set(parsed);
    return true;
}
