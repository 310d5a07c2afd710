#pragma once

#include "air_quality_model.h"
#include "meter_history.h"
#include "state/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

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
    };

    // Four electricity meters (the car park's is not in the demo documents),
    // two water meters and one for recycled water, four rooms of air-quality
    // sensors (one of them offline) and an air-handling unit.
    static PointCatalog demo(const QDateTime& now);

    void addMeter(const QString& id, const QString& name, MeterProfile profile);
    void addSensor(const QString& name, const Sensor& sensor, const QDateTime& now);
    void addPoint(const QString& id, Json attributes);

    // Point id → attribute map, with the readings of the last refresh.
    const Json& points() const { return m_points; }
    const QList<Meter>& meters() const { return m_meters; }
    const QList<Sensor>& sensors() const { return m_sensors; }

    // Brings the sensors' readings to the given time and answers the changed
    // ones as the data of a "cos" event (an empty object when none changed).
    Json refresh(const QDateTime& now);

private:
    Json m_points = Json::object();
    QList<Meter> m_meters;
    QList<Sensor> m_sensors;
};
