/*
 * Fills a store with a demo dashboard: JSON documents for layout, building, energy, carbon, water
 * and air quality, and images drawn pixel by pixel. write() builds and saves them one after
 * another; the air-quality document is derived from the point catalogue and the carbon years from
 * the given date, while the rest is fixed. The images are computed by small functions that return
 * a colour for each pixel, with blend() and coverage() giving discs a soft edge.
 */
#include "demo_data.h"

#include "png_writer.h"

#include <algorithm>
#include <cmath>

namespace {

// Images are handed to the store as text, a PNG in base64 behind a data URL prefix, and not as raw
// bytes.
QString dataUrl(const QByteArray& png) {
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Yellow and red thresholds: comfort ranges for temperature and humidity,
// limits for CO2 and particles.
std::pair<double, double> thresholdsOf(AirQuantity quantity) {
    // The yellow value comes first and the red second; airQuality() unpacks the pair in that
    // order. The zeros after the switch are reached only by a value outside the enum.
    switch (quantity) {
    case AirQuantity::Temperature:
        return {20.0, 26.0};
    case AirQuantity::Humidity:
        return {30.0, 65.0};
    case AirQuantity::Co2:
        return {800.0, 1200.0};
    case AirQuantity::Pm25:
        return {25.0, 50.0};
    }
    return {0.0, 0.0};
}

quint32 blend(quint32 colour, double alpha) {
    // Alpha goes into the top byte and replaces whatever was there: 0x138a8a at 0.5 rounds 127.5
    // up to 128 and gives 0x80138a8a.
    const auto a = quint32(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    return (a << 24) | (colour & 0xffffff);
}

// Soft edge of a disc: 1 inside, 0 outside, a pixel wide ramp between.
double coverage(double distance, double radius) {
    // With radius 78, a distance of 77.5 gives 1, 78 gives 0.5 and 78.5 gives 0.
    return std::clamp(radius - distance + 0.5, 0.0, 1.0);
}

} // namespace

bool DemoData::write(DocumentStore& store, const PointCatalog& points, const QDate& today) {
    const QString prefix = user();
    bool ok = store.saveDocument(prefix + QStringLiteral("_db_layout.json"), layout());
    // The save stands before "&& ok" here and below, so that one failure does not keep the later
    // files from being written; the result is true only if all of them succeeded.
    ok = store.saveDocument(prefix + QStringLiteral("_db_info.json"), building()) && ok;
    ok = store.saveDocument(prefix + QStringLiteral("_db_energy.json"), energy()) && ok;
    ok = store.saveDocument(prefix + QStringLiteral("_db_carbonfp.json"), carbon(today.year())) &&
         ok;
    ok = store.saveDocument(prefix + QStringLiteral("_db_water.json"), water()) && ok;
    // This name has no user prefix, unlike the others.
    ok = store.saveDocument(QStringLiteral("iaq_monitoring_settings.json"), airQuality(points)) &&
         ok;
    ok = store.saveImage(prefix + QStringLiteral("_Logo.png"), logo()) && ok;
    for (int number = 1; number <= 4; ++number) {
        ok = store.saveImage(prefix + QStringLiteral("_Cert%1.png").arg(number),
                             certificate(number)) &&
             ok;
    }
    return ok;
}

Json DemoData::layout() {
    // Positions are keyed by number as text. Only the first two have a "period".
    return Json{
        {"pattern", "t401"},
        {"positionData",
         Json{{"1", Json{{"width", 3}, {"height", 1}, {"cat", "energy_ef"}, {"period", "rotate"}}},
              {"2", Json{{"width", 1}, {"height", 1}, {"cat", "water_ef"}, {"period", "7_days"}}},
              {"3", Json{{"width", 1}, {"height", 1}, {"cat", "carbon_fp"}}},
              {"4", Json{{"width", 1}, {"height", 1}, {"cat", "health_wb"}}}}}};
}

Json DemoData::building() {
    const auto tip = [](const char* icon, const char* title, const char* message) {
        return Json{{"icon", icon}, {"title", title}, {"message", message}};
    };
    return Json{{"name", "Harbourside Tower"},
                {"location", "Pier 7"},
                {"size", "5200"},
                {"unit", "sqm"},
                {"tips", Json{{"0", tip("Electric.png", "Lights out at seven",
                                        "Office lighting switches off at 7 pm. Use the desk "
                                        "lamp if you stay late.")},
                              {"1", tip("Water.png", "Rain on tap",
                                        "A quarter of the water we flush is harvested rain.")},
                              {"2", tip("Green.png", "Take the stairs",
                                        "Two floors by stair saves a lift ride and keeps you "
                                        "fit.")},
                              {"3", tip("Health.png", "Fresh air",
                                        "Meeting rooms ventilate between bookings; leave the "
                                        "door open when you go.")}}}};
}

Json DemoData::energy() {
    // For this rating "excellent" is the lower bound of the two; in water() it is the higher one.
    return Json{{"meter", Json::array({"em-1", "em-2", "em-3"})},
                {"eui_rating_threshold", Json{{"excellent", 142}, {"good", 225}}},
                {"eui_period", "-1"},
                {"eui_display", Json{{"1", true}}}};
}

Json DemoData::water() {
    return Json{{"wc_meter", Json::array({"wm-1", "wm-2"})},
                {"wr_meter", Json::array({"wm-3"})},
                {"wr_rating_threshold", Json{{"excellent", 20}, {"good", 5}}}};
}

Json DemoData::carbon(int year) {
    Json years = Json::array();
    // Five years, oldest first, written as text: 2024 gives "2020" to "2024". Each data array
    // below has five values to match, so the span and the arrays must change together.
    for (int y = year - 4; y <= year; ++y) {
        years.push_back(JsonValue::toStd(QString::number(y)));
    }
    const auto level = [](const char* name, Json data) {
        return Json{{"name", name}, {"data", std::move(data)}};
    };
    return Json{{"years", years},
                {"levelData",
                 Json{{"1", level("Scope 1", Json::array({182.4, 176.9, 160.2, 151.75, 139.3}))},
                      {"2", level("Scope 2", Json::array({645.1, 611.8, 590.45, 548.2, 512.6}))},
                      {"3", level("Scope 3", Json::array({96.3, 101.2, 94.8, 88.15, 83.9}))}}}};
}

Json DemoData::airQuality(const PointCatalog& points) {
    Json rooms = Json::object();
    for (const PointCatalog::Sensor& sensor : points.sensors()) {
        const auto [yellow, red] = thresholdsOf(sensor.quantity);
        // Looking up a new room inserts a null, which is then made an array. Later sensors of that
        // room are appended to it in catalogue order.
        Json& room = rooms[JsonValue::toStd(sensor.room)];
        if (room.is_null()) {
            room = Json::array();
        }
        room.push_back(Json{{"id", JsonValue::toStd(sensor.id)},
                            {"threshold_yellow", yellow},
                            {"threshold_red", red}});
    }
    return rooms;
}

QString DemoData::logo() {
    // A teal disc with a white "Z".
    constexpr int size = 160;
    return dataUrl(PngWriter::encode(size, size, [](int x, int y) -> quint32 {
        // Half a pixel is added to measure from pixel centres, so cx runs evenly from -79.5 to
        // 79.5.
        const double cx = x + 0.5 - size / 2.0;
        const double cy = y + 0.5 - size / 2.0;
        // Radius 78 leaves a margin of two pixels, enough for the soft edge, which ends at 78.5.
        const double disc = coverage(std::hypot(cx, cy), size / 2.0 - 2.0);
        if (disc <= 0.0) {
            return 0;
        }
        // The two bars are 14 pixels high and centred on cy -37 and 37, y growing downwards. The
        // diagonal's centre line meets them there: cy -37 gives cx 40, and cy 37 gives cx -40.
        const bool bar = std::abs(cy) > 30.0 && std::abs(cy) < 44.0 && std::abs(cx) < 40.0;
        // The diagonal from the top bar's right end to the bottom bar's left end.
        const bool diagonal = std::abs(cx + cy * 40.0 / 37.0) < 11.0 && std::abs(cy) <= 37.0;
        // Only the disc's rim is softened; the letter's own edges are hard.
        return blend(bar || diagonal ? 0xffffff : 0x138a8a, disc);
    }));
}

QString DemoData::certificate(int number) {
    // A medal: a coloured disc in a white ring on a ribbon.
    static const quint32 colours[] = {0xd4a017, 0x9ea7ad, 0x2e8b57, 0x2f6db5};
    // Numbers outside 1 to 4 take the nearest end's colour: 0 counts as 1, and 9 as 4.
    const quint32 colour = colours[std::clamp(number, 1, 4) - 1];
    constexpr int size = 120;
    return dataUrl(PngWriter::encode(size, size, [colour](int x, int y) -> quint32 {
        const double cx = x + 0.5 - size / 2.0;
        // The medal's centre lies at 48, above the image's middle at 60, which leaves room below
        // for the ribbon.
        const double cy = y + 0.5 - 48.0;
        const double distance = std::hypot(cx, cy);
        // Taking the absolute value twice gives two strips, each between 7 and 25 pixels from the
        // centre line, from row 61 down.
        const bool ribbon = y > 60 && std::abs(std::abs(cx) - 16.0) < 9.0;
        // At 46.5 the coverage for radius 46 has just reached 0, so beyond it there is only ribbon
        // or transparency. The ribbon's colour already carries full alpha and needs no blend().
        if (distance > 46.5) {
            return ribbon ? 0xffc0392b : 0;
        }
        // The colour fills the inner 36 pixels, and white from there to 46 makes the ring.
        const quint32 fill = distance < 36.0 ? colour : 0xffffff;
        return blend(fill, coverage(distance, 46.0));
    }));
}
