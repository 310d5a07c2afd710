/*
 * Turns a metering request into its reply, checking the parameters before MeterHistory is asked.
 * answer picks the branch by the request word, and hours and days then read their dates and points
 * through the same helpers. One bad parameter makes the whole reply "NG", whereas a point id
 * without a meter is only left out of an "OK" reply. The history is held by reference and has to
 * outlive this object.
 */
#include "meter_requests.h"

#include <QStringList>

#include <optional>

namespace {

std::optional<QDate> dateOf(const Json& parameters, const char* year, const char* month,
                            const char* day) {
    const std::optional<qint64> y = JsonValue::integer(parameters, year);
    const std::optional<qint64> m = JsonValue::integer(parameters, month);
    const std::optional<qint64> d = JsonValue::integer(parameters, day);
    // The ranges are checked on the 64-bit values, before the casts to int could cut off a large
    // number.
    if (!y || !m || !d || *y < 1 || *y > 9999 || *m < 1 || *m > 12 || *d < 1 || *d > 31) {
        return std::nullopt;
    }
    const QDate date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
    // Catches dates such as 31 April, which pass the ranges above.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// The requested point ids, in order and without repeats; nothing when the
// list is not a list of texts or is too long.
std::optional<QStringList> pointsOf(const Json& parameters) {
    const auto it = parameters.find("points");
    // The limit applies to the list as sent, before repeats are removed: 1001 copies of one id are
    // refused.
    if (it == parameters.end() || !it->is_array() || it->size() > MeterRequests::maxPoints) {
        return std::nullopt;
    }
    QStringList points;
    for (const Json& point : *it) {
        if (!point.is_string()) {
            return std::nullopt;
        }
        const QString id = JsonValue::fromStd(point.get<std::string>());
        if (!points.contains(id)) {
            points.append(id);
        }
    }
    return points;
}

Json ok(const std::string& word, Json data) {
    return Json::array({word, Json{{"result", "OK"}, {"data", std::move(data)}}});
}

} // namespace

Json MeterRequests::ng(const std::string& word) {
    return Json::array({word, Json{{"result", "NG"}}});
}

Json MeterRequests::answer(const Json& data, const QDateTime& now) const {
    if (!data.is_array() || data.empty() || !data[0].is_string()) {
        // Without a readable word there is nothing to echo, so the reply carries an empty one.
        return ng("");
    }
    const std::string word = data[0].get<std::string>();
    if (word == "oldest_meter") {
        return Json::array({word, Json{{"result", "OK"}, {"date", m_history.oldestDate()}}});
    }
    // Missing parameters, or parameters that are not an object, become an empty object; the
    // lookups in hours and days then find nothing and answer "NG".
    const Json parameters = data.size() > 1 && data[1].is_object() ? data[1] : Json::object();
    if (word == "get24h_meter") {
        return hours(parameters, now);
    }
    if (word == "daily_meter") {
        return days(parameters, now, false);
    }
    if (word == "monthly_meter") {
        return days(parameters, now, true);
    }
    return ng(word);
}

Json MeterRequests::hours(const Json& parameters, const QDateTime& now) const {
    const std::optional<QDate> day = dateOf(parameters, "year", "month", "day");
    const std::optional<qint64> hour = JsonValue::integer(parameters, "hour");
    const std::optional<QStringList> points = pointsOf(parameters);
    // An empty list of points passes this check and gives "OK" with an empty object.
    if (!day || !hour || *hour < 0 || *hour > 23 || !points) {
        return ng("get24h_meter");
    }
    Json result = Json::object();
    for (const QString& id : *points) {
        if (m_history.hasMeter(id)) {
            result[JsonValue::toStd(id)] = m_history.hoursByClock(id, *day, int(*hour), now);
        }
    }
    return ok("get24h_meter", std::move(result));
}

Json MeterRequests::days(const Json& parameters, const QDateTime& now, bool byMonth) const {
    const std::string word = byMonth ? "monthly_meter" : "daily_meter";
    const std::optional<QDate> from = dateOf(parameters, "fy", "fm", "fd");
    const std::optional<QDate> to = dateOf(parameters, "ty", "tm", "td");
    const std::optional<QStringList> points = pointsOf(parameters);
    if (!from || !to || !points) {
        return ng(word);
    }
    Json result = Json::object();
    for (const QString& id : *points) {
        if (m_history.hasMeter(id)) {
            // Both forms leave out the "to" day: daily totals from 1 to 4 March have keys for the
            // 1st, 2nd and 3rd. A daily range that ends on or before its start gives an empty
            // object, still with "OK".
            result[JsonValue::toStd(id)] = byMonth ? m_history.months(id, *from, *to, now)
                                                   : m_history.days(id, *from, *to, now);
        }
    }
    return ok(word, std::move(result));
}
