/*
 * Computes a reading from nothing but its arguments: a base value for the quantity plus the room's
 * offset, a daily sine, occupancy and hashed noise, each weighted per quantity. No state is kept
 * between calls.
 */
#include "air_quality_model.h"

#include "hash_noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Noise that wanders smoothly: interpolated between values ten minutes apart.
double drift(const QString& id, qint64 minute) {
    // Minute -3 gives rest 7, step -1 and t 0.7; a plain remainder would be negative and break the
    // interpolation.
    const qint64 rest = ((minute % 10) + 10) % 10; // also before 1970
    const qint64 step = (minute - rest) / 10;
    const double t = double(rest) / 10.0;
    const quint64 seed = HashNoise::seedOf(id);
    return HashNoise::unit(seed, step) * (1.0 - t) + HashNoise::unit(seed, step + 1) * t;
}

// 0 at night and on rest days, up to 1 in office hours.
double occupancy(const QDateTime& time) {
    // Saturday and Sunday give 0.05 at any hour.
    if (time.date().dayOfWeek() >= 6) {
        return 0.05;
    }
    const double hour = time.time().hour() + time.time().minute() / 60.0;
    if (hour < 7.5 || hour > 19.0) {
        return 0.0;
    }
    // Half a sine over the 11.5 hours: 0 at 7:30, 1 at 13:15 and 0 again at 19:00.
    return std::sin(std::numbers::pi * (hour - 7.5) / 11.5);
}

// Divides rather than multiplies by 0.1, so that 23.4 stays 23.4 in JSON.
double tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

} // namespace

double AirQualityModel::reading(const QString& id, AirQuantity quantity, double offset,
                                const QDateTime& controllerTime) {
    const qint64 minute = controllerTime.toSecsSinceEpoch() / 60;
    // The sine below peaks at minute 960, 16:00, as (960 - 600) / 1440 is a quarter turn; its low
    // is at 4:00.
    const double minuteOfDay = controllerTime.time().hour() * 60 + controllerTime.time().minute();
    // Warmest mid-afternoon.
    const double daily = std::sin(2.0 * std::numbers::pi * (minuteOfDay - 600.0) / 1440.0);
    const double people = occupancy(controllerTime);
    const double wander = drift(id, minute);
    switch (quantity) {
    case AirQuantity::Temperature:
        return tenths(22.8 + offset + 1.2 * daily + 0.8 * people + 0.4 * wander);
    case AirQuantity::Humidity:
        return tenths(std::clamp(54.0 + offset - 6.0 * daily + 3.0 * wander, 20.0, 95.0));
    case AirQuantity::Co2:
        // The offset is scaled by occupancy, so it has no effect in an empty room.
        return std::round(std::max(380.0, 430.0 + (520.0 + offset) * people + 40.0 * wander));
    case AirQuantity::Pm25:
        return tenths(std::max(1.0, 9.0 + offset + 5.0 * people + 3.0 * wander));
    }
    return 0.0;
}
