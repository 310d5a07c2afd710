/*
 * Builds the demo's points and keeps their values current. m_points holds the JSON attributes by
 * id, while m_meters and m_sensors keep what those attributes do not show, such as the meter scale
 * or the sensor offset. After the set-up, refresh recalculates the sensor values and change
 * applies commands; both return just the attributes that differ. The two meet in the online and
 * held marks of a sensor, which change sets and refresh obeys.
 */
#include "point_catalog.h"

namespace {

struct QuantityLook {
    const char* usage;
    const char* icon;
    const char* unit;
};

QuantityLook lookOf(AirQuantity quantity) {
    switch (quantity) {
    case AirQuantity::Temperature:
        return {"temp", "Temp.png", "°C"};
    case AirQuantity::Humidity:
        return {"humi", "Humid.png", "%"};
    case AirQuantity::Co2:
        return {"co2", "CO2.png", "ppm"};
    case AirQuantity::Pm25:
        return {"pm25", "PM2.5.png", "µg/m³"};
    }
    // Reached only by a value outside the enumerators; such a point gets a neutral icon and no
    // unit.
    return {"", "Question.png", ""};
}

} // namespace

// The time is used just for the first sensor readings; the other attributes do not depend on it.
PointCatalog PointCatalog::demo(const QDateTime& now) {
    PointCatalog catalog;
    catalog.addMeter(QStringLiteral("em-1"), QStringLiteral("Tower A"),
                     {MeterKind::Electricity, 120.0});
    catalog.addMeter(QStringLiteral("em-2"), QStringLiteral("Chiller plant"),
                     {MeterKind::Electricity, 65.0});
    catalog.addMeter(QStringLiteral("em-3"), QStringLiteral("Tower B"),
                     {MeterKind::Electricity, 38.0});
    catalog.addMeter(QStringLiteral("em-4"), QStringLiteral("Car park chargers"),
                     {MeterKind::Electricity, 12.0});
    catalog.addMeter(QStringLiteral("wm-1"), QStringLiteral("Mains water"),
                     {MeterKind::Water, 3.2});
    catalog.addMeter(QStringLiteral("wm-2"), QStringLiteral("Cooling tower make-up"),
                     {MeterKind::Water, 1.4});
    catalog.addMeter(QStringLiteral("wm-3"), QStringLiteral("Recycled water"),
                     {MeterKind::RecycledWater, 1.1});

    // The numbers are offsets that go with each reading to AirQualityModel, not the readings
    // themselves.
    struct Room {
        const char* prefix;
        const char* name;
        double temperature, humidity, co2, pm25;
        bool pm25Online;
    };
    const Room rooms[] = {
        {"lobby", "Lobby", 0.3, 2.0, -80.0, 2.0, true},
        {"office", "Open office", 0.0, 0.0, 120.0, 0.0, true},
        {"meeting", "Meeting room 3A", 0.6, -3.0, 260.0, 0.0, false},
        {"cafe", "Cafeteria", 1.0, 5.0, 60.0, 6.0, true},
    };
    for (const Room& room : rooms) {
        const QString prefix = QString::fromUtf8(room.prefix);
        const QString roomName = QString::fromUtf8(room.name);
        // Joins the room's prefix and name with a suffix and a label: for the office, "-co2" gives
        // the id "office-co2", the name "Open office CO2" and the offset 120. It captures by
        // reference and is used only within this turn of the loop.
        const auto add = [&](const char* suffix, const char* label, AirQuantity quantity,
                             double offset, bool online) {
            const Sensor sensor{prefix + QString::fromUtf8(suffix), roomName, quantity, offset,
                                online};
            catalog.addSensor(roomName + QString::fromUtf8(label), sensor, now);
        };
        add("-temp", " temperature", AirQuantity::Temperature, room.temperature, true);
        add("-humi", " humidity", AirQuantity::Humidity, room.humidity, true);
        add("-co2", " CO2", AirQuantity::Co2, room.co2, true);
        // The one sensor kind that can start offline; in the meeting room it begins with
        // "comm_stat" false.
        add("-pm25", " PM2.5", AirQuantity::Pm25, room.pm25, room.pm25Online);
    }

    // Added without a sensor entry, so refresh passes it by and its attributes move only through
    // change.
    catalog.addPoint(QStringLiteral("ahu-1"), Json{{"type", "Selection"},
                                                   {"name", "Air handling unit 1"},
                                                   {"icon", "AHU.png"},
                                                   {"usage", "ahu"},
                                                   {"comm_stat", true},
                                                   {"stat", "on"},
                                                   {"mstat", "Active"}});
    return catalog;
}

void PointCatalog::addMeter(const QString& id, const QString& name, MeterProfile profile) {
    // Mains and recycled water look alike to the client, both "wmeter" in m³; the difference
    // survives only in the stored profile.
    const bool water = profile.kind != MeterKind::Electricity;
    addPoint(id, Json{{"type", "Value"},
                      {"name", JsonValue::toStd(name)},
                      {"icon", "Meter.png"},
                      {"usage", water ? "wmeter" : "emeter"},
                      {"unit", water ? "m³" : "kWh"},
                      {"comm_stat", true}});
    m_meters.append(Meter{id, profile});
}

void PointCatalog::addSensor(const QString& name, const Sensor& sensor, const QDateTime& now) {
    const QuantityLook look = lookOf(sensor.quantity);
    // An offline sensor gets a reading here too. It then keeps that value, because refresh skips
    // it.
    addPoint(sensor.id, Json{{"type", "Value"},
                             {"name", JsonValue::toStd(name)},
                             {"icon", look.icon},
                             {"usage", look.usage},
                             {"unit", look.unit},
                             {"comm_stat", sensor.online},
                             {"av", AirQualityModel::reading(sensor.id, sensor.quantity,
                                                             sensor.offset, now)}});
    m_sensors.append(sensor);
}

void PointCatalog::addPoint(const QString& id, Json attributes) {
    // An id used twice replaces the earlier attributes, yet addMeter and addSensor would still
    // append a second list entry, so ids have to be unique.
    m_points[JsonValue::toStd(id)] = std::move(attributes);
}

void PointCatalog::addLamps(int count) {
    // Numbers start at 1, and a count of 0 or less adds nothing. Zones repeat after 97 lamps: lamp
    // 96 is in Zone 96, lamp 97 in Zone 0 and lamp 98 in Zone 1.
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        m_points["lamp-" + number] = Json{{"type", "Switch"},
                                          {"name", "Floor lamp " + number},
                                          {"icon", "Light.png"},
                                          {"usage", "light"},
                                          {"comm_stat", true},
                                          {"stat", "off"},
                                          {"zone", "Zone " + std::to_string(n % 97)},
                                          {"address", "1-" + number}};
    }
}

// Brings the online sensors up to the given time and returns id → {"av": value} for those whose
// reading moved. The result is an empty object when none did.
Json PointCatalog::refresh(const QDateTime& now) {
    Json changes = Json::object();
    for (const Sensor& sensor : std::as_const(m_sensors)) {
        if (!sensor.online || sensor.held) {
            continue; // offline, or holding what a command set
        }
        const std::string id = JsonValue::toStd(sensor.id);
        const double value =
            AirQualityModel::reading(sensor.id, sensor.quantity, sensor.offset, now);
        Json& attributes = m_points[id];
        // Compared with the stored attribute, so calling again with the same time reports no
        // change.
        if (attributes["av"] != value) {
            attributes["av"] = value;
            changes[id] = Json{{"av", value}};
        }
    }
    return changes;
}

// Merges a command into a point. No value means an unknown id or changes that are not an object;
// an empty object means the point exists but already had all these values.
std::optional<Json> PointCatalog::change(const QString& id, const Json& changes) {
    const std::string key = JsonValue::toStd(id);
    if (!m_points.contains(key) || !changes.is_object()) {
        return std::nullopt;
    }
    Json& attributes = m_points[key];
    Json changed = Json::object();
    for (const auto& [name, value] : changes.items()) {
        // Names the point does not have yet are added. For ahu-1 in its first state, {"stat":
        // "on", "mstat": "Idle"} returns only {"mstat": "Idle"}.
        if (!attributes.contains(name) || attributes[name] != value) {
            attributes[name] = value;
            changed[name] = value;
        }
    }
    // Finds a match for sensors only; for meters, lamps and the air handling unit the attributes
    // above are all there is to update.
    for (Sensor& sensor : m_sensors) {
        if (sensor.id != id) {
            continue;
        }
        // Looks at what was sent, not at what differed: setting "av" to its present value also
        // holds the sensor, so that refresh does not overwrite the commanded value.
        if (changes.contains("av")) {
            sensor.held = true;
        }
        // Keeps the mark that refresh reads in step with the attribute. A sensor set back online
        // gets model values again, unless it is held.
        if (const std::optional<bool> online = JsonValue::boolean(changes, "comm_stat")) {
            sensor.online = *online;
        }
    }
    return changed;
}
