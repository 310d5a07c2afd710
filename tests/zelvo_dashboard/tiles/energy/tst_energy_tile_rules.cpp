/*
 * Checks the rules behind the EUI part of an energy tile: when the value is available, whether it
 * is switched on and kept, which area divides it and how it is rated. The functions are called
 * with nothing but their arguments, so the tests share only the fixed time march15 and need no
 * application state. The tests come in pairs: a slot ending in _data fills a table, and its
 * partner runs once per row, builds the arguments from the columns and compares one result.
 */
#include "test_data_fixture.h"
#include "tiles/energy/energy_tile_rules.h"

#include <QTest>

using namespace EnergyTileRules;

namespace {

// No time zone is given, so Qt takes the parts as local time.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// 15 March 2024, 14:35, in a leap year.
const QDateTime march15 = at(2024, 3, 15, 14, 35);

} // namespace

class TestEnergyTileRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decidesEuiAvailability_data();
    void decidesEuiAvailability();
    void readsBuildingArea_data();
    void readsBuildingArea();
    void readsEuiDisplay_data();
    void readsEuiDisplay();
    void dropsEuiOnlyFromWideSingleRow_data();
    void dropsEuiOnlyFromWideSingleRow();
    void ratesEui_data();
    void ratesEui();
    void dividesEuiByArea_data();
    void dividesEuiByArea();
};

void TestEnergyTileRules::decidesEuiAvailability_data() {
    // Qt Test checks each streamed value against its column's type. A bare 5200 would be an int
    // and a bare literal a QString, so the rows spell out qint64 and QByteArray.
    QTest::addColumn<QByteArray>("energy");
    QTest::addColumn<qint64>("oldest");
    QTest::addColumn<qint64>("area");
    QTest::addColumn<bool>("available");

    // The year starts on 1 March 2023 for the rolling year and without a
    // period, on 1 April 2022 for "3" (April) and on 1 January 2023 for 0.
    QTest::newRow("no period, history before the year")
        << QByteArray("{}") << qint64(202302281200) << qint64(5200) << true;
    // The oldest record has to lie strictly before the year's start: 202303010000 equals the start
    // of 1 March 2023 and is not enough, while 202302281200 in the row above is. Both numbers read
    // as year, month, day, hour and minute.
    QTest::newRow("no period, history from the year's start")
        << QByteArray("{}") << qint64(202303010000) << qint64(5200) << false;
    QTest::newRow("area 0") << QByteArray("{}") << qint64(202302281200) << qint64(0) << false;
    // As a number 0 lies before every start of a year, so a plain comparison would accept it. It
    // has to count as having no history.
    QTest::newRow("oldest record 0") << QByteArray("{}") << qint64(0) << qint64(5200) << false;
    QTest::newRow("rolling year") << QByteArray(R"({"eui_period":"-1"})") << qint64(202302281200)
                                  << qint64(5200) << true;
    // The same record that satisfies the rolling year fails here: 28 February 2023 is later than 1
    // April 2022.
    QTest::newRow("April year needs 2022")
        << QByteArray(R"({"eui_period":"3"})") << qint64(202302281200) << qint64(5200) << false;
    QTest::newRow("April year with 2022")
        << QByteArray(R"({"eui_period":"3"})") << qint64(202203311200) << qint64(5200) << true;
    // The period may be text or a number, and months count from 0. A record of 31 December 2022 is
    // just before the start on 1 January 2023.
    QTest::newRow("January year as a number")
        << QByteArray(R"({"eui_period":0})") << qint64(202212311200) << qint64(5200) << true;
}

void TestEnergyTileRules::decidesEuiAvailability() {
    QFETCH(QByteArray, energy);
    QFETCH(qint64, oldest);
    QFETCH(qint64, area);
    QFETCH(bool, available);
    QCOMPARE(euiAvailable(march15, parsed(energy), oldest, area), available);
}

void TestEnergyTileRules::readsBuildingArea_data() {
    QTest::addColumn<QByteArray>("building");
    QTest::addColumn<qint64>("area");

    QTest::newRow("decimal text") << QByteArray(R"({"size":"5200"})") << qint64(5200);
    QTest::newRow("number") << QByteArray(R"({"size":42})") << qint64(42);
    // The area is a whole number and the fraction is cut off, not rounded up, so 0.5 becomes 0,
    // the same result as having no area.
    QTest::newRow("fraction drops") << QByteArray(R"({"size":"0.5"})") << qint64(0);
    QTest::newRow("absent") << QByteArray("{}") << qint64(0);
    QTest::newRow("empty text") << QByteArray(R"({"size":""})") << qint64(0);
    QTest::newRow("not a number") << QByteArray(R"({"size":"big"})") << qint64(0);
    // A boolean is not converted, so true gives 0 and not 1.
    QTest::newRow("wrong type") << QByteArray(R"({"size":true})") << qint64(0);
    QTest::newRow("not a document") << QByteArray("[1]") << qint64(0);
    // Converting a double outside the integer's range is undefined in C++, so the range has to be
    // checked first. Such values give 0 whichever sign they have and whether they come as number
    // or text.
    QTest::newRow("past every integer") << QByteArray(R"({"size":1e300})") << qint64(0);
    QTest::newRow("past every integer as text") << QByteArray(R"({"size":"-1e300"})") << qint64(0);
    // This is 2 to the power of 53, up to which a double holds every whole number exactly, so the
    // area must come through unchanged.
    QTest::newRow("just inside") << QByteArray(R"({"size":9007199254740992})")
                                 << qint64(9007199254740992);
}

void TestEnergyTileRules::readsBuildingArea() {
    QFETCH(QByteArray, building);
    QFETCH(qint64, area);
    QCOMPARE(buildingArea(parsed(building)), area);
}

void TestEnergyTileRules::readsEuiDisplay_data() {
    QTest::addColumn<QByteArray>("energy");
    QTest::addColumn<QString>("tileKey");
    QTest::addColumn<bool>("shown");

    // Only the JSON value true switches the display on; the text "true" under key "3" does not.
    const QByteArray display = R"({"eui_display":{"1":true,"2":false,"3":"true"}})";
    QTest::newRow("on") << display << QStringLiteral("1") << true;
    QTest::newRow("off") << display << QStringLiteral("2") << false;
    QTest::newRow("text is not a flag") << display << QStringLiteral("3") << false;
    QTest::newRow("other tile") << display << QStringLiteral("4") << false;
    QTest::newRow("no entry") << QByteArray(R"({"meter":[]})") << QStringLiteral("1") << false;
    // The key "0" would match the first element if the array were read by index, so this row
    // proves that only an object is searched.
    QTest::newRow("not a map") << QByteArray(R"({"eui_display":[true]})") << QStringLiteral("0")
                               << false;
}

void TestEnergyTileRules::readsEuiDisplay() {
    QFETCH(QByteArray, energy);
    QFETCH(QString, tileKey);
    QFETCH(bool, shown);
    QCOMPARE(euiDisplay(parsed(energy), tileKey), shown);
}

void TestEnergyTileRules::dropsEuiOnlyFromWideSingleRow_data() {
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("kept");

    // The one size that gives up the display when no value is available is 2x1. Each of the next
    // rows changes the availability or the size and keeps it.
    QTest::newRow("2x1 unavailable") << true << false << 2 << 1 << false;
    QTest::newRow("2x1 available") << true << true << 2 << 1 << true;
    QTest::newRow("2x2 unavailable keeps space") << true << false << 2 << 2 << true;
    QTest::newRow("1x2 unavailable keeps space") << true << false << 1 << 2 << true;
    QTest::newRow("3x1 unavailable keeps space") << true << false << 3 << 1 << true;
    // Availability can only take the display away: a tile switched off stays off even with a value
    // at hand.
    QTest::newRow("display off stays off") << false << true << 2 << 2 << false;
}

void TestEnergyTileRules::dropsEuiOnlyFromWideSingleRow() {
    QFETCH(bool, display);
    QFETCH(bool, available);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, kept);
    QCOMPARE(keepsEuiDisplay(display, available, width, height), kept);
}

void TestEnergyTileRules::ratesEui_data() {
    QTest::addColumn<QByteArray>("energy");
    QTest::addColumn<double>("eui");
    QTest::addColumn<QString>("rating");

    const QByteArray given = R"({"eui_rating_threshold":{"excellent":142,"good":225}})";
    const QString excellent = QStringLiteral("excellent");
    const QString good = QStringLiteral("good");
    const QString moderate = QStringLiteral("moderate");
    QTest::newRow("below excellent") << given << 141.99 << excellent;
    // Each threshold belongs to the worse rating: 141.99 is excellent, 142.0 is already good, and
    // 225.0 is already moderate.
    QTest::newRow("at excellent") << given << 142.0 << good;
    QTest::newRow("below good") << given << 224.99 << good;
    QTest::newRow("at good") << given << 225.0 << moderate;
    QTest::newRow("defaults: below excellent") << QByteArray("{}") << 141.99 << excellent;
    QTest::newRow("defaults: at excellent") << QByteArray("{}") << 142.0 << good;
    QTest::newRow("defaults: at good") << QByteArray("{}") << 225.0 << moderate;
    QTest::newRow("own thresholds")
        << QByteArray(R"({"eui_rating_threshold":{"excellent":50,"good":100}})") << 75.0 << good;
    // Each threshold falls back on its own. 200 is not below the given 50 but is below the default
    // 225, so it rates good.
    QTest::newRow("missing good keeps its default")
        << QByteArray(R"({"eui_rating_threshold":{"excellent":50}})") << 200.0 << good;
    // The text "50" is ignored and 142 stays in force, so 99 is excellent. Had the text been read
    // as 50, 99 would lie between 50 and 100 and rate good.
    QTest::newRow("text threshold keeps the default")
        << QByteArray(R"({"eui_rating_threshold":{"excellent":"50","good":100}})") << 99.0
        << excellent;
}

void TestEnergyTileRules::ratesEui() {
    QFETCH(QByteArray, energy);
    QFETCH(double, eui);
    QFETCH(QString, rating);
    // The fetched variable rating hides the function of the same name, so the call needs its
    // namespace.
    QCOMPARE(EnergyTileRules::rating(eui, thresholds(parsed(energy))), rating);
}

void TestEnergyTileRules::dividesEuiByArea_data() {
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<QByteArray>("building");
    QTest::addColumn<double>("eui");

    // Builds the keys "202303" to "202403", each worth 1. Months 13 to 15 wrap into the next year:
    // 15 becomes month 3 of 2024.
    QByteArray year = "{";
    for (int month = 3; month <= 15; ++month) {
        const int y = month > 12 ? 2024 : 2023;
        const int m = month > 12 ? month - 12 : month;
        year +=
            (month > 3 ? "," : "") + QByteArray("\"") + QByteArray::number(y * 100 + m) + "\":1";
    }
    year += "}";
    const QByteArray twoPoints = "{\"a\":" + year + ",\"b\":" + year + "}";
    // Two points with 13 months each add up to 26, and 26 / 2 is 13. Leaving out either March
    // would give 12.
    QTest::newRow("all 13 months of both points")
        << twoPoints << QByteArray(R"({"size":"2"})") << 13.0;
    // A missing or zero area must not reach the division, so 1 takes its place and the plain sum
    // of 26 remains.
    QTest::newRow("no size divides by 1") << twoPoints << QByteArray("{}") << 26.0;
    QTest::newRow("size 0 divides by 1") << twoPoints << QByteArray(R"({"size":"0"})") << 26.0;
    QTest::newRow("empty series") << QByteArray("{}") << QByteArray(R"({"size":"10"})") << 0.0;
}

void TestEnergyTileRules::dividesEuiByArea() {
    QFETCH(QByteArray, series);
    QFETCH(QByteArray, building);
    QFETCH(double, eui);
    // QCOMPARE allows doubles a tiny relative difference, but an expected 0.0 is matched only by
    // exactly zero.
    QCOMPARE(euiValue(parsed(series), parsed(building)), eui);
}

QTEST_GUILESS_MAIN(TestEnergyTileRules)
#include "tst_energy_tile_rules.moc"
