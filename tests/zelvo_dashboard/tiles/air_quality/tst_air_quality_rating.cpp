/*
 * Checks the air quality rating and the gauge that shows it, with no session or live points
 * involved. The rating rows feed thresholds and point attributes as JSON text through
 * AirQualityRating::rate() and compare the status and the two texts it returns. The gauge tests
 * paint AirQualityMeterHandler into an image and measure pixels in polar coordinates around one
 * shared centre. Segments are sampled at computed angles, while the pointer is searched for
 * outside the arcs, because it has the same colour as the segment it points at.
 */
#include "app_context_fixture.h"
#include "tiles/air_quality/air_quality_arc_painter.h"
#include "tiles/air_quality/air_quality_meter_handler.h"
#include "tiles/air_quality/air_quality_rating.h"

#include "screen_test_fixture.h"
#include "test_data_fixture.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <numbers>
#include <optional>

using AirQualityRating::Reading;

namespace {

// The gauge's area drawn with room round it for the pointer, which stands
// out of the area at the top and the sides.
constexpr qreal around = 40;
// Must match the translation in gauge(): the handler paints from its own origin, which is moved by
// the same margin, so changing one without the other shifts every sampled point.
const QPointF centre(around + AirQualityMeterHandler::side / 2,
                     around + AirQualityMeterHandler::side / 2);

// Without a value the gauge is painted with its arcs alone. The alpha checks below rely on
// unpainted pixels staying transparent.
QImage gauge(std::optional<qreal> v) {
    return paintImage(QSize(420, 420), [v](QPainter& painter, const QRectF&) {
        painter.translate(around, around);
        AirQualityMeterHandler(v).paint(painter);
    });
}

// The point at that angle (degrees, clockwise on the screen from the right)
// and distance from the gauge's centre.
QPoint at(qreal degrees, qreal radius) {
    // The screen's y axis grows downwards, so a positive sine goes down: 90 lies straight below
    // the centre and -90 straight above it.
    const qreal radians = degrees * std::numbers::pi / 180;
    return QPoint(qRound(centre.x() + radius * std::cos(radians)),
                  qRound(centre.y() + radius * std::sin(radians)));
}

struct Polar {
    qreal degrees; // 0 to 360, clockwise from the right
    qreal radius;
};

// The pixel of the colour nearest the centre among those beyond the arcs:
// the pointer's tip.
std::optional<Polar> pointerTip(const QImage& image, QRgb colour) {
    // Stays empty when no pixel matches, so callers must test it before reading the angle.
    std::optional<Polar> tip;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Half a pixel is added to measure from the pixel's middle rather than its corner.
            const qreal dx = x + 0.5 - centre.x();
            const qreal dy = y + 0.5 - centre.y();
            const qreal radius = std::hypot(dx, dy);
            // The 2 pixels beyond the stroke's outer edge keep the arc's smoothed rim out of the
            // search; it could otherwise pass for the tip, having the same colour.
            if (radius <
                    AirQualityMeterHandler::radius + AirQualityMeterHandler::strokeWidth / 2 + 2 ||
                !near(image.pixel(x, y), colour, 8)) {
                continue;
            }
            if (!tip || radius < tip->radius) {
                qreal degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
                // atan2 gives -180 to 180, so the upper half comes out negative and is shifted:
                // -90.224 becomes 269.776, the form the expected middles are written in.
                tip = Polar{degrees < 0 ? degrees + 360 : degrees, radius};
            }
        }
    }
    return tip;
}

// Counts pixels of whatever colour, even faintly covered ones, past the same boundary that
// pointerTip() uses. Zero therefore means that neither a pointer nor a stray arc edge reaches out
// there.
int opaqueBeyondArcs(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const qreal radius = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            if (radius >
                    AirQualityMeterHandler::radius + AirQualityMeterHandler::strokeWidth / 2 + 2 &&
                qAlpha(image.pixel(x, y)) > 0) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class TestAirQualityRating : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }

    void rate_data();
    void rate();
    void segmentsAtTheirAngles_data();
    void segmentsAtTheirAngles();
    void pointerOverTheMiddleOfItsSegment_data();
    void pointerOverTheMiddleOfItsSegment();
    void noPointerWithoutData();
};

void TestAirQualityRating::rate_data() {
    QTest::addColumn<QByteArray>("thresholds"); // point id → [yellow, red]
    QTest::addColumn<QByteArray>("points");     // point id → attribute map
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("humidity");

    const QByteArray co2 = R"({"co2": [1000, 1500]})";
    // The value is spliced in as raw JSON text, so "1000" arrives as a number and not as a string;
    // the closing braces end the point and the map.
    const auto co2At = [](const char* value) -> QByteArray {
        return QByteArray(R"({"co2": {"usage": "co2", "comm_stat": true, "av": )") + value + "}}";
    };
    // A value equal to the yellow threshold still rates good; only going over it counts. 1200 is
    // over 1000 but not over 1500, hence moderate, and 1600 is over both, hence poor.
    QTest::newRow("co2 at the yellow threshold") << co2 << co2At("1000") << "C"
                                                 << "good"
                                                 << "NA"
                                                 << "NA";
    QTest::newRow("co2 over yellow") << co2 << co2At("1200") << "C"
                                     << "moderate"
                                     << "NA"
                                     << "NA";
    QTest::newRow("co2 over red") << co2 << co2At("1600") << "C"
                                  << "poor"
                                  << "NA"
                                  << "NA";

    // For temperature and humidity the two numbers are the lower and upper edge of a band, not
    // yellow and red. Both edges belong to the band: 20 and 26 are good, 19.9 and 26.1 are
    // moderate.
    const QByteArray band = R"({"t": [20, 26]})";
    const auto tempAt = [](const char* value) -> QByteArray {
        return QByteArray(R"({"t": {"usage": "temp", "comm_stat": true, "av": )") + value + "}}";
    };
    QTest::newRow("below the band") << band << tempAt("19.9") << "C"
                                    << "moderate"
                                    << "19.9°C"
                                    << "NA";
    QTest::newRow("lower edge") << band << tempAt("20") << "C"
                                << "good"
                                << "20.0°C"
                                << "NA";
    QTest::newRow("upper edge") << band << tempAt("26") << "C"
                                << "good"
                                << "26.0°C"
                                << "NA";
    QTest::newRow("above the band") << band << tempAt("26.1") << "C"
                                    << "moderate"
                                    << "26.1°C"
                                    << "NA";
    // 45 is well over 26 and 99 well over 65, yet leaving a band never gives more than moderate.
    // These points carry no comm_stat and are rated all the same, so only an explicit false
    // silences a point.
    QTest::newRow("far out of the band is not poor")
        << QByteArray(R"({"t": [20, 26], "h": [30, 65]})")
        << QByteArray(R"({"t": {"usage": "temp", "av": 45}, "h": {"usage": "humi", "av": 99}})")
        << "C"
        << "moderate"
        << "45.0°C"
        << "99.0%";
    // 23.46 × 1.8 + 32 = 74.228, shown as 74.2. The status stays good although 74.2 is far above
    // 26, because the band is compared with the Celsius value and only the text is converted.
    QTest::newRow("Fahrenheit") << band << tempAt("23.46") << "F"
                                << "good"
                                << "74.2°F"
                                << "NA";
    QTest::newRow("Celsius") << band << tempAt("23.46") << "C"
                             << "good"
                             << "23.5°C"
                             << "NA";

    // Temperature and humidity are both good here, but 1501 is just over the red threshold and
    // decides for the room. The usage "dehumi" supplies the humidity text as "humi" does.
    QTest::newRow("worst point rates the room")
        << QByteArray(R"({"t": [20, 26], "co2": [1000, 1500], "h": [30, 65]})")
        << QByteArray(R"({"t": {"usage": "temp", "av": 22}, "co2": {"usage": "co2", "av": 1501},
                          "h": {"usage": "dehumi", "av": 50.04}})")
        << "C"
        << "poor"
        << "22.0°C"
        << "50.0%";
    // The silent 40 gives neither a rating nor a text; the moderate comes from the 1200 of CO2.
    QTest::newRow("silent temperature point is skipped")
        << QByteArray(R"({"t": [20, 26], "co2": [1000, 1500], "h": [30, 65]})")
        << QByteArray(R"({"t": {"usage": "temp", "comm_stat": false, "av": 40},
                          "co2": {"usage": "co2", "av": 1200},
                          "h": {"usage": "humi", "av": 45}})")
        << "C"
        << "moderate"
        << "NA"
        << "45.0%";
    // 1600 would be poor if it counted, so no_data shows that silent points are left out before
    // rating.
    QTest::newRow("no point communicates")
        << QByteArray(R"({"t": [20, 26], "co2": [1000, 1500]})")
        << QByteArray(R"({"t": {"usage": "temp", "comm_stat": false, "av": 22},
                          "co2": {"usage": "co2", "comm_stat": false, "av": 1600}})")
        << "C"
        << "no_data"
        << "NA"
        << "NA";
    QTest::newRow("room without points") << QByteArray("{}") << QByteArray("{}") << "C"
                                         << "no_data"
                                         << "NA"
                                         << "NA";
    // The lookup in rate() yields an empty object for this id. Such a point is skipped, unlike one
    // that has a usage but no value, which is rated as endlessly high further down.
    QTest::newRow("point the controller no longer lists")
        << QByteArray(R"({"gone": [1000, 1500]})") << QByteArray("{}") << "C"
        << "no_data"
        << "NA"
        << "NA";
    // The "ac" point gives its temperature in "temp" rather than "av". It comes before "t", so
    // 21.24 is shown and not 25; likewise h1 wins over h2.
    QTest::newRow("first temperature and humidity give the texts")
        << QByteArray(R"({"a": [20, 26], "t": [20, 26], "h1": [30, 65], "h2": [30, 65]})")
        << QByteArray(R"({"a": {"usage": "ac", "temp": 21.24}, "t": {"usage": "temp", "av": 25},
                          "h1": {"usage": "humi", "av": 40}, "h2": {"usage": "humi", "av": 60}})")
        << "C"
        << "good"
        << "21.2°C"
        << "40.0%";
    // The missing value rates above 1500 and makes the room poor, but never turns into a figure in
    // the texts.
    QTest::newRow("a point without a value counts as endlessly high")
        << QByteArray(R"({"t": [20, 26], "co2": [1000, 1500]})")
        << QByteArray(R"({"t": {"usage": "temp", "av": 22}, "co2": {"usage": "co2"}})") << "C"
        << "poor"
        << "22.0°C"
        << "NA";
    // The string "22" would lie inside the band as a number. As no value it counts as above 26,
    // which for a band means moderate, and the text stays NA.
    QTest::newRow("a value of another type is no value")
        << QByteArray(R"({"t": [20, 26]})") << QByteArray(R"({"t": {"usage": "temp", "av": "22"}})")
        << "C"
        << "moderate"
        << "NA"
        << "NA";
    // Each limit drops out on its own: 9000 has neither yellow nor red to exceed, and -5 has no
    // lower edge to fall below while 26 still applies.
    QTest::newRow("thresholds that are not numbers set no limit")
        << QByteArray(R"({"co2": [null, "1500"], "t": [null, 26]})")
        << QByteArray(R"({"co2": {"usage": "co2", "av": 9000}, "t": {"usage": "temp", "av": -5}})")
        << "C"
        << "good"
        << "-5.0°C"
        << "NA";
}

void TestAirQualityRating::rate() {
    QFETCH(QByteArray, thresholds);
    QFETCH(QByteArray, points);
    QFETCH(QString, unit);
    QFETCH(QString, status);
    QFETCH(QString, temperature);
    QFETCH(QString, humidity);

    const Json room{{"name", "Lobby"}, {"data", parsed(thresholds)}};
    const Json attributes = parsed(points);
    // Returns a copy, and an empty object for an unknown id. The attributes are captured by
    // reference, so they have to outlive the call to rate().
    const auto pointOf = [&attributes](const QString& id) {
        const Json* point = JsonValue::member(attributes, JsonValue::toStd(id));
        return point ? *point : Json::object();
    };
    const Reading reading = AirQualityRating::rate(room, pointOf, unit, QStringLiteral("°") + unit);
    QCOMPARE(reading.status, status);
    QCOMPARE(reading.temperature, temperature);
    QCOMPARE(reading.humidity, humidity);
}

void TestAirQualityRating::segmentsAtTheirAngles_data() {
    QTest::addColumn<qreal>("middle"); // degrees, clockwise from the right
    QTest::addColumn<QRgb>("colour");

    // 57.6° each with 2.88° gaps, from just short of the left end.
    QTest::newRow("good on the left") << -150.704 << AirQualityMeterHandler::goodColour;
    // The middles lie one segment plus one gap apart, 57.6 + 2.88 = 60.48: -150.704 + 60.48 =
    // -90.224, and once more gives -29.744. The first segment begins at -150.704 - 28.8 = -179.504
    // and the last ends at -0.944.
    QTest::newRow("moderate at the top") << -90.224 << AirQualityMeterHandler::moderateColour;
    QTest::newRow("poor on the right") << -29.744 << AirQualityMeterHandler::poorColour;
}

void TestAirQualityRating::segmentsAtTheirAngles() {
    QFETCH(qreal, middle);
    QFETCH(QRgb, colour);

    // Painted without a value so that no pointer can cover the points checked outside the stroke.
    const QImage image = gauge(std::nullopt);
    const qreal radius = AirQualityMeterHandler::radius;
    // Across the stroke at its middle, and near both ends.
    for (const qreal offset : {0.0, -27.0, 27.0}) {
        // Half a segment is 28.8°, so 27 stays 1.8° inside its end, and 10 pixels either way stay
        // within the stroke. Points on the very edge would hit blended pixels.
        for (const qreal across : {-10.0, 0.0, 10.0}) {
            const QPoint point = at(middle + offset, radius + across);
            QVERIFY2(near(image.pixel(point), colour),
                     qPrintable(QStringLiteral("%1° %2").arg(middle + offset).arg(across)));
        }
    }
    // The gaps either side stay open, and so does the stroke's outside.
    QCOMPARE(qAlpha(image.pixel(at(middle - 30.24, radius))), 0);
    // 30.24 is half a segment plus half a gap, 28.8 + 1.44. For the outer two segments one of
    // these points lies just past the end of the whole arc instead of in a gap.
    QCOMPARE(qAlpha(image.pixel(at(middle + 30.24, radius))), 0);
    QCOMPARE(qAlpha(image.pixel(at(middle, radius + 16))), 0);
    // Nothing in the lower half.
    for (const qreal degrees : {10.0, 90.0, 170.0}) {
        QCOMPARE(qAlpha(image.pixel(at(degrees, radius))), 0);
    }
}

void TestAirQualityRating::pointerOverTheMiddleOfItsSegment_data() {
    QTest::addColumn<qreal>("v");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<qreal>("middle");

    // Sixths put the value in the middle of each third of the range. The angles are those of the
    // segment test plus 360, as pointerTip() returns them: 360 - 150.704 = 209.296.
    QTest::newRow("good") << 1.0 / 6 << AirQualityMeterHandler::goodColour << 209.296;
    QTest::newRow("moderate") << 0.5 << AirQualityMeterHandler::moderateColour << 269.776;
    QTest::newRow("poor") << 5.0 / 6 << AirQualityMeterHandler::poorColour << 330.256;
}

void TestAirQualityRating::pointerOverTheMiddleOfItsSegment() {
    QFETCH(qreal, v);
    QFETCH(QRgb, colour);
    QFETCH(qreal, middle);

    const std::optional<Polar> tip = pointerTip(gauge(v), colour);
    QVERIFY(tip.has_value());
    // A plain difference is enough, since none of the middles is near the jump from 360 to 0.
    QVERIFY2(std::abs(tip->degrees - middle) < 2, qPrintable(QString::number(tip->degrees)));
    // Just outside the arc, pointing at it.
    QVERIFY2(tip->radius <
                 AirQualityMeterHandler::radius + AirQualityMeterHandler::strokeWidth / 2 + 12,
             qPrintable(QString::number(tip->radius)));
}

void TestAirQualityRating::noPointerWithoutData() {
    QCOMPARE(opaqueBeyondArcs(gauge(std::nullopt)), 0);
    // The count with a pointer shows that the zero above comes from its absence and not from a
    // search that finds nothing.
    QVERIFY(opaqueBeyondArcs(gauge(0.5)) > 300);
    const AirQualityMeterHandler empty(std::nullopt);
    QVERIFY(!empty.statusIndex().has_value());
    QCOMPARE(empty.statusWord(), QStringLiteral("no_data"));
}

QTEST_MAIN(TestAirQualityRating)
#include "tst_air_quality_rating.moc"
