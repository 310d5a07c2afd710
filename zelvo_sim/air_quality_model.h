#pragma once

#include <QDateTime>
#include <QString>

enum class AirQuantity { Temperature, Humidity, Co2, Pm25 };

// Readings of the air-quality sensors as a function of the controller's time
// (to the minute): a daily swing, occupancy in office hours, and noise drawn
// from a hash of the sensor and the minute. The same minute always gives the
// same reading.
class AirQualityModel {
public:
    // offset: how the room differs from the building's average (degrees,
    // percent, ppm or µg/m³).
    static double reading(const QString& id, AirQuantity quantity, double offset,
                          const QDateTime& controllerTime);
};
