#include "app_context_fixture.h"
#include "charts/zelvo_chart.h"
#include "controls/scrollable_display.h"
#include "data/data_set_names.h"
#include "state/cell_names.h"
#include "style/zelvo_colors.h"
#include "tiles/parts/donut_chart_tile_widget.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/tile_pill.h"
#include "tiles/water/water_tile_live.h"

#include "screen_test_fixture.h"
#include "test_data_fixture.h"

#include <QLabel>
#include <QTest>

namespace {

using namespace DataSetName;

const QDateTime sampleClock{QDate(2024, 3, 15), QTime(14, 35), Qt::UTC};

TileBodyRequest request(QSize cells, const char* period) {
    TileBodyRequest made(testContext());
    made.category = QStringLiteral("water_ef");
    made.entry = Json{{"width", cells.width()}, {"height", cells.height()}, {"period", period}};
    made.tileKey = QStringLiteral("2");
    made.dimensions = cells;
    made.screenSize = QSize(1920, 1080);
    return made;
}

Json hours(const char* meter, double value) {
    return Json{{meter, Json(std::vector<double>(24, value))}};
}

Json waterDocument(bool recycledMeters) {
    Json document{{"wc_meter", Json::array({"wm-1"})},
                  {"wr_rating_threshold", Json{{"excellent", 20}, {"good", 5}}}};
    document["wr_meter"] = recycledMeters ? Json::array({"wm-3"}) : Json::array();
    return document;
}

// Every period with data: 900 litres used and 100 recycled in each (a 10 %
// rate, "good"), unless told otherwise.
void publishWater(bool recycledMeters = true) {
    AppContext& access = testContext();
    access.cells().dateTimeInfo()->set(sampleClock);
    access.cells().set(QString(CellName::oldestEnergy), StateCell<qint64>::of(202202010000));
    access.cells().publish(CellName::waterSettings, waterDocument(recycledMeters));
    const Json day{{"wm-1", Json{{"20240314", 900}}}};
    const Json dayRecycled{{"wm-3", Json{{"20240314", 100}}}};
    for (const auto& [c, r, pc, pr] : {std::tuple{wc7d, wr7d, prevWc7d, prevWr7d},
                                       std::tuple{wc30d, wr30d, prevWc30d, prevWr30d},
                                       std::tuple{wc12m, wr12m, prevWc12m, prevWr12m}}) {
        access.cells().publish(c, day);
        access.cells().publish(r, recycledMeters ? dayRecycled : Json::object());
        access.cells().publish(pc, day);
        access.cells().publish(pr, recycledMeters ? dayRecycled : Json::object());
    }
    access.cells().publish(wc24h, hours("wm-1", 37.5));
    access.cells().publish(wr24h, recycledMeters ? hours("wm-3", 12.5) : Json::object());
    access.cells().publish(prevWc24h, hours("wm-1", 30));
    access.cells().publish(prevWr24h, recycledMeters ? hours("wm-3", 10) : Json::object());
}

QStringList periodsOf(const WaterTileLive& tile) {
    QStringList periods;
    for (const WaterPeriodPart* part : tile.parts()) {
        periods.append(part->period());
    }
    return periods;
}

} // namespace

class TestWaterTileLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    void init() { publishWater(); }
    void cleanup() { testContext().cells().clear(); }

    // The graph and the recycling donut share a row or a column; without
    // recycled-water meters a 3x1 tile keeps the right half free and a 2x1
    // tile gives the graph the whole width.
    void arrangesBySize_data() {
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<bool>("recycledMeters");
        QTest::addColumn<QString>("second"); // what shares the tile with the graph
        QTest::newRow("3x1") << QSize(3, 1) << true << "donut";
        QTest::newRow("3x1 without recycled meters") << QSize(3, 1) << false << "emptyShare";
        QTest::newRow("2x1 without recycled meters") << QSize(2, 1) << false << "";
        QTest::newRow("1x1") << QSize(1, 1) << true << "";
        QTest::newRow("2x2") << QSize(2, 2) << true << "donut";
        QTest::newRow("1x2 without recycled meters") << QSize(1, 2) << false << "emptyShare";
    }
    void arrangesBySize() {
        QFETCH(QSize, cells);
        QFETCH(bool, recycledMeters);
        QFETCH(QString, second);
        publishWater(recycledMeters);
        WaterTileLive tile(request(cells, "7_days"));
        tile.resize(cells.width() * 600, cells.height() * 450);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));

        QCOMPARE(tile.parts().size(), 1);
        WaterPeriodPart* part = tile.parts().constFirst();
        const QRect graph = part->graph()->geometry();
        QWidget* other = second == QLatin1StringView("donut") ? part->donut()
                         : second.isEmpty()                   ? nullptr
                                                              : part->emptyShare();
        QCOMPARE(part->donut() != nullptr, second == QLatin1StringView("donut"));
        QCOMPARE(part->emptyShare() != nullptr, second == QLatin1StringView("emptyShare"));
        QCOMPARE(part->divider() != nullptr, other != nullptr);
        if (!other) {
            QCOMPARE(graph.size(), part->size());
            return;
        }
        const QRect share = other->geometry();
        if (part->arrangement().vertical) {
            QCOMPARE(graph.width(), part->width());
            QVERIFY(qAbs(graph.height() - share.height()) <= 1);
            QVERIFY(share.top() > graph.bottom());
        } else {
            QCOMPARE(graph.height(), part->height());
            QVERIFY(qAbs(graph.width() - share.width()) <= 1);
            QVERIFY(share.left() > graph.right());
        }
    }

    // The graph shows consumption and recycled water together; the donut the
    // recycled share with its rating, the remainder and the recycled litres.
    void periodShowsTotalsAndRate() {
        WaterTileLive tile(request(QSize(3, 1), "24_hours"));
        WaterPeriodPart* part = tile.parts().constFirst();
        QCOMPARE(part->graph()->values().total, 24 * 50.0);
        QCOMPARE(part->graph()->values().previousTotal, 24 * 40.0);
        QCOMPARE(part->rateText(), QStringLiteral("25.00"));
        QCOMPARE(part->rating(), QStringLiteral("excellent"));

        DonutChartTileWidget* donut = part->donut();
        QVERIFY(donut->legend() == nullptr);
        const ChartData& chart = donut->chart()->data();
        QCOMPARE(*chart.pieData.find(QStringLiteral("id1")), 25.0);
        QCOMPARE(*chart.pieData.find(QStringLiteral("total")), 75.0);
        QCOMPARE(chart.colorOf(QStringLiteral("total"), 0), ZelvoColors::inputArea);
        QCOMPARE(donut->duration(), QStringLiteral("24_hours"));
        QCOMPARE(donut->amount()->text(), QStringLiteral("300.00 Litres"));

        // Recycled water gone to nothing: the same donut shows 0.00 and "moderate".
        testContext().cells().publish(wr24h, hours("wm-3", 0));
        QCOMPARE(tile.parts().constFirst(), part);
        QCOMPARE(part->donut(), donut);
        QCOMPARE(part->rateText(), QStringLiteral("0.00"));
        QCOMPARE(part->rating(), QStringLiteral("moderate"));
        QCOMPARE(donut->amount()->text(), QStringLiteral("0.00 Litres"));
        QCOMPARE(*donut->chart()->data().pieData.find(QStringLiteral("id1")), 0.0);
    }

    void rotatesThroughPeriodsWithData() {
        testContext().cells().publish(prevWc7d, Json::object());
        testContext().cells().publish(prevWr7d, Json::object());
        testContext().cells().publish(wc30d, Json::object());
        testContext().cells().publish(wr30d, Json::object());
        WaterTileLive tile(request(QSize(2, 1), "rotate"));
        QCOMPARE(periodsOf(tile),
                 (QStringList{QStringLiteral("24_hours"), QStringLiteral("12_months")}));
        QVERIFY(tile.slideshow()->autoPlay());

        WaterTileLive week(request(QSize(2, 1), "7_days"));
        QVERIFY(week.isEmpty());
        // Recycled water alone is enough to show the period.
        testContext().cells().publish(prevWr7d, Json{{"wm-3", Json{{"20240306", 5}}}});
        QCOMPARE(periodsOf(week), QStringList{QStringLiteral("7_days")});

        testContext().cells().publish(CellName::waterSettings, Json::object());
        QVERIFY(week.isEmpty());
        QVERIFY(tile.isEmpty());
    }

    // Clock values and equal data keep every page, its widgets and the slide
    // shown; recycled-water meters that come lay the pages out anew.
    void rebuildsInPlace() {
        WaterTileLive tile(request(QSize(3, 1), "rotate"));
        tile.resize(1800, 450);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        tile.slideshow()->showNext();
        QTRY_VERIFY(!tile.slideshow()->isSliding());
        const QList<WaterPeriodPart*> parts = tile.parts();
        const QList<QWidget*> widgets = tile.findChildren<QWidget*>();
        for (const char* time : {"14:36:00", "15:05:00", "23:59:59"}) {
            testContext().cells().dateTimeInfo()->set(QDateTime(
                sampleClock.date(), QTime::fromString(QString::fromLatin1(time)), Qt::UTC));
            testContext().cells().publish(wc12m, Json{{"wm-1", Json{{"20240314", 900}}}});
        }
        QCOMPARE(tile.parts(), parts);
        QCOMPARE(tile.findChildren<QWidget*>(), widgets);
        QCOMPARE(tile.slideshow()->currentIndex(), 1);

        testContext().cells().publish(CellName::waterSettings, waterDocument(false));
        QCOMPARE(tile.parts().size(), 4);
        QVERIFY(tile.parts().constFirst()->donut() == nullptr);
        QVERIFY(tile.parts().constFirst()->emptyShare() != nullptr);
    }
};

QTEST_MAIN(TestWaterTileLive)
#include "tst_water_tile_live.moc"
