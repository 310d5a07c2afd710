/*
 * Checks how the energy tile arranges its period graphs and the intensity panel, what survives
 * when its data changes, and when it starts a refresh. init() publishes a full set of cells before
 * each test, and a test then overrides the ones it is about, before or after it builds the tile.
 * Updates are judged by pointer: the same graphs and child widgets must still be there after new
 * clock values or series. The refresh test goes through a whole layout of tiles instead and counts
 * the starts in the captured console lines, so its time scale is shortened to let retry chains run
 * out.
 */
#include "app_context_fixture.h"
#include "controls/scrollable_display.h"
#include "data/data_set_names.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "tiles/energy/energy_tile_live.h"
#include "tiles/energy/eui_tile_widget.h"
#include "tiles/layout/layout_pattern_maker.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/live_tile_card.h"
#include "tiles/parts/tile_pill.h"

#include "console_capture_fixture.h"
#include "energy_sets_fixture.h"
#include "screen_test_fixture.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

namespace {

TileBodyRequest request(int width, int height, const char* period, const char* key = "1") {
    TileBodyRequest made(testContext());
    made.category = QStringLiteral("energy_ef");
    made.entry = Json{{"width", width}, {"height", height}, {"cat", "energy_ef"}};
    // A null period leaves the key out of the entry, which is not the same as the empty text that
    // one row of arrangesBySize() passes.
    if (period) {
        made.entry["period"] = period;
    }
    made.tileKey = QString::fromLatin1(key);
    made.dimensions = QSize(width, height);
    made.screenSize = QSize(1920, 1080);
    return made;
}

QStringList periodsOf(const EnergyTileLive& tile) {
    QStringList periods;
    for (const LineGraphTileWidget* graph : tile.graphs()) {
        // Reads the text of each graph's period pill, so the result is in the words of the current
        // language and in the order of the graphs.
        periods.append(graph->findChild<TilePill*>(QStringLiteral("period"))->text());
    }
    return periods;
}

Json layoutOfEnergyTiles(int count) {
    Json positions = Json::object();
    for (int position = 1; position <= count; ++position) {
        // Positions are keyed "1", "2" and so on. Three tiles give the pattern name t301, since
        // the last digit is the count less two.
        positions[std::to_string(position)] =
            Json{{"width", 1}, {"height", 2}, {"cat", "energy_ef"}, {"period", "rotate"}};
    }
    return Json{{"pattern", "t30" + std::to_string(count - 2)}, {"positionData", positions}};
}

} // namespace

class TestEnergyTileLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    // Runs before each data row as well, so no row sees the cells of the one before it.
    void init() { EnergySets::publishAll(); }
    void cleanup() { testContext().cells().clear(); }

    void arrangesBySize_data();
    void arrangesBySize();
    void showsNothingWithoutDocumentOrData();
    void rebuildsKeepSlideAndWidgets();
    void replacesGraphDataInPlace();
    void euiPanelRatesTheYear();
    void topOfTheHourStartsOneRefreshPerTile();
    void euiPanelLayout_data();
    void euiPanelLayout();
};

void TestEnergyTileLive::arrangesBySize_data() {
    QTest::addColumn<QSize>("cells");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("euiOn");
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("euiPart");
    QTest::addColumn<bool>("euiPanel");
    QTest::addColumn<QStringList>("periods");

    // Looked up through word(), as the pills show the same translated text and not the period
    // keys.
    const QStringList all{word(QStringLiteral("24_hours")), word(QStringLiteral("7_days")),
                          word(QStringLiteral("30_days")), word(QStringLiteral("12_months"))};
    const QStringList week{word(QStringLiteral("7_days"))};
    QTest::newRow("1x1 rotating") << QSize(1, 1) << "rotate" << false << QByteArray("5200") << false
                                  << false << false << all;
    QTest::newRow("3x1 with intensity beside")
        << QSize(3, 1) << "7_days" << true << QByteArray("5200") << false << true << true << week;
    QTest::newRow("1x2 with intensity below")
        << QSize(1, 2) << "7_days" << true << QByteArray("5200") << true << true << true << week;
    // The two rows without an area differ in what happens to the space: at 2x1 the graphs take it
    // all, at 2x2 the lower half stays reserved but has no panel.
    QTest::newRow("2x1 without area drops the intensity")
        << QSize(2, 1) << "7_days" << true << QByteArray("") << false << false << false << week;
    QTest::newRow("2x2 without area keeps an empty half")
        << QSize(2, 2) << "7_days" << true << QByteArray("") << true << true << false << week;
    // An empty period matches no graph, so the tile counts as empty. It is still vertical, because
    // that follows from the cells.
    QTest::newRow("no period shows nothing") << QSize(2, 2) << "" << false << QByteArray("5200")
                                             << true << false << false << QStringList();
}

void TestEnergyTileLive::arrangesBySize() {
    QFETCH(QSize, cells);
    QFETCH(QString, period);
    QFETCH(bool, euiOn);
    QFETCH(QByteArray, area);
    QFETCH(bool, vertical);
    QFETCH(bool, euiPart);
    QFETCH(bool, euiPanel);
    QFETCH(QStringList, periods);
    // Publishes again over what init() has set, now with the intensity switch and area of this
    // row.
    EnergySets::publishAll(euiOn, area.constData());

    EnergyTileLive tile(request(cells.width(), cells.height(), qPrintable(period)));
    tile.resize(cells.width() * 600, cells.height() * 450);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));

    QCOMPARE(tile.vertical(), vertical);
    QCOMPARE(periodsOf(tile), periods);
    QCOMPARE(tile.slideshow()->autoPlay(), periods.size() >= 2);
    QCOMPARE(tile.euiDisplay(), euiPart);
    // The part is the reserved space and the panel its content, so they are checked apart: 2x2
    // without an area has the first and not the second.
    QCOMPARE(tile.euiPanel() != nullptr, euiPanel);
    // The part is looked up in each row, also where it should not be seen, so it has to exist and
    // only its visibility changes.
    auto* part = tile.findChild<QWidget*>(QStringLiteral("euiPart"));
    QCOMPARE(part->isVisible(), euiPart);
    QCOMPARE(tile.findChild<QWidget*>(QStringLiteral("divider"))->isVisible(), euiPart);
    if (periods.isEmpty()) {
        QVERIFY(tile.isEmpty());
        return;
    }
    // The graphs and the intensity part share the tile equally; without the
    // part the graphs take all of it.
    const QRect graphs = tile.slideshow()->geometry();
    if (!euiPart) {
        QCOMPARE(graphs.size(), tile.size());
    } else if (vertical) {
        QCOMPARE(graphs.width(), tile.width());
        // One pixel of slack for a height that does not halve evenly.
        QVERIFY(qAbs(graphs.height() - part->height()) <= 1);
        QVERIFY(part->geometry().top() > graphs.bottom());
    } else {
        QCOMPARE(graphs.height(), tile.height());
        QVERIFY(qAbs(graphs.width() - part->width()) <= 1);
        QVERIFY(part->geometry().left() > graphs.right());
    }
}

void TestEnergyTileLive::showsNothingWithoutDocumentOrData() {
    {
        // The empty document replaces the one from init() before the tile is built. The inner
        // block ends this tile before the series below is taken away.
        testContext().cells().publish(CellName::energySettings, Json::object());
        EnergyTileLive tile(request(2, 1, "rotate"));
        QVERIFY(tile.isEmpty());
        QVERIFY(tile.graphs().isEmpty());
        // The document comes: the same tile fills.
        testContext().cells().publish(CellName::energySettings, EnergySets::energyDocument(true));
        QVERIFY(!tile.isEmpty());
        QCOMPARE(tile.graphs().size(), 4);
    }
    // A period whose previous series is missing is not shown.
    testContext().cells().publish(DataSetName::energy30dPrevState, Json::object());
    EnergyTileLive rotating(request(1, 1, "rotate", "2"));
    // Rotation simply leaves the period out, so three of four graphs remain. For a tile set to
    // that one period nothing is left, and it is empty.
    QCOMPARE(rotating.graphs().size(), 3);
    EnergyTileLive month(request(1, 1, "30_days", "2"));
    QVERIFY(month.isEmpty());
}

void TestEnergyTileLive::rebuildsKeepSlideAndWidgets() {
    EnergyTileLive tile(request(2, 1, "rotate", "2"));
    tile.resize(1200, 450);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    // Each slide has to come to rest before the next is asked for, so that both count and the
    // index ends at 2. A rebuild that went back to the first graph would then show.
    tile.slideshow()->showNext();
    QTRY_VERIFY(!tile.slideshow()->isSliding());
    tile.slideshow()->showNext();
    QTRY_VERIFY(!tile.slideshow()->isSliding());
    QCOMPARE(tile.slideshow()->currentIndex(), 2);
    const QList<LineGraphTileWidget*> graphs = tile.graphs();
    // Takes in the inner widgets too, so a label or pill made anew inside a kept graph would also
    // be noticed.
    const QList<QWidget*> widgets = tile.findChildren<QWidget*>();

    // The times pass through the same hour, a new hour and the last second of the day, so each
    // kind of clock step gets its chance to trigger a rebuild.
    for (const char* time : {"10:31:00", "10:45:10", "11:05:00", "23:59:59"}) {
        EnergySets::setClock("2024-03-16", time);
    }
    // New snapshots of the same values, then really new values.
    testContext().cells().publish(
        DataSetName::energy7dState,
        *testContext().cells().jsonCell(DataSetName::energy7dState)->value());
    testContext().cells().publish(DataSetName::energy24hState, EnergySets::hours(30));

    QCOMPARE(tile.slideshow()->currentIndex(), 2);
    QCOMPARE(tile.graphs(), graphs);
    QCOMPARE(tile.findChildren<QWidget*>(), widgets);
    QVERIFY(tile.slideshow()->autoPlay());
}

void TestEnergyTileLive::replacesGraphDataInPlace() {
    EnergyTileLive tile(request(1, 1, "24_hours", "2"));
    // value(0) gives null for an empty list, so a tile without graphs fails at the next check and
    // not by an access out of range.
    LineGraphTileWidget* graph = tile.graphs().value(0);
    QVERIFY(graph);
    const double before = graph->values().total;
    testContext().cells().publish(DataSetName::energy24hState, EnergySets::hours(30));
    QCOMPARE(tile.graphs().value(0), graph);
    // The new series is 20 higher in each of the 24 hours, so the total grows by 480.
    QCOMPARE(graph->values().total, before + 24 * 20);

    // A history that no longer reaches the previous day hides the comparison.
    testContext().cells().find<qint64>(QString(CellName::oldestEnergy))->set(202403140000);
    QVERIFY(!tile.previousData().hours24);
    // The tile is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo() tells whether the comparison itself has been hidden.
    QVERIFY(!graph->findChild<QWidget*>(QStringLiteral("comparison"))->isVisibleTo(graph));
}

void TestEnergyTileLive::euiPanelRatesTheYear() {
    EnergyTileLive tile(request(3, 1, "7_days"));
    EuiTileWidget* panel = tile.euiPanel();
    QVERIFY(panel);
    // The value stays 200 through this part of the test. The rating moves later because the
    // thresholds move.
    QCOMPARE(panel->value(), 200.0);
    QCOMPARE(panel->rating(), QStringLiteral("good"));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("value"))->text(), QStringLiteral("200.00"));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("unit"))->text(),
             QStringLiteral("kWh/") + word(QStringLiteral("sqm")));
    auto* pill = panel->findChild<TilePill*>(QStringLiteral("rating"));
    QCOMPARE(pill->text(), word(QStringLiteral("good")));
    QCOMPARE(pill->look().text, QColor::fromRgba(ZelvoColors::ratingGood));

    // Lower thresholds move the same building to "moderate" in the same panel.
    Json energy = EnergySets::energyDocument(true);
    // With the limit for "good" at 150, the value 200 lies above it and the rating drops to
    // "moderate". The panel and the pill fetched above must be kept, since both pointers are used
    // again.
    energy["eui_rating_threshold"] = Json{{"excellent", 100}, {"good", 150}};
    testContext().cells().publish(CellName::energySettings, energy);
    QCOMPARE(tile.euiPanel(), panel);
    QCOMPARE(panel->rating(), QStringLiteral("moderate"));
    QCOMPARE(pill->look().text, QColor::fromRgba(ZelvoColors::ratingModerate));

    // Where there is no room beside the value, the rating goes under it.
    EuiTileWidget alone(QStringLiteral("hint"), Json::object(), EnergySets::buildingDocument(), {},
                        QSize(1920, 1080));
    alone.resize(700, 300);
    alone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alone));
    QVERIFY(!alone.ratingUnder());
    alone.resize(160, 300);
    // The rearrangement may come after resize() has returned, so it is waited for.
    QTRY_VERIFY(alone.ratingUnder());
    // Under the value the pill has the full width to itself and must come back to full size. The
    // small margin covers rounding.
    QTRY_VERIFY(alone.findChild<TilePill*>(QStringLiteral("rating"))->scale() > 0.99);

    QCOMPARE(EuiTileWidget::getRatingColor(QStringLiteral("excellent")),
             QColor::fromRgba(ZelvoColors::ratingExcellent));
    // A rating the panel does not know gets white instead of a rating colour.
    QCOMPARE(EuiTileWidget::getRatingColor(QStringLiteral("unknown")), QColor(Qt::white));
}

void TestEnergyTileLive::euiPanelLayout_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("padding");
    QTest::newRow("1920") << 1920 << 13;
    // 1024 and 900 share a padding of 1, so it does not go on shrinking with the width.
    QTest::newRow("1024") << 1024 << 1;
    QTest::newRow("900") << 900 << 1;
}

// Its padding grows with the screen, the year pill names twelve months, the
// area unit is the building's own, and the hint sits in its box below.
void TestEnergyTileLive::euiPanelLayout() {
    QFETCH(int, screenWidth);
    QFETCH(int, padding);
    Json building = EnergySets::buildingDocument();
    // The unit differs from the square metres of the rating test, so a fixed unit in the panel
    // would show here.
    building["unit"] = "sqft";
    EuiTileWidget panel(word(QStringLiteral("eui_hint")), Json::object(), building, {},
                        QSize(screenWidth, 1080));
    panel.resize(700, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(EuiTileWidget::padding(screenWidth), padding);
    QCOMPARE(panel.layout()->contentsMargins(), QMargins(padding, padding, padding, padding));
    auto* period = panel.findChild<TilePill*>(QStringLiteral("period"));
    QVERIFY(period);
    QCOMPARE(period->text(), word(QStringLiteral("12_months")));
    // The font follows the screen width and not the panel's: 1920 / 120 is 16 pixels, and 1024 /
    // 120 = 8.53 becomes 9.
    QCOMPARE(period->look().font.pixelSize(), qRound(screenWidth / 120.0));
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("unit"))->text(),
             QStringLiteral("kWh/") + word(QStringLiteral("sqft")));
    const QWidget* hint = panel.findChild<QWidget*>(QStringLiteral("hint"));
    QVERIFY(hint);
    const QWidget* box = hint->parentWidget();
    // The same rule with another divisor: 24 pixels at 1920, and 12.8 rounded to 13 at 1024.
    const int inset = qRound(screenWidth / 80.0);
    QCOMPARE(box->layout()->contentsMargins(), QMargins(inset, inset, inset, inset));
    // The label is nested in layouts, so its corner is mapped to the panel. Just the position is
    // used below, hence the empty size.
    const QRect value(panel.findChild<QLabel*>(QStringLiteral("value"))->mapTo(&panel, QPoint()),
                      QSize());
    QVERIFY(box->mapTo(&panel, QPoint()).y() > value.y());
    QVERIFY(box->geometry().bottom() <= panel.height() - padding);
}

void TestEnergyTileLive::topOfTheHourStartsOneRefreshPerTile() {
    // Declared first, so it captures everything the tiles write and is destroyed after them.
    ConsoleCapture console;
    // Retries a few milliseconds apart, so that a chain runs out within the test.
    struct FastRetries {
        // Tied to a scope because a failing check returns from the test early, and the scale must
        // go back to 1 even then. The maker is declared later and so is destroyed before the scale
        // is restored.
        FastRetries() { SessionTimings::setScale(0.0001); }
        ~FastRetries() { SessionTimings::setScale(1.0); }
    } fastRetries;
    const auto starts = [&console] {
        // Each attempt writes such a line with its retry number, and the filter keeps the first
        // attempts, which mark the start of a chain.
        return console.lines(QStringLiteral("updateData: ")).filter(QStringLiteral("numRetry: 0"));
    };
    LayoutPatternMaker::Options options;
    options.context = &testContext();
    options.dbLayout = layoutOfEnergyTiles(3);
    options.screenSize = QSize(1920, 1080);
    LayoutPatternMaker maker(TileDisplay::live, options);
    QCOMPARE(qobject_cast<LiveTileCard*>(maker.tile(3))->body()->metaObject()->className(),
             "EnergyTileLive");

    // The dashboard hands the same layout again on every clock value; a tile
    // starts once in the hour's first minute, however many values it holds.
    for (const char* time : {"10:59:59", "11:00:05", "11:00:40", "11:00:41", "11:01:00"}) {
        EnergySets::setClock("2024-03-16", time);
        maker.setDbLayout(layoutOfEnergyTiles(3));
    }
    QCOMPARE(starts().size(), 3);
    // All three carry the time 11:00:05, which shows that the first value in the minute was the
    // one acted on.
    QCOMPARE(starts().count(QStringLiteral("updateData: 2024-03-16 11:00:05.000 numRetry: 0")), 3);

    // Nothing starts while the last refresh still retries.
    EnergySets::setClock("2024-03-16", "12:00:00");
    QCOMPARE(starts().size(), 3);
    // Waits until the chains of all three tiles have given up. Until then a new hour would be
    // ignored, as the check above shows for 12:00.
    QTRY_COMPARE(console.lines(QStringLiteral("Max retries reached")).size(), 3);

    // A tile that leaves the screen starts nothing more.
    Json layout = layoutOfEnergyTiles(3);
    // Position 2 changes its category, so its energy tile is replaced and two energy tiles are
    // left.
    layout["positionData"]["2"]["cat"] = "carbon_fp";
    maker.setDbLayout(layout);
    // Objects given to deleteLater() would otherwise wait for the event loop, and the replaced
    // tile could still react to the next clock value.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EnergySets::setClock("2024-03-16", "13:00:00");
    // The three earlier starts and one from each of the two remaining tiles.
    QCOMPARE(starts().size(), 5);
}

QTEST_MAIN(TestEnergyTileLive)
#include "tst_energy_tile_live.moc"
