#pragma once

#include "state/json.h"

#include <QLatin1StringView>
#include <QString>

#include <functional>

// How a room's indoor air is rated from the live values of its points, and
// the temperature and humidity texts under its gauge.
namespace AirQualityRating {

// The statuses double as word keys.
inline constexpr QLatin1StringView good{"good"};
inline constexpr QLatin1StringView moderate{"moderate"};
inline constexpr QLatin1StringView poor{"poor"};
// None of the room's points communicates: nothing to rate.
inline constexpr QLatin1StringView noData{"no_data"};
// The text of a figure that no point gives.
inline constexpr QLatin1StringView notAvailable{"NA"};

struct Reading {
    QString status = QString(noData);
    QString temperature = QString(notAvailable);
    QString humidity = QString(notAvailable);

    bool operator==(const Reading&) const = default;
};

// Temperature and humidity are kept within a band; other values (CO2,
// particles) are worse the higher they are.
bool isComfort(const QString& usage);
// A point counts unless it says it does not communicate or the controller
// does not know it.
bool communicates(const Json& point);
// "av", else "temp"; infinity when the point has neither as a number.
double valueOf(const Json& point);
// thresholds: [yellow, red]; a threshold that is not a number sets no limit.
QString pointStatus(const QString& usage, double value, const Json& thresholds);
// One decimal and the degree word; Fahrenheit ("F") is rounded to one
// decimal first.
QString temperatureText(double celsius, const QString& unit, const QString& degree);
QString humidityText(double value);

// room: {"name", "data": point id → [yellow, red]}; pointOf gives a point's
// attribute map. The room takes the worst status of its communicating
// points; the first temperature and the first humidity point with a value
// give the texts.
Reading rate(const Json& room, const std::function<Json(const QString&)>& pointOf,
             const QString& unit, const QString& degree);

} // namespace AirQualityRating
