#include "tiles/energy/energy_tile_rules.h"
#include "tiles_fixture.h"

#include <QTest>

using namespace EnergyTileRules;

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// 15 March 2024, 14:35, in a leap year.
const QDateTime march15 = at(2024, 3, 15, 14, 35);

} // namespace

class TestEnergyTileRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsOldestRecord_data();
    void readsOldestRecord();
    void flagsPreviousData_data();
    void flagsPreviousData();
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
    void startsRefreshAtTopOfHour_data();
    void startsRefreshAtTopOfHour();
    void keepsValidHourlySeries_data();
    void keepsValidHourlySeries();
    void needsEverySeries();
    void refetchesDailyAfterYesterday_data();
    void refetchesDailyAfterYesterday();
    void refetchesMonthlyInNewMonth_data();
    void refetchesMonthlyInNewMonth();
};

void TestEnergyTileRules::readsOldestRecord_data() {
    QTest::addColumn<qint64>("record");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("12 digits") << qint64(202301151030) << at(2023, 1, 15, 10, 30);
    QTest::newRow("leap day") << qint64(202402292359) << at(2024, 2, 29, 23, 59);
    QTest::newRow("0 is unknown") << qint64(0) << march15;
    QTest::newRow("11 digits") << qint64(20230115103) << march15;
    QTest::newRow("13 digits") << qint64(2023011510300) << march15;
    QTest::newRow("negative") << qint64(-202301151030) << march15;
    QTest::newRow("month 13") << qint64(202313151030) << march15;
    QTest::newRow("30 February") << qint64(202302301030) << march15;
    QTest::newRow("hour 24") << qint64(202301152400) << march15;
    QTest::newRow("minute 60") << qint64(202301151060) << march15;
}

void TestEnergyTileRules::readsOldestRecord() {
    QFETCH(qint64, record);
    QFETCH(QDateTime, expected);
    QCOMPARE(intToDateTime(record, march15), expected);
}

void TestEnergyTileRules::flagsPreviousData_data() {
    QTest::addColumn<qint64>("oldest");
    QTest::addColumn<bool>("hours24");
    QTest::addColumn<bool>("days7");
    QTest::addColumn<bool>("days30");
    QTest::addColumn<bool>("months12");

    // At 15 March 2024 14:35 the previous windows start on 7 March 14:00,
    // 1 March 2024, 13 February 2023 and 1 March 2022.
    QTest::newRow("unknown history") << qint64(0) << false << false << false << false;
    QTest::newRow("history after now") << qint64(202403151500) << false << false << false << false;
    QTest::newRow("long history") << qint64(202202282359) << true << true << true << true;
    QTest::newRow("12 months: start itself is not after")
        << qint64(202203010000) << true << true << true << false;
    QTest::newRow("30 days: a minute before a year and 30 days")
        << qint64(202302122359) << true << true << true << false;
    QTest::newRow("30 days: start itself is not after")
        << qint64(202302130000) << true << true << false << false;
    QTest::newRow("7 days: a minute before 14 days")
        << qint64(202402292359) << true << true << false << false;
    QTest::newRow("7 days: start itself is not after")
        << qint64(202403010000) << true << false << false << false;
    QTest::newRow("24 hours: a minute over 9 days")
        << qint64(202403061359) << true << false << false << false;
    QTest::newRow("24 hours: exactly 9 days")
        << qint64(202403061400) << false << false << false << false;
    QTest::newRow("24 hours: 8 days are not enough")
        << qint64(202403071359) << false << false << false << false;
}

void TestEnergyTileRules::flagsPreviousData() {
    QFETCH(qint64, oldest);
    QFETCH(bool, hours24);
    QFETCH(bool, days7);
    QFETCH(bool, days30);
    QFETCH(bool, months12);

    const PreviousData flags = previousData(march15, oldest);
    QCOMPARE(flags.hours24, hours24);
    QCOMPARE(flags.days7, days7);
    QCOMPARE(flags.days30, days30);
    QCOMPARE(flags.months12, months12);
}

void TestEnergyTileRules::decidesEuiAvailability_data() {
    QTest::addColumn<QByteArray>("energy");
    QTest::addColumn<qint64>("oldest");
    QTest::addColumn<qint64>("area");
    QTest::addColumn<bool>("available");

    // The year starts on 1 March 2023 for the rolling year and without a
    // period, on 1 April 2022 for "3" (April) and on 1 January 2023 for 0.
    QTest::newRow("no period, history before the year")
        << QByteArray("{}") << qint64(202302281200) << qint64(5200) << true;
    QTest::newRow("no period, history from the year's start")
        << QByteArray("{}") << qint64(202303010000) << qint64(5200) << false;
    QTest::newRow("area 0") << QByteArray("{}") << qint64(202302281200) << qint64(0) << false;
    QTest::newRow("oldest record 0") << QByteArray("{}") << qint64(0) << qint64(5200) << false;
    QTest::newRow("rolling year") << QByteArray(R"({"eui_period":"-1"})") << qint64(202302281200)
                                  << qint64(5200) << true;
    QTest::newRow("April year needs 2022")
        << QByteArray(R"({"eui_period":"3"})") << qint64(202302281200) << qint64(5200) << false;
    QTest::newRow("April year with 2022")
        << QByteArray(R"({"eui_period":"3"})") << qint64(202203311200) << qint64(5200) << true;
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
    QTest::newRow("fraction drops") << QByteArray(R"({"size":"0.5"})") << qint64(0);
    QTest::newRow("absent") << QByteArray("{}") << qint64(0);
    QTest::newRow("empty text") << QByteArray(R"({"size":""})") << qint64(0);
    QTest::newRow("not a number") << QByteArray(R"({"size":"big"})") << qint64(0);
    QTest::newRow("wrong type") << QByteArray(R"({"size":true})") << qint64(0);
    QTest::newRow("not a document") << QByteArray("[1]") << qint64(0);
    QTest::newRow("past every integer") << QByteArray(R"({"size":1e300})") << qint64(0);
    QTest::newRow("past every integer as text") << QByteArray(R"({"size":"-1e300"})") << qint64(0);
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

    const QByteArray display = R"({"eui_display":{"1":true,"2":false,"3":"true"}})";
    QTest::newRow("on") << display << QStringLiteral("1") << true;
    QTest::newRow("off") << display << QStringLiteral("2") << false;
    QTest::newRow("text is not a flag") << display << QStringLiteral("3") << false;
    QTest::newRow("other tile") << display << QStringLiteral("4") << false;
    QTest::newRow("no entry") << QByteArray(R"({"meter":[]})") << QStringLiteral("1") << false;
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

    QTest::newRow("2x1 unavailable") << true << false << 2 << 1 << false;
    QTest::newRow("2x1 available") << true << true << 2 << 1 << true;
    QTest::newRow("2x2 unavailable keeps space") << true << false << 2 << 2 << true;
    QTest::newRow("1x2 unavailable keeps space") << true << false << 1 << 2 << true;
    QTest::newRow("3x1 unavailable keeps space") << true << false << 3 << 1 << true;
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
    QTest::newRow("at excellent") << given << 142.0 << good;
    QTest::newRow("below good") << given << 224.99 << good;
    QTest::newRow("at good") << given << 225.0 << moderate;
    QTest::newRow("defaults: below excellent") << QByteArray("{}") << 141.99 << excellent;
    QTest::newRow("defaults: at excellent") << QByteArray("{}") << 142.0 << good;
    QTest::newRow("defaults: at good") << QByteArray("{}") << 225.0 << moderate;
    QTest::newRow("own thresholds")
        << QByteArray(R"({"eui_rating_threshold":{"excellent":50,"good":100}})") << 75.0 << good;
    QTest::newRow("missing good keeps its default")
        << QByteArray(R"({"eui_rating_threshold":{"excellent":50}})") << 200.0 << good;
    QTest::newRow("text threshold keeps the default")
        << QByteArray(R"({"eui_rating_threshold":{"excellent":"50","good":100}})") << 99.0
        << excellent;
}

void TestEnergyTileRules::ratesEui() {
    QFETCH(QByteArray, energy);
    QFETCH(double, eui);
    QFETCH(QString, rating);
    QCOMPARE(EnergyTileRules::rating(eui, thresholds(parsed(energy))), rating);
}

void TestEnergyTileRules::dividesEuiByArea_data() {
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<QByteArray>("building");
    QTest::addColumn<double>("eui");

    QByteArray year = "{";
    for (int month = 3; month <= 15; ++month) {
        const int y = month > 12 ? 2024 : 2023;
        const int m = month > 12 ? month - 12 : month;
        year +=
            (month > 3 ? "," : "") + QByteArray("\"") + QByteArray::number(y * 100 + m) + "\":1";
    }
    year += "}";
    const QByteArray twoPoints = "{\"a\":" + year + ",\"b\":" + year + "}";
    QTest::newRow("all 13 months of both points")
        << twoPoints << QByteArray(R"({"size":"2"})") << 13.0;
    QTest::newRow("no size divides by 1") << twoPoints << QByteArray("{}") << 26.0;
    QTest::newRow("size 0 divides by 1") << twoPoints << QByteArray(R"({"size":"0"})") << 26.0;
    QTest::newRow("empty series") << QByteArray("{}") << QByteArray(R"({"size":"10"})") << 0.0;
}

void TestEnergyTileRules::dividesEuiByArea() {
    QFETCH(QByteArray, series);
    QFETCH(QByteArray, building);
    QFETCH(double, eui);
    QCOMPARE(euiValue(parsed(series), parsed(building)), eui);
}

void TestEnergyTileRules::startsRefreshAtTopOfHour_data() {
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<bool>("starts");

    QTest::newRow("14:00:00") << at(2024, 3, 15, 14, 0, 0) << true;
    QTest::newRow("14:00:59") << at(2024, 3, 15, 14, 0, 59) << true;
    QTest::newRow("14:01") << at(2024, 3, 15, 14, 1) << false;
    QTest::newRow("13:59:59") << at(2024, 3, 15, 13, 59, 59) << false;
    QTest::newRow("midnight") << at(2024, 3, 16) << true;
    QTest::newRow("no clock") << QDateTime() << false;
}

void TestEnergyTileRules::startsRefreshAtTopOfHour() {
    QFETCH(QDateTime, clock);
    QFETCH(bool, starts);
    QCOMPARE(startsRefresh(clock), starts);
}

void TestEnergyTileRules::keepsValidHourlySeries_data() {
    QTest::addColumn<QByteArray>("present");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("presentValid");
    QTest::addColumn<bool>("accepted");

    const QByteArray zeros = R"({"a":[0,0,0],"b":[0,0,0]})";
    const QByteArray lastSlot = R"({"a":[0,0,0],"b":[0,0,0.5]})";
    QTest::newRow("zeros do not replace a valid series") << lastSlot << zeros << true << false;
    QTest::newRow("zeros replace zeros") << zeros << zeros << false << true;
    QTest::newRow("valid replaces valid") << lastSlot << lastSlot << true << true;
    QTest::newRow("valid replaces zeros") << zeros << lastSlot << false << true;
    QTest::newRow("empty reply does not replace a valid series")
        << lastSlot << QByteArray("{}") << true << false;
    QTest::newRow("anything replaces an empty series")
        << QByteArray("{}") << zeros << false << true;
    QTest::newRow("texts are not values")
        << QByteArray(R"({"a":["1",null,true]})") << zeros << false << true;
    QTest::newRow("negative counts") << QByteArray(R"({"a":[-1]})") << zeros << true << false;
}

void TestEnergyTileRules::keepsValidHourlySeries() {
    QFETCH(QByteArray, present);
    QFETCH(QByteArray, reply);
    QFETCH(bool, presentValid);
    QFETCH(bool, accepted);
    QCOMPARE(isValidData(parsed(present)), presentValid);
    QCOMPARE(acceptsHourly(parsed(present), parsed(reply)), accepted);
}

void TestEnergyTileRules::needsEverySeries() {
    const Json filled = parsed(R"({"a":[1]})");
    const Json zeros = parsed(R"({"a":[0]})");
    const Json empty = Json::object();
    const Json list = parsed("[1]");
    QVERIFY(allDataHere({&filled, &zeros}));
    QVERIFY(!allDataHere({&filled, &empty}));
    QVERIFY(!allDataHere({nullptr, &filled}));
    QVERIFY(!allDataHere({&list}));
}

void TestEnergyTileRules::refetchesDailyAfterYesterday_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<QDate>("latest"); // invalid: none
    QTest::addColumn<bool>("stale");

    const QByteArray to14 = R"({"a":{"20240313":1,"20240314":2},"b":{"20240313":1,"20240314":2}})";
    const QByteArray to15 = R"({"a":{"20240314":1,"20240315":2}})";
    QTest::newRow("16 March 00:00, latest 14 March")
        << at(2024, 3, 16) << to14 << QDate(2024, 3, 14) << true;
    QTest::newRow("16 March 01:00, latest 15 March")
        << at(2024, 3, 16, 1) << to15 << QDate(2024, 3, 15) << false;
    QTest::newRow("15 March 23:00, latest 14 March")
        << at(2024, 3, 15, 23) << to14 << QDate(2024, 3, 14) << false;
    QTest::newRow("first point decides")
        << at(2024, 3, 16) << QByteArray(R"({"a":{"20240315":1},"b":{"20240314":1}})")
        << QDate(2024, 3, 15) << false;
    QTest::newRow("1 March looks back to leap day")
        << at(2024, 3, 1) << QByteArray(R"({"a":{"20240228":0,"20240229":0}})")
        << QDate(2024, 2, 29) << false;
    QTest::newRow("empty series") << at(2024, 3, 16) << QByteArray("{}") << QDate() << true;
    QTest::newRow("empty point") << at(2024, 3, 16) << QByteArray(R"({"a":{}})") << QDate() << true;
    QTest::newRow("hourly shape") << at(2024, 3, 16) << QByteArray(R"({"a":[1,2]})") << QDate()
                                  << true;
    QTest::newRow("key with separators")
        << at(2024, 3, 16) << QByteArray(R"({"a":{"2024-03-15":1}})") << QDate() << true;
    QTest::newRow("no such day") << at(2024, 3, 16) << QByteArray(R"({"a":{"20240230":1}})")
                                 << QDate() << true;
}

void TestEnergyTileRules::refetchesDailyAfterYesterday() {
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, series);
    QFETCH(QDate, latest);
    QFETCH(bool, stale);

    const Json parsedSeries = parsed(series);
    QCOMPARE(latestDay(parsedSeries).value_or(QDate()), latest);
    QCOMPARE(dailyStale(now, parsedSeries), stale);
}

void TestEnergyTileRules::refetchesMonthlyInNewMonth_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<QDate>("latest"); // invalid: none
    QTest::addColumn<bool>("stale");

    const QByteArray toMarch = R"({"a":{"202303":1,"202403":2}})";
    const QByteArray toApril = R"({"a":{"202304":1,"202404":2}})";
    QTest::newRow("1 April, latest March")
        << at(2024, 4, 1) << toMarch << QDate(2024, 3, 1) << true;
    QTest::newRow("31 March, latest March")
        << at(2024, 3, 31, 23, 59) << toMarch << QDate(2024, 3, 1) << false;
    QTest::newRow("15 April, latest April")
        << at(2024, 4, 15) << toApril << QDate(2024, 4, 1) << false;
    QTest::newRow("same month a year later")
        << at(2025, 4, 1) << toApril << QDate(2024, 4, 1) << true;
    QTest::newRow("empty series") << at(2024, 4, 1) << QByteArray("{}") << QDate() << true;
    QTest::newRow("month 13") << at(2024, 4, 1) << QByteArray(R"({"a":{"202413":1}})") << QDate()
                              << true;
    QTest::newRow("daily key") << at(2024, 4, 1) << QByteArray(R"({"a":{"20240401":1}})") << QDate()
                               << true;
}

void TestEnergyTileRules::refetchesMonthlyInNewMonth() {
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, series);
    QFETCH(QDate, latest);
    QFETCH(bool, stale);

    const Json parsedSeries = parsed(series);
    QCOMPARE(latestMonth(parsedSeries).value_or(QDate()), latest);
    QCOMPARE(monthlyStale(now, parsedSeries), stale);
}

QTEST_GUILESS_MAIN(TestEnergyTileRules)
#include "tst_energy_tile_rules.moc"
