#include "tiles/water/water_tile_rules.h"

#include "test_data_fixture.h"

#include <QTest>

class TestWaterTileRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rateAndRating_data() {
        QTest::addColumn<double>("consumption");
        QTest::addColumn<double>("recycled");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("rating");
        const QByteArray thresholds20 = R"({"wr_rating_threshold": {"excellent": 20, "good": 5}})";
        QTest::newRow("10 % between 5 and 20") << 900.0 << 100.0 << thresholds20 << "10.00"
                                               << "good";
        QTest::newRow("on the excellent threshold falls to good")
            << 900.0 << 100.0
            << QByteArray(R"({"wr_rating_threshold": {"excellent": 10, "good": 5}})") << "10.00"
            << "good";
        QTest::newRow("above excellent") << 700.0 << 300.0 << thresholds20 << "30.00"
                                         << "excellent";
        QTest::newRow("nothing recycled") << 1000.0 << 0.0 << thresholds20 << "0.00"
                                          << "moderate";
        QTest::newRow("no water at all") << 0.0 << 0.0 << thresholds20 << "0"
                                         << "moderate";
        QTest::newRow("defaults 20 and 5 without thresholds")
            << 940.0 << 60.0 << QByteArray(R"({"wc_meter": ["wm-1"]})") << "6.00"
            << "good";
        QTest::newRow("thresholds of the wrong type keep the defaults")
            << 750.0 << 250.0
            << QByteArray(R"({"wr_rating_threshold": {"excellent": "x", "good": null}})") << "25.00"
            << "excellent";
        QTest::newRow("no water document") << 900.0 << 100.0 << QByteArray("{}") << "10.00"
                                           << "";
    }
    void rateAndRating() {
        QFETCH(double, consumption);
        QFETCH(double, recycled);
        QFETCH(QByteArray, document);
        // Spread over two points and several slots, as a daily series is.
        const Json c{{"wm-1", Json{{"20240301", consumption / 2}, {"20240302", consumption / 4}}},
                     {"wm-2", Json{{"20240301", consumption / 4}, {"20240302", 0}}}};
        const Json r{{"wm-3", Json{{"20240301", recycled}, {"20240302", 0}}}};
        const WaterTileRules::Totals totals = WaterTileRules::totals(c, r);
        QCOMPARE(totals.total, consumption + recycled);
        QCOMPARE(totals.recycled, recycled);
        const QString rate = WaterTileRules::rateText(totals);
        QTEST(rate, "rate");
        QTEST(WaterTileRules::getThresholdString(rate, parsed(document)), "rating");
    }

    void seriesUnionKeepsEveryPoint() {
        const Json united = WaterTileRules::seriesUnion(
            parsed(R"({"wm-1": [1, 2], "wm-2": [3, 4]})"), parsed(R"({"wm-3": [5, 6]})"));
        QVERIFY(united == parsed(R"({"wm-1": [1, 2], "wm-2": [3, 4], "wm-3": [5, 6]})"));
        QVERIFY(WaterTileRules::seriesUnion(Json(), parsed(R"({"wm-3": [5]})")) ==
                parsed(R"({"wm-3": [5]})"));
    }

    void allDataHereNeedsOneKindForBothPeriods() {
        const Json some = parsed(R"({"wm-1": [1]})");
        const Json none = Json::object();
        QVERIFY(WaterTileRules::allDataHere(some, none, some, none));
        QVERIFY(WaterTileRules::allDataHere(none, some, none, some));
        QVERIFY(!WaterTileRules::allDataHere(some, some, none, none));
        QVERIFY(!WaterTileRules::allDataHere(some, none, none, some));
    }

    void arrangement_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("recycledMeters");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("divider");
        QTest::addColumn<bool>("donut");
        QTest::addColumn<bool>("emptyShare");
        QTest::addColumn<bool>("smallGraph");
        QTest::newRow("1x1") << QSize(1, 1) << true << false << false << false << false << true;
        QTest::newRow("2x1") << QSize(2, 1) << true << false << true << true << false << true;
        QTest::newRow("2x1 without recycled meters")
            << QSize(2, 1) << false << false << false << false << false << false;
        QTest::newRow("3x1") << QSize(3, 1) << true << false << true << true << false << true;
        QTest::newRow("3x1 without recycled meters")
            << QSize(3, 1) << false << false << true << false << true << false;
        QTest::newRow("1x2") << QSize(1, 2) << true << true << true << true << false << true;
        QTest::newRow("1x2 without recycled meters")
            << QSize(1, 2) << false << true << true << false << true << true;
        QTest::newRow("2x2") << QSize(2, 2) << true << true << true << true << false << true;
        QTest::newRow("2x2 without recycled meters")
            << QSize(2, 2) << false << true << true << false << true << false;
    }
    void arrangement() {
        QFETCH(QSize, size);
        QFETCH(bool, recycledMeters);
        const WaterTileRules::Arrangement parts = WaterTileRules::arrangement(size, recycledMeters);
        QTEST(parts.vertical, "vertical");
        QTEST(parts.divider, "divider");
        QTEST(parts.donut, "donut");
        QTEST(parts.emptyShare, "emptyShare");
        QTEST(parts.smallGraph, "smallGraph");
    }

    // The 24-hour comparison reaches back eight days, not nine as for energy.
    void previousDayFlag_data() {
        QTest::addColumn<qint64>("oldest");
        QTest::addColumn<bool>("hours24");
        QTest::newRow("a minute before 7 March 14:00") << qint64(202403071359) << true;
        QTest::newRow("at 7 March 14:00") << qint64(202403071400) << false;
        QTest::newRow("no record") << qint64(0) << false;
    }
    void previousDayFlag() {
        QFETCH(qint64, oldest);
        const QDateTime now(QDate(2024, 3, 15), QTime(14, 35), Qt::UTC);
        QTEST(WaterTileRules::previousData(now, oldest).hours24, "hours24");
        // The longer periods follow the energy tile's rule.
        QCOMPARE(WaterTileRules::previousData(now, oldest).months12,
                 SeriesRules::previousData(now, oldest).months12);
    }
};

QTEST_GUILESS_MAIN(TestWaterTileRules)
#include "tst_water_tile_rules.moc"
