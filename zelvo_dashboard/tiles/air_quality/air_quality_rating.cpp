/*
 * Rates a room by going through the points its data lists, fetching each one's live attributes and
 * comparing its value with its own thresholds. rate() keeps the worst severity found and, on the
 * same pass, picks up the temperature and humidity texts. Points that do not communicate are left
 * out of both, and a room with none left keeps the defaults of Reading.
 */
#include "tiles/air_quality/air_quality_rating.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

namespace AirQualityRating {

namespace {

std::optional<double> number(const Json* value) {
    return value && value->is_number() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

std::optional<double> threshold(const Json& thresholds, std::size_t index) {
    return thresholds.is_array() && thresholds.size() > index ? number(&thresholds[index])
                                                              : std::nullopt;
}

// The numbers order the statuses for std::max and index byWorst in rate(), so the two must match.
int severity(const QString& status) {
    if (status == poor) {
        return 2;
    }
    return status == moderate ? 1 : 0;
}

QString usageOf(const Json& point) {
    return JsonValue::text(point, "usage").value_or(QString());
}

} // namespace

bool isComfort(const QString& usage) {
    static const QStringList comfort{QStringLiteral("ac"), QStringLiteral("temp"),
                                     QStringLiteral("humi"), QStringLiteral("dehumi")};
    return comfort.contains(usage);
}

bool communicates(const Json& point) {
    // Without a flag a listed point communicates, as its status says; a
    // point the controller no longer lists has an empty map.
    return point.is_object() && !point.empty() &&
           JsonValue::boolean(point, "comm_stat").value_or(true);
}

double valueOf(const Json& point) {
    if (const auto av = number(JsonValue::member(point, "av"))) {
        return *av;
    }
    if (const auto temp = number(JsonValue::member(point, "temp"))) {
        return *temp;
    }
    // Infinity lies above any finite limit: a comfort point with a red limit becomes moderate,
    // another kind becomes poor, and a point without limits stays good.
    return std::numeric_limits<double>::infinity();
}

QString pointStatus(const QString& usage, double value, const Json& thresholds) {
    const std::optional<double> yellow = threshold(thresholds, 0);
    const std::optional<double> red = threshold(thresholds, 1);
    if (isComfort(usage)) {
        // For comfort points the two thresholds are the band's lower and upper ends, both
        // included, and leaving it is at most moderate. With [20, 26], 20 and 26 are good and 19.9
        // is moderate.
        const bool within = (!yellow || *yellow <= value) && (!red || value <= *red);
        return QString(within ? good : moderate);
    }
    // Red is tested first, since a value above it is usually above yellow too. With [800, 1200],
    // 800 is good, 1200 moderate and 1201 poor.
    if (red && value > *red) {
        return QString(poor);
    }
    return QString(yellow && value > *yellow ? moderate : good);
}

QString temperatureText(double celsius, const QString& unit, const QString& degree) {
    const double shown =
        unit == QLatin1StringView("F") ? std::round((celsius * 1.8 + 32) * 10) / 10 : celsius;
    return QString::number(shown, 'f', 1) + degree;
}

QString humidityText(double value) {
    return QString::number(value, 'f', 1) + QLatin1Char('%');
}

Reading rate(const Json& room, const std::function<Json(const QString&)>& pointOf,
             const QString& unit, const QString& degree) {
    Reading reading;
    const Json* data = JsonValue::member(room, "data");
    if (!data || !data->is_object()) {
        return reading;
    }
    // Kept apart from worst, whose 0 would otherwise mean both "good" and "nothing rated".
    bool rated = false;
    bool temperatureShown = false;
    bool humidityShown = false;
    int worst = 0;
    for (const auto& [id, thresholds] : data->items()) {
        const Json point = pointOf(JsonValue::fromStd(id));
        if (!communicates(point)) {
            continue;
        }
        rated = true;
        const QString usage = usageOf(point);
        const double value = valueOf(point);
        worst = std::max(worst, severity(pointStatus(usage, value, thresholds)));
        // A point without a number has counted towards the status by now but gives no text, so a
        // later point can still supply it.
        if (!std::isfinite(value)) {
            continue;
        }
        if (!temperatureShown &&
            (usage == QLatin1StringView("ac") || usage == QLatin1StringView("temp"))) {
            reading.temperature = temperatureText(value, unit, degree);
            temperatureShown = true;
        }
        if (!humidityShown &&
            (usage == QLatin1StringView("humi") || usage == QLatin1StringView("dehumi"))) {
            reading.humidity = humidityText(value);
            humidityShown = true;
        }
    }
    if (rated) {
        static const QLatin1StringView byWorst[]{good, moderate, poor};
        reading.status = QString(byWorst[worst]);
    }
    return reading;
}

} // namespace AirQualityRating
