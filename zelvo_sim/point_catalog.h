#pragma once

#include "air_quality_model.h"
#include "meter_history.h"
#include "state/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The controller's management points: their attribute maps in list order,
// the meters behind the metering history, and the air-quality sensors whose
// readings drift with the controller's time.
class PointCatalog {
public:
    struct Meter {
        QString id;
        MeterProfile profile;
    };
    struct Sensor {
        QString id;
        QString room;
        AirQuantity quantity = AirQuantity::Temperature;
        double offset = 0.0;
        bool online = true;
        // A value set by a command stays until the next start.
        bool held = false;
    };

    // Four electricity meters (the car park's is not in the demo documents),
    // two water meters and one for recycled water, four rooms of air-quality
    // sensors (one of them offline) and an air-handling unit.
    static PointCatalog demo(const QDateTime& now);

    void addMeter(const QString& id, const QString& name, MeterProfile profile);
    void addSensor(const QString& name, const Sensor& sensor, const QDateTime& now);
    void addPoint(const QString& id, Json attributes);
    // Lighting points "lamp-1" … "lamp-N" with a campus's usual attributes,
    // for a controller of many points.
    void addLamps(int count);

    // Point id → attribute map, with the readings of the last refresh.
    const Json& points() const { return m_points; }
    const QList<Meter>& meters() const { return m_meters; }
    const QList<Sensor>& sensors() const { return m_sensors; }

    // Brings the sensors' readings to the given time and answers the changed
    // ones as the data of a "cos" event (an empty object when none changed).
    // Offline sensors and those holding a value set by a command stay.
    Json refresh(const QDateTime& now);

    // Sets attributes of one point ("av", "comm_stat"); answers those that
    // changed (an empty object when none did), or nothing for an unknown
    // point. A sensor keeps a value set this way, and one switched off
    // reports nothing until it is switched on again.
    std::optional<Json> change(const QString& id, const Json& changes);

private:
    Json m_points = Json::object();
    QList<Meter> m_meters;
    QList<Sensor> m_sensors;
};
