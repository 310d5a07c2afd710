#include "app_context_fixture.h"
#include "data/data_set_names.h"
#include "refresh_rig_fixture.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "tiles/water/water_period_cells.h"
#include "tiles/water/water_tile_live.h"
#include "tiles/water/water_tile_refresh.h"

#include <QCoro/QCoroTask>
#include <QTest>

namespace {

using namespace DataSetName;

const QByteArray demoWater =
    R"({"wc_meter": ["wm-1", "wm-2"], "wr_meter": ["wm-3"],
        "wr_rating_threshold": {"excellent": 20, "good": 5}})";

TileBodyRequest request(const char* period) {
    return tileRequest("water_ef", "2", QSize(2, 1), period);
}

void publishWater(const char* document) {
    testContext().cells().publish(CellName::waterSettings, parsed(document));
}

Json pointsOf(const Json& request) {
    return request.value("points", Json());
}

} // namespace

class TestWaterTileRefresh : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SessionFixture::setUpProcess(); }
    void cleanup() {
        SessionFixture::endSession();
        SessionTimings::setScale(SessionFixture::timingScale);
        ConsoleLog::setLogFile(QString());
    }

    // Each period is four requests: consumption and recycled water of the
    // period, then of the period before; all sixteen sets are published.
    void asksInGroupsOfFour() {
        RefreshRig rig;
        QVERIFY(rig.start("2024-03-15T14:00:00"));
        publishWater(demoWater);
        WaterTileLive tile(request("rotate"));

        QCoro::waitFor(tile.updateData(at("2024-03-15T14:00:00")));

        const std::vector<Json> hours = rig.dataRequests("get24h_meter");
        QCOMPARE(hours.size(), size_t(4));
        const Json consumption = Json::array({"wm-1", "wm-2"});
        const Json recycled = Json::array({"wm-3"});
        QVERIFY(pointsOf(hours[0]) == consumption);
        QVERIFY(pointsOf(hours[1]) == recycled);
        QVERIFY(pointsOf(hours[2]) == consumption);
        QVERIFY(pointsOf(hours[3]) == recycled);
        QCOMPARE(hours[0].value("day", 0), 14);
        QCOMPARE(hours[1].value("day", 0), 14);
        QCOMPARE(hours[2].value("day", 0), 7);
        QCOMPARE(hours[3].value("day", 0), 7);
        QCOMPARE(rig.requests("daily_meter"), 8);
        QCOMPARE(rig.requests("monthly_meter"), 4);
        QVERIFY(rig.console(QStringLiteral("Retrying")).isEmpty());
        QCOMPARE(rig.console(QStringLiteral("yesterday: ")),
                 QStringList{QStringLiteral("yesterday: 2024-03-14 00:00:00.000")});
        for (const WaterPeriodCells::Cells& cells : WaterPeriodCells::all) {
            for (const QLatin1StringView cell : cells.group()) {
                QVERIFY2(cellValue(cell) && !cellValue(cell)->empty(), cell.data());
            }
        }
        QVERIFY(cellValue(wr7d)->contains("wm-3"));
        QCOMPARE(tile.parts().size(), 4);
    }

    // A group whose first reply cannot be read (and whose connection goes
    // with it) leaves all four sets as they were: the attempt is incomplete.
    void writesWholeGroupsOnly() {
        RefreshRig rig;
        QVERIFY(rig.start("2024-03-16T00:00:00"));
        publishWater(demoWater);
        const Json old{{"wm-1", Json{{"20240301", 1}}}};
        for (const QLatin1StringView cell : WaterPeriodCells::all[1].group()) {
            testContext().cells().publish(cell, old);
        }
        QObject tile;
        QVERIFY(!rig.command(QStringLiteral("malformed bad-hex")).startsWith(u"error"));

        const bool complete = QCoro::waitFor(WaterTileRefresh::attempt(
            testContext(), &tile, QStringLiteral("7_days"), at("2024-03-16T00:00:00")));

        QVERIFY(!complete);
        QCOMPARE(rig.requests("daily_meter"), 1);
        for (const QLatin1StringView cell : WaterPeriodCells::all[1].group()) {
            QVERIFY2(*cellValue(cell) == old, cell.data());
        }
        QCOMPARE(
            rig.console(QStringLiteral("7d latestDate: ")),
            QStringList{QStringLiteral("7d latestDate: 2024-03-01 00:00:00.000 canUpdate: true")});
    }

    // Without meters nothing can come: the refresh asks nothing and is done.
    // A recycled-water list alone is asked for and completes, and its sets
    // decide when they are due again: an hour on only the hours are asked.
    void meterListsThatAreEmpty() {
        RefreshRig rig;
        QVERIFY(rig.start("2024-03-16T00:00:00"));
        publishWater(R"({"wc_meter": [], "wr_meter": []})");
        WaterTileLive tile(request("rotate"));
        QCoro::waitFor(tile.updateData(at("2024-03-16T00:00:00")));
        QCOMPARE(rig.requests("get24h_meter") + rig.requests("daily_meter") +
                     rig.requests("monthly_meter"),
                 0);
        QVERIFY(rig.console(QStringLiteral("Retrying")).isEmpty());

        publishWater(R"({"wc_meter": [], "wr_meter": ["wm-3"]})");
        QCoro::waitFor(tile.updateData(at("2024-03-16T00:00:00")));
        QCOMPARE(rig.requests("daily_meter"), 8);
        QVERIFY(rig.console(QStringLiteral("Retrying")).isEmpty());
        QVERIFY(cellValue(wc30d)->empty());
        QVERIFY(cellValue(wr30d)->contains("wm-3"));
        QCOMPARE(tile.parts().size(), 4);
        const int hours = rig.requests("get24h_meter");
        const int months = rig.requests("monthly_meter");
        QCoro::waitFor(tile.updateData(at("2024-03-16T01:00:00")));
        QCOMPARE(rig.requests("get24h_meter"), hours + 4);
        QCOMPARE(rig.requests("daily_meter"), 8);
        QCOMPARE(rig.requests("monthly_meter"), months);
    }

    // A controller that refuses the hours: the chain retries a minute on and
    // stops after 56 attempts.
    void retriesUpToTheLimit() {
        RefreshRig rig;
        QVERIFY(rig.start("2024-03-15T14:00:00", {QStringLiteral("ng daily_meter")}));
        publishWater(demoWater);
        WaterTileLive tile(request("30_days"));
        SessionTimings::setScale(0.0002);

        QCoro::waitFor(tile.updateData(at("2024-03-15T14:00:00")));

        const QStringList attempts = rig.console(QStringLiteral("updateData: "));
        QCOMPARE(attempts.size(), 56);
        QCOMPARE(attempts.last(),
                 QStringLiteral("updateData: 2024-03-15 14:55:00.000 numRetry: 55"));
        QCOMPARE(rig.console(QStringLiteral("Max retries")).size(), 1);
        QCOMPARE(rig.requests("daily_meter"), 56 * 4);
        QVERIFY(!cellValue(wc30d) || cellValue(wc30d)->empty());
    }
};

QTEST_MAIN(TestWaterTileRefresh)
#include "tst_water_tile_refresh.moc"
