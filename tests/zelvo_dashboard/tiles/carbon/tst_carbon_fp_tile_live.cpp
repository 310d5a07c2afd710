/*
 * Checks that the carbon tile turns one settings document into a yearly graph and, where there are
 * several levels and enough cells, a donut of their shares. Documents are published under the
 * carbonSettings cell, and a tile already built follows a later publish, so the tests can watch it
 * change in place. Graph and donut must agree on which levels count and which year is the last
 * complete one, the second last in the list. The odd documents are therefore also given to a donut
 * built on its own, and its answers are compared with those of the tile.
 */
#include "app_context_fixture.h"
#include "charts/r_legend.h"
#include "charts/zelvo_chart.h"
#include "charts/zelvo_chart_legend.h"
#include "state/cell_names.h"
#include "style/zelvo_colors.h"
#include "tiles/carbon/carbon_fp_tile_live.h"
#include "tiles/parts/donut_chart_tile_widget.h"
#include "tiles/parts/line_graph_tile_widget.h"

#include "screen_test_fixture.h"
#include "test_data_fixture.h"

#include <QTest>

namespace {

// Per year the two levels add up to 15, 25, 35, 50 and 70. With 2024 still running, 2023 is the
// last complete year: 50 against 35 the year before.
const QByteArray twoLevels =
    R"({"years": ["2020", "2021", "2022", "2023", "2024"], )"
    R"("levelData": {"1": {"name": "Electricity", "data": [10, 20, 30, 40, 50]}, )"
    R"("2": {"name": "Gas", "data": [5, 5, 5, 10, 20]}}})";
// The first level of the document above on its own, which leaves nothing to divide into shares.
const QByteArray oneLevel =
    R"({"years": ["2020", "2021", "2022", "2023", "2024"], )"
    R"("levelData": {"1": {"name": "Electricity", "data": [10, 20, 30, 40, 50]}}})";

TileBodyRequest request(QSize cells) {
    TileBodyRequest made(testContext());
    made.category = QStringLiteral("carbon_fp");
    made.entry = Json{{"width", cells.width()}, {"height", cells.height()}};
    made.tileKey = QStringLiteral("3");
    made.dimensions = cells;
    made.screenSize = QSize(1920, 1080);
    return made;
}

// Replaces the document under the same name, so it serves both to prepare a tile and to change one
// that is already built.
void publishCarbon(const QByteArray& document) {
    testContext().cells().publish(CellName::carbonSettings, parsed(document));
}

} // namespace

class TestCarbonFpTileLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    void cleanup() { testContext().cells().clear(); }

    // Five years over two levels: the graph sums the levels, compares the
    // last complete year with the one before, and the donut shows that
    // year's shares.
    void graphAndDonutOfTheLastCompleteYear() {
        publishCarbon(twoLevels);
        CarbonFpTileLive tile(request(QSize(3, 1)));
        QVERIFY(tile.severalLevels());
        const GraphTileData& values = tile.graph()->values();
        QCOMPARE(values.current, (std::vector<double>{15, 25, 35, 50, 70}));
        // The total is the second last sum, not the last: 40 + 10 for 2023 against 30 + 5 for
        // 2022. The change is (50 - 35) / 35, which is 42.86 percent after rounding.
        QCOMPARE(values.total, 50.0);
        QCOMPARE(values.previousTotal, 35.0);
        QCOMPARE(values.comparisonText(), QStringLiteral("42.86%"));
        QVERIFY(!values.decreased());

        DonutChartTileWidget* donut = tile.donut();
        QVERIFY(donut);
        QCOMPARE(donut->duration(), QStringLiteral("2023"));
        const ChartData& chart = donut->chart()->data();
        // Slices are keyed by "id" and the level number. In 2023 level 1 has 40 of 50, so 80
        // percent, and level 2 has 10 of 50, so 20 percent.
        QCOMPARE(*chart.percentages.find(QStringLiteral("id1")), 80.0);
        QCOMPARE(*chart.percentages.find(QStringLiteral("id2")), 20.0);
        QCOMPARE(chart.colorOf(QStringLiteral("id2"), 0), ZelvoColors::piColor2);
        QCOMPARE(donut->legendNames().size(), 2);
        QCOMPARE(*donut->legendNames().find(QStringLiteral("id1")), QStringLiteral("Electricity"));
    }

    // A legend entry highlights its slice; a second tap clears it.
    void legendTapHighlightsSlice() {
        publishCarbon(twoLevels);
        CarbonFpTileLive tile(request(QSize(2, 1)));
        DonutChartTileWidget* donut = tile.donut();
        // Entries stand in level order, so index 1 is the second level, whose slice has the key
        // id2.
        RLegend* gas = donut->legend()->entries().at(1);
        gas->tap();
        QCOMPARE(donut->chart()->data().selectedKey, std::optional(QStringLiteral("id2")));
        // While one slice is selected the entries of the others fade, here that of Electricity.
        QVERIFY(donut->legend()->entries().at(0)->isFaded());
        gas->tap();
        QCOMPARE(donut->chart()->data().selectedKey, std::nullopt);
    }

    void arrangesBySize_data() {
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("second"); // what shares the tile with the graph
        // One cell has no room for a second part, so the graph stands alone even with several
        // levels.
        QTest::newRow("1x1 several levels") << QSize(1, 1) << twoLevels << "";
        QTest::newRow("3x1 several levels") << QSize(3, 1) << twoLevels << "donut";
        QTest::newRow("3x1 one level keeps the right half")
            << QSize(3, 1) << oneLevel << "emptyShare";
        // At two cells in a row the graph takes the free space, while 3x1 and 1x2 keep the other
        // half free for one level.
        QTest::newRow("2x1 one level: graph alone") << QSize(2, 1) << oneLevel << "";
        QTest::newRow("2x2 several levels") << QSize(2, 2) << twoLevels << "donut";
        QTest::newRow("1x2 one level keeps the lower half")
            << QSize(1, 2) << oneLevel << "emptyShare";
    }
    void arrangesBySize() {
        QFETCH(QSize, cells);
        QFETCH(QByteArray, document);
        QFETCH(QString, second);
        publishCarbon(document);
        CarbonFpTileLive tile(request(cells));
        // Geometry is compared below, so the tile needs a real size and has to be shown before its
        // parts are measured.
        tile.resize(cells.width() * 600, cells.height() * 450);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        const QRect graph = tile.graph()->geometry();
        QWidget* other = second == QLatin1StringView("donut")        ? tile.donut()
                         : second == QLatin1StringView("emptyShare") ? tile.emptyShare()
                                                                     : nullptr;
        // Both parts are checked in each row, so a donut and a free share can't appear together or
        // in each other's place.
        QCOMPARE(tile.donut() != nullptr, second == QLatin1StringView("donut"));
        QCOMPARE(tile.emptyShare() != nullptr, second == QLatin1StringView("emptyShare"));
        if (!other) {
            QCOMPARE(graph.size(), tile.size());
            return;
        }
        if (tile.vertical()) {
            // One pixel of slack covers an extent that does not halve evenly. The strict
            // comparison after it keeps the two parts from overlapping.
            QVERIFY(qAbs(graph.height() - other->height()) <= 1);
            QVERIFY(other->geometry().top() > graph.bottom());
            QCOMPARE(tile.donut() ? tile.donut()->options().vertical : true, true);
        } else {
            QVERIFY(qAbs(graph.width() - other->width()) <= 1);
            QVERIFY(other->geometry().left() > graph.right());
        }
    }

    // Documents the settings page would never write draw what they can.
    void oddDocumentsDrawWhatTheyCan_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("slices");
        QTest::addColumn<QString>("year");
        // Without levels there are no slices, but the year is still found: the second last of two
        // is 2023.
        QTest::newRow("no levels") << QByteArray(R"({"years": ["2023", "2024"]})") << 0 << "2023";
        // With one year there is no second last, so the year is empty. A level with too few
        // values, or none, still counts as a slice.
        QTest::newRow("one year, short data")
            << QByteArray(R"({"years": ["2024"], "levelData": {"1": {"name": "A", "data": [1]}, )"
                          R"("2": {"name": "B", "data": []}}})")
            << 2 << "";
        // Years that are not a list give no year. A numeric name or unusable values still leave a
        // slice, while level 3, a bare number instead of an object, is dropped.
        QTest::newRow("text and null values")
            << QByteArray(
                   R"({"years": "2024", "levelData": {"1": {"name": 5, "data": ["x", null]}, )"
                   R"("2": {"name": "B", "data": {"a": 1}}, "3": 7}})")
            << 2 << "";
        // Built as a document, not as text: seven levels of the same five values.
        Json seven{{"years", Json::array({"2020", "2021", "2022", "2023", "2024"})},
                   {"levelData", Json::object()}};
        // Level keys count from "1" to "7". Seven levels give six slices, as the expected count of
        // this row shows.
        for (int level = 1; level <= 7; ++level) {
            seven["levelData"][std::to_string(level)] =
                Json{{"name", "L"}, {"data", Json::array({1, 1, 1, 1, 1})}};
        }
        QTest::newRow("seven levels, six colours")
            << QByteArray::fromStdString(seven.dump()) << 6 << "2023";
        // The graph and the donut read the same levels and years.
        QTest::newRow("a level that is not one, first")
            << QByteArray(R"({"years": [2022, 2023, 2024], "levelData": {"1": 7, )"
                          R"("2": {"name": "A", "data": [1, 2, 3]}, )"
                          R"("3": {"name": "B", "data": [4, 5, 6]}}})")
            << 2 << "2023";
    }
    void oddDocumentsDrawWhatTheyCan() {
        QFETCH(QByteArray, document);
        publishCarbon(document);
        for (const QSize cells : {QSize(1, 1), QSize(2, 1), QSize(3, 1), QSize(2, 2)}) {
            CarbonFpTileLive tile(request(cells));
            tile.resize(cells.width() * 600, cells.height() * 450);
            QVERIFY(!tile.isEmpty());
            // Painting into a pixmap runs the drawing code of the whole tile without a window. The
            // picture itself is not compared; the point is that drawing copes with the document.
            tile.grab();
        }
        // This donut gets the document directly, so its slices and year can be read even where a
        // tile would have no donut.
        const DonutChartTileWidget donut(QStringLiteral("carbonFp"), parsed(document),
                                         QSize(1920, 1080));
        // QTEST compares with the named column of the current data row and needs the same type,
        // hence the cast to int.
        QTEST(static_cast<int>(donut.pieData().size()), "slices");
        QTEST(donut.duration(), "year");
        CarbonFpTileLive tile(request(QSize(3, 1)));
        QCOMPARE(tile.severalLevels(), donut.pieData().size() > 1);
        const ChartLabels& years = tile.graph()->values().yearLabels;
        // Takes the second last year label of the graph. With fewer than two years, or no label at
        // that place, the text is empty, as the donut's duration is.
        QCOMPARE(years.size() >= 2 && years.at(years.size() - 2) ? years.at(years.size() - 2)->text
                                                                 : QString(),
                 donut.duration());
    }

    // A new document is shown by the same parts while the levels stay
    // several; one level left replaces the donut by a free share; an empty
    // document empties the tile.
    void newDocumentsInPlace() {
        publishCarbon(twoLevels);
        CarbonFpTileLive tile(request(QSize(3, 1)));
        LineGraphTileWidget* graph = tile.graph();
        DonutChartTileWidget* donut = tile.donut();
        QByteArray changed = twoLevels;
        // Gas in 2023 rises from 10 to 60, so the total becomes 40 + 60 = 100 and the Gas share 60
        // percent. 2022 is untouched, so the previous total stays 35.
        changed.replace("[5, 5, 5, 10, 20]", "[5, 5, 5, 60, 20]");
        publishCarbon(changed);
        QCOMPARE(tile.graph(), graph);
        QCOMPARE(tile.donut(), donut);
        QCOMPARE(tile.graph()->values().previousTotal, 35.0);
        QCOMPARE(tile.graph()->values().total, 100.0);
        QCOMPARE(*donut->chart()->data().percentages.find(QStringLiteral("id2")), 60.0);
        // However often the document comes, the donut keeps its place.
        tile.resize(1800, 450);
        tile.show();
        // Pending layout work has to finish before the place is recorded, or the first round would
        // compare with an unsettled position.
        QCoreApplication::processEvents();
        const QRect place = donut->chart()->geometry();
        for (int round = 0; round < 4; ++round) {
            // The tile shows the changed document at this point, so starting with the other one
            // makes each round a real change.
            publishCarbon(round % 2 == 0 ? twoLevels : changed);
            QCoreApplication::processEvents();
            QCOMPARE(donut->chart()->geometry(), place);
        }

        publishCarbon(oneLevel);
        QVERIFY(!tile.donut());
        QVERIFY(tile.emptyShare());
        // An empty object takes away the free share too, which a document with one level would
        // keep at this size.
        testContext().cells().publish(CellName::carbonSettings, Json::object());
        QVERIFY(tile.isEmpty());
        QVERIFY(!tile.emptyShare());
    }
};

QTEST_MAIN(TestCarbonFpTileLive)
#include "tst_carbon_fp_tile_live.moc"
