/*
 * Builds layouts from JSON documents and checks what LayoutPatternMaker makes of them: which cards
 * appear, which bodies are requested, how cards are sized and painted, and what survives a
 * rebuild. In most live tests a RecordingBodies object stands in for the real tile bodies and
 * notes each request, so the tests can compare requests with the cards reached through tile(). The
 * cells of testContext() are shared by all tests and are cleared after each one. Editor tests look
 * instead at the cell maps that the maker and the test hold together.
 */
#include "app_context_fixture.h"
#include "state/cell_names.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "test_data_fixture.h"
#include "tiles/carbon/carbon_fp_tile_live.h"
#include "tiles/energy/energy_tile_live.h"
#include "tiles/layout/layout_pattern_maker.h"
#include "tiles/layout/tile_body_factory.h"
#include "tiles/layout/tile_placeholder.h"
#include "tiles/parts/live_tile_card.h"
#include "tiles/water/water_tile_live.h"

#include "screen_test_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Body makers for all four categories that note what they were asked for.
class RecordingBodies {
public:
    // The makers capture this, so the object must stay where it is: a copy's factory would still
    // write into the lists of the original.
    RecordingBodies() {
        for (const char* category : {"energy_ef", "water_ef", "carbon_fp", "health_wb"}) {
            factory.add(QString::fromLatin1(category), [this](const TileBodyRequest& request) {
                // A request for tile 1 of fullLayout is noted as "energy_ef:1:2x1". The later arg
                // calls each fill the lowest placeholder still left, so width has to come before
                // height.
                requests.append(QStringLiteral("%1:%2:%3x%4")
                                    .arg(request.category, request.tileKey)
                                    .arg(request.dimensions.width())
                                    .arg(request.dimensions.height()));
                entries.append(request.entry);
                auto* body = new QLabel(request.category);
                // The name marks a body that came from this factory; liveDocuments uses it to tell
                // such a body from the blank one of a card without a made body.
                body->setObjectName(QStringLiteral("body"));
                return body;
            });
        }
    }

    TileBodyFactory factory;
    QStringList requests;
    QList<Json> entries;
};

LayoutPatternMaker::Options liveOptions(Json document, const RecordingBodies& bodies,
                                        QSize screen = QSize(1920, 1080)) {
    LayoutPatternMaker::Options options;
    options.context = &testContext();
    options.dbLayout = std::move(document);
    options.screenSize = screen;
    // Only the address is passed on, so the recorder has to live as long as the maker may still
    // build cards.
    options.bodies = &bodies.factory;
    return options;
}

// Gives null when there is no tile at the position or when it is not a live card, so callers may
// need to check before using it.
LiveTileCard* card(const LayoutPatternMaker& maker, int position) {
    return qobject_cast<LiveTileCard*>(maker.tile(position));
}

// The four tiles fill a grid of three columns and two rows: tile 1 covers two columns at the top,
// tiles 2 and 3 lie below it, and tile 4 takes the whole right column. Tile 3 has no category, so
// only three bodies are requested.
const char* fullLayout = R"({"pattern": "t403", "positionData": {
    "1": {"cat": "energy_ef", "period": "24_hours", "width": 2, "height": 1},
    "2": {"cat": "carbon_fp", "width": 1, "height": 1},
    "3": {"cat": "", "width": 1, "height": 1},
    "4": {"cat": "water_ef", "period": "7_days", "width": 1, "height": 2}}})";

} // namespace

class TestLayoutPatternMaker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    // Qt Test calls this after every test and every data row, so layouts published by one cannot
    // leak into the next.
    void cleanup() { testContext().cells().clear(); }

    // What a live layout shows per position: "H" a card with header, "-" an
    // empty card; and which bodies were asked for.
    void liveDocuments_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QStringList>("bodies");

        // One letter stands for each position, so "HH-H" also says that there are exactly four
        // cards. The requests follow the order of the positions.
        QTest::newRow("full layout")
            << fullLayout << "HH-H"
            << QStringList{"energy_ef:1:2x1", "carbon_fp:2:1x1", "water_ef:4:1x2"};
        QTest::newRow("empty document") << "{}"
                                        << "" << QStringList{};
        QTest::newRow("not an object") << R"(["t201"])"
                                       << "" << QStringList{};
        // The pattern alone decides how many cards there are; positions without it make none.
        QTest::newRow("no pattern")
            << R"({"positionData": {"1": {"cat": "energy_ef", "width": 3, "height": 1}}})"
            << "" << QStringList{};
        QTest::newRow("seven tiles") << R"({"pattern": "t701"})"
                                     << "" << QStringList{};
        QTest::newRow("pattern not text") << R"({"pattern": 401})"
                                          << "" << QStringList{};
        // With a valid pattern the cards are there even when nothing describes them: t201 gives
        // two, both empty.
        QTest::newRow("no positionData") << R"({"pattern": "t201"})"
                                         << "--" << QStringList{};
        QTest::newRow("positionData not an object")
            << R"({"pattern": "t201", "positionData": ["energy_ef"]})"
            << "--" << QStringList{};
        QTest::newRow("entry not an object")
            << R"({"pattern": "t201", "positionData": {"1": "energy_ef"}})"
            << "--" << QStringList{};
        // The category is enough for the header, but a body is requested only with a usable width
        // and height. The list of bodies therefore stays empty here and in the size rows that
        // follow.
        QTest::newRow("no width") << R"({"pattern": "t201", "positionData": {
                "1": {"cat": "water_ef", "height": 1}}})"
                                  << "H-" << QStringList{};
        QTest::newRow("no height") << R"({"pattern": "t201", "positionData": {
                "2": {"cat": "health_wb", "width": 3}}})"
                                   << "-H" << QStringList{};
        // Sizes are not converted: the text "3" counts as no width, just as 1.5 counts as no
        // height in the next row.
        QTest::newRow("width as text") << R"({"pattern": "t201", "positionData": {
                "1": {"cat": "energy_ef", "width": "3", "height": 1}}})"
                                       << "H-" << QStringList{};
        QTest::newRow("height as fraction") << R"({"pattern": "t201", "positionData": {
                "1": {"cat": "energy_ef", "width": 3, "height": 1.5}}})"
                                            << "H-" << QStringList{};
        // 30000000000 does not fit in a 32-bit int, whose largest value is 2147483647, so it must
        // be rejected before it is narrowed. Zero and negative sizes are refused as well, yet both
        // cards keep their headers.
        QTest::newRow("size outside the grid") << R"({"pattern": "t201", "positionData": {
                "1": {"cat": "energy_ef", "width": 30000000000, "height": 1},
                "2": {"cat": "water_ef", "width": 0, "height": -1}}})"
                                               << "HH" << QStringList{};
        // A category this program does not know keeps its header.
        QTest::newRow("unknown category") << R"({"pattern": "t201", "positionData": {
                "1": {"cat": "solar_pv", "width": 3, "height": 1}}})"
                                          << "H-" << QStringList{};
        // A category that is not text counts as none, so the card is empty, unlike one with an
        // unknown name.
        QTest::newRow("category not text") << R"({"pattern": "t201", "positionData": {
                "1": {"cat": ["energy_ef"], "width": 3, "height": 1}}})"
                                           << "--" << QStringList{};
    }

    void liveDocuments() {
        QFETCH(QString, document);
        QFETCH(QString, cards);
        QFETCH(QStringList, bodies);

        RecordingBodies recorder;
        LayoutPatternMaker maker(TileDisplay::live,
                                 liveOptions(parsed(document.toUtf8().constData()), recorder));
        maker.resize(1920, 1080);
        QString shown;
        qsizetype madeBodies = 0;
        // tile() gives null after the last position, which ends the loop. The length of shown is
        // therefore the number of tiles, and a surplus or missing card fails the comparison below.
        for (int position = 1; maker.tile(position); ++position) {
            LiveTileCard* tile = card(maker, position);
            QVERIFY(tile);
            shown += tile->hasHeader() ? QLatin1Char('H') : QLatin1Char('-');
            if (!tile->hasHeader()) {
                // An empty card holds nothing at all.
                QVERIFY(tile->children().isEmpty());
            } else if (tile->body()->objectName() == QLatin1String("body")) {
                ++madeBodies;
            } else {
                // A card with a header but no requested body still has a body widget; it just
                // holds nothing.
                QVERIFY(tile->body()->children().isEmpty());
            }
        }
        // Compares the bodies found in cards, not the requests, so a body that was made but never
        // placed is noticed.
        QCOMPARE(madeBodies, bodies.size());
        QCOMPARE(shown, cards);
        QCOMPARE(recorder.requests, bodies);
    }

    void bodiesGetTheirTileEntry() {
        RecordingBodies recorder;
        LayoutPatternMaker maker(TileDisplay::live, liveOptions(parsed(fullLayout), recorder));
        // Tile 3 makes no request, so the entries belong to tiles 1, 2 and 4, and index 2 below is
        // tile 4.
        QCOMPARE(recorder.entries.size(), qsizetype(3));
        QCOMPARE(JsonValue::text(recorder.entries.at(0), "period"), QStringLiteral("24_hours"));
        QCOMPARE(JsonValue::text(recorder.entries.at(2), "period"), QStringLiteral("7_days"));
        // Unlike the requests, this list has a place for each position, with an empty string for
        // tile 3.
        QCOMPARE(maker.categories(), QStringList({"energy_ef", "carbon_fp", "", "water_ef"}));
        QCOMPARE(card(maker, 1)->body()->objectName(), QStringLiteral("body"));
    }

    // Energy tiles are registered; until the tiles of another category
    // register, its cards have an empty body.
    void standardBodies() {
        LayoutPatternMaker::Options options;
        options.context = &testContext();
        options.dbLayout = parsed(fullLayout);
        options.screenSize = QSize(1920, 1080);
        LayoutPatternMaker maker(TileDisplay::live, options);
        // options.bodies is left unset here, so the maker falls back on its standard bodies. The
        // casts give null for any other widget, which proves that the real tile classes were made.
        QVERIFY(qobject_cast<EnergyTileLive*>(card(maker, 1)->body()));
        QVERIFY(qobject_cast<CarbonFpTileLive*>(card(maker, 2)->body()));
        QVERIFY(qobject_cast<WaterTileLive*>(card(maker, 4)->body()));
    }

    // Without a screen size the maker takes its window's, and follows it.
    void screenFromWindow() {
        QWidget window;
        window.resize(1024, 720);
        RecordingBodies recorder;
        LayoutPatternMaker::Options options;
        options.context = &testContext();
        options.dbLayout = parsed(fullLayout);
        options.bodies = &recorder.factory;
        // The window is the parent and deletes the maker, so the test must not.
        auto* maker = new LayoutPatternMaker(TileDisplay::live, options, &window);
        // The maker is in no layout, so nothing resizes it along with the window; the test does so
        // by hand here and after the second resize.
        maker->resize(window.size());
        window.show();
        QCOMPARE(maker->screenSize(), QSize(1024, 720));
        QCOMPARE(card(*maker, 1)->title()->font().pixelSize(), 15);
        QCOMPARE(maker->tile(1)->geometry().topLeft(), QPoint(5, 5));

        // The title font grows from 15 to 27 pixels and the outer padding from 5 to 7. The card is
        // looked up anew after the change, so the check holds whether the maker kept it or
        // replaced it.
        window.resize(1920, 1080);
        maker->resize(window.size());
        QCOMPARE(card(*maker, 1)->title()->font().pixelSize(), 27);
        QCOMPARE(maker->tile(1)->geometry().topLeft(), QPoint(7, 7));
    }

    void cardHeader_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("iconWidth");
        QTest::newRow("energy 1920") << "energy_ef" << 1920 << 27 << 39;
        QTest::newRow("water 1920") << "water_ef" << 1920 << 27 << 39;
        QTest::newRow("carbon 1024") << "carbon_fp" << 1024 << 15 << 23;
        QTest::newRow("health 1024") << "health_wb" << 1024 << 15 << 23;
    }

    void cardHeader() {
        QFETCH(QString, category);
        QFETCH(int, screenWidth);
        QFETCH(int, fontSize);
        QFETCH(int, iconWidth);

        LiveTileCard tile(category, new QWidget, screenWidth);
        QVERIFY(tile.hasHeader());
        QCOMPARE(tile.icon()->assetPath(), ZelvoIcons::categoryIconMap().value(category));
        QCOMPARE(tile.icon()->colour(), QColor::fromRgba(ZelvoColors::active));
        QCOMPARE(tile.icon()->width(), iconWidth);
        QCOMPARE(tile.title()->text(), word(category));
        // The line above would also pass if word() merely handed back its key, so this one demands
        // a real word for each category.
        QVERIFY(tile.title()->text() != category);
        QCOMPARE(tile.title()->font().pixelSize(), fontSize);
        QCOMPARE(tile.title()->font().weight(), QFont::Bold);
    }

    // A category this program does not know keeps its card's header, with
    // the word and the fallback icon, over an empty body; only a place
    // without a category is an empty card.
    void unknownCategoryKeepsItsHeader() {
        LiveTileCard unknown(QStringLiteral("lighting_ef"), nullptr, 1920);
        QVERIFY(unknown.hasHeader());
        QCOMPARE(unknown.title()->text(), word(QStringLiteral("lighting_ef")));
        // Both paths are resolved before they are compared, so they may differ in spelling as long
        // as they lead to the same icon.
        QCOMPARE(ZelvoIcons::resolve(unknown.icon()->assetPath()),
                 ZelvoIcons::resolve(ZelvoIcons::path(QString(ZelvoIcons::fallbackName))));
        QVERIFY(unknown.body());
        QVERIFY(unknown.body()->children().isEmpty());
        // A null string as category gives the empty card, in contrast to the unknown name above.
        const LiveTileCard none(QString(), nullptr, 1920);
        QVERIFY(!none.hasHeader());
    }

    // A white card with round corners: the corner stays clear, the header sits
    // above the divider, the body below fills the rest.
    void cardPixels() {
        auto* body = new QWidget;
        LiveTileCard tile(QStringLiteral("energy_ef"), body, 1920);
        tile.resize(600, 400);
        QImage image(tile.size(), QImage::Format_ARGB32);
        // Starting from a clear image, an alpha of 0 later means that nothing was painted at that
        // pixel.
        image.fill(Qt::transparent);
        // DrawWindowBackground is left out on purpose: with it the widget's background would fill
        // the corners and the gaps, and the alpha checks would fail.
        tile.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(599, 399)), 0);
        QVERIFY(near(image.pixel(300, 300), ZelvoColors::white));
        QVERIFY(near(image.pixel(5, 200), ZelvoColors::white));
        // The geometry is read after render(), which also lays out a widget that was never shown.
        // Before that the positions would not be settled.
        QVERIFY(body->geometry().top() > tile.icon()->geometry().bottom());
        QVERIFY(body->height() > 300);
        // The icon is painted in the active colour somewhere in its box.
        bool activeSeen = false;
        // geometry() is relative to the icon's parent, so using it as image pixels relies on the
        // icon lying directly in the card.
        const QRect box = tile.icon()->geometry();
        // QRect's bottom() and right() are the last pixels inside the box, so the loops include
        // them. A tolerance of 8 admits slightly blended pixels, and the first match ends the
        // search.
        for (int y = box.top(); y <= box.bottom() && !activeSeen; ++y) {
            for (int x = box.left(); x <= box.right() && !activeSeen; ++x) {
                activeSeen = near(image.pixel(x, y), ZelvoColors::active, 8);
            }
        }
        QVERIFY(activeSeen);
    }

    // The live layout drawn: cards where the pattern puts tiles, clear gaps between.
    void livePixels() {
        RecordingBodies recorder;
        LayoutPatternMaker maker(TileDisplay::live, liveOptions(parsed(fullLayout), recorder));
        maker.resize(1920, 1080);
        QImage image(maker.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        maker.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The grid has columns of 1920 / 3 = 640 pixels and rows of 1080 / 2 = 540. The column
        // borders lie at x = 640 and 1280, where the gaps are checked, while (1600, 900) falls
        // into the last column's second row. The corner pixel (3, 3) is inside the padding of 7.
        QVERIFY(near(image.pixel(1600, 900), ZelvoColors::white)); // tile 4, lower half
        QVERIFY(near(image.pixel(960, 800), ZelvoColors::white));  // tile 3, empty card
        QCOMPARE(qAlpha(image.pixel(1280, 540)), 0);               // gap left of tile 4
        QCOMPARE(qAlpha(image.pixel(640, 800)), 0);                // gap between tiles 2 and 3
        QCOMPARE(qAlpha(image.pixel(3, 3)), 0);                    // padding at the corner
    }

    // A rebuild with a document of the same shape keeps the cards; a change
    // of shape makes them anew.
    void rebuildKeepsSameShape_data() {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("kept");
        // The text is parsed again, so the object is new and only its content can be found equal.
        QTest::newRow("same content, new object") << fullLayout << true;
        QTest::newRow("member outside the tiles")
            << R"({"pattern": "t403", "note": "x", "positionData": {
                "1": {"cat": "energy_ef", "period": "24_hours", "width": 2, "height": 1},
                "2": {"cat": "carbon_fp", "width": 1, "height": 1},
                "3": {"cat": "", "width": 1, "height": 1},
                "4": {"cat": "water_ef", "period": "7_days", "width": 1, "height": 2}}})"
            << true;
        // This row and the next two each change one value of one tile: the category of tile 2, the
        // height of tile 4 and the period of tile 1. Each alone must count as a new shape.
        QTest::newRow("other category") << R"({"pattern": "t403", "positionData": {
                "1": {"cat": "energy_ef", "period": "24_hours", "width": 2, "height": 1},
                "2": {"cat": "health_wb", "width": 1, "height": 1},
                "3": {"cat": "", "width": 1, "height": 1},
                "4": {"cat": "water_ef", "period": "7_days", "width": 1, "height": 2}}})"
                                        << false;
        QTest::newRow("other size") << R"({"pattern": "t403", "positionData": {
                "1": {"cat": "energy_ef", "period": "24_hours", "width": 2, "height": 1},
                "2": {"cat": "carbon_fp", "width": 1, "height": 1},
                "3": {"cat": "", "width": 1, "height": 1},
                "4": {"cat": "water_ef", "period": "7_days", "width": 1, "height": 1}}})"
                                    << false;
        QTest::newRow("other period") << R"({"pattern": "t403", "positionData": {
                "1": {"cat": "energy_ef", "period": "30_days", "width": 2, "height": 1},
                "2": {"cat": "carbon_fp", "width": 1, "height": 1},
                "3": {"cat": "", "width": 1, "height": 1},
                "4": {"cat": "water_ef", "period": "7_days", "width": 1, "height": 2}}})"
                                      << false;
        QTest::newRow("other pattern") << R"({"pattern": "t402"})" << false;
    }

    void rebuildKeepsSameShape() {
        QFETCH(QString, next);
        QFETCH(bool, kept);

        RecordingBodies recorder;
        LayoutPatternMaker maker(TileDisplay::live, liveOptions(parsed(fullLayout), recorder));
        maker.resize(1920, 1080);
        // A QPointer turns null when its widget is destroyed, so these can be examined safely even
        // if the cards are gone.
        QList<QPointer<QWidget>> before;
        for (int position = 1; position <= 4; ++position) {
            before.append(maker.tile(position));
        }
        const qsizetype made = recorder.requests.size();

        // The dashboard rebuilds on every clock value.
        for (int tick = 0; tick < 3; ++tick) {
            maker.setDbLayout(parsed(next.toUtf8().constData()));
        }
        // No event loop runs in this test, so cards given to deleteLater() would stay alive. This
        // destroys them before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        for (int position = 1; position <= 4; ++position) {
            QCOMPARE(before.at(position - 1).isNull(), !kept);
            // For a replaced card data() is null, so the comparison is false only if a new card
            // stands at the position. A missing card would make null equal null and fail the test.
            QCOMPARE(maker.tile(position) == before.at(position - 1).data(), kept);
        }
        if (kept) {
            QCOMPARE(recorder.requests.size(), made);
        } else {
            // Made anew once, not once per tick.
            QVERIFY(recorder.requests.size() <= made + 3);
            // Exactly four direct children means that the old cards are gone and do not lie hidden
            // under the new ones.
            QCOMPARE(maker.findChildren<LiveTileCard*>(Qt::FindDirectChildrenOnly).size(),
                     qsizetype(4));
        }
    }

    // Without a document the maker reads the stored layout once, and an
    // empty document handed over later reads it again.
    void storedLayout() {
        testContext().cells().publish(QString(CellName::layoutSettings), parsed(fullLayout));
        RecordingBodies recorder;
        // A null document sends the maker to the stored layout, which therefore has to be
        // published before the maker is constructed.
        LayoutPatternMaker maker(TileDisplay::live, liveOptions(Json(), recorder));
        QCOMPARE(maker.categories().size(), qsizetype(4));
        QCOMPARE(card(maker, 1)->category(), QStringLiteral("energy_ef"));

        testContext().cells().publish(QString(CellName::layoutSettings),
                                      parsed(R"({"pattern": "t201"})"));
        // Publishing another layout does not reach the existing maker: it still has the four tiles
        // of t403. Only the empty document below makes it read the cell again and find the two of
        // t201.
        QCOMPARE(maker.categories().size(), qsizetype(4));
        maker.setDbLayout(Json::object());
        QCOMPARE(maker.categories().size(), qsizetype(2));
    }

    // The editor keeps its cell maps: a rebuild, or a new maker over the same
    // maps, leaves the cells and the choices in them alone.
    void editCellsSurviveRebuilds() {
        LayoutPatternMaker::Options options;
        options.context = &testContext();
        options.patternName = QStringLiteral("t403");
        // Tiles 2 and 4 have no entry, and tile 3 has a number and a null where text belongs. All
        // of them must still get cells, and those of tile 3 hold an empty string.
        options.dbLayout = parsed(R"({"pattern": "t403", "positionData": {
            "1": {"cat": "energy_ef", "period": "24_hours", "width": 2, "height": 1},
            "3": {"cat": 7, "period": null}}})");
        // The maps are shared pointers, so the copies of options inside the makers refer to the
        // same maps, and the test sees changes through its own.
        options.categoryCells = std::make_shared<TileCells>();
        options.periodCells = std::make_shared<TileCells>();
        options.tilePosMapDimen = std::make_shared<TileSizes>();
        options.screenSize = QSize(1920, 1080);
        LayoutPatternMaker maker(TileDisplay::edit, options);

        TileCells& categories = *options.categoryCells;
        TileCells& periods = *options.periodCells;
        QCOMPARE(categories.keys(), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(periods.keys(), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(categories.value("1")->value(), QStringLiteral("energy_ef"));
        QCOMPARE(periods.value("1")->value(), QStringLiteral("24_hours"));
        QCOMPARE(categories.value("3")->value(), QString());
        QCOMPARE(periods.value("3")->value(), QString());
        // The sizes come from the pattern: the document says nothing about tile 4, yet it is
        // recorded as one column by two rows.
        const TileSizes expectedSizes{
            {"1", QSize(2, 1)}, {"2", QSize(1, 1)}, {"3", QSize(1, 1)}, {"4", QSize(1, 2)}};
        QCOMPARE(*options.tilePosMapDimen, expectedSizes);

        const auto firstCell = categories.value("1");
        // The document still says "energy_ef", so a rebuild that filled the cells from it again
        // would undo this choice and fail below.
        firstCell->set(QStringLiteral("water_ef"));
        periods.value("2")->set(QStringLiteral("7_days"));
        maker.build();
        LayoutPatternMaker again(TileDisplay::edit, options);
        // Compares the cells themselves, not their values: anything that already holds a cell must
        // remain connected to the one in use.
        QCOMPARE(categories.value("1"), firstCell);
        QCOMPARE(categories.value("1")->value(), QStringLiteral("water_ef"));
        QCOMPARE(periods.value("2")->value(), QStringLiteral("7_days"));
        QCOMPARE(categories.size(), qsizetype(4));
        QCOMPARE(*again.tilePosMapDimen(), expectedSizes);
        QVERIFY(again.categories().isEmpty());
    }

    // Thumbnails and editor tiles are numbered boxes; only the editor records sizes.
    void placeholders_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sizes");
        // The column type is int, so the mode is cast on the way in and turned back into a
        // TileDisplay when the maker is built.
        QTest::newRow("select") << int(TileDisplay::select) << 0;
        QTest::newRow("edit") << int(TileDisplay::edit) << 5;
    }

    void placeholders() {
        QFETCH(int, mode);
        QFETCH(int, sizes);
        LayoutPatternMaker::Options options;
        options.context = &testContext();
        options.patternName = QStringLiteral("t502");
        options.screenSize = QSize(1920, 1080);
        LayoutPatternMaker maker(TileDisplay(mode), options);
        for (int position = 1; position <= 5; ++position) {
            auto* box = qobject_cast<TilePlaceholder*>(maker.tile(position));
            QVERIFY(box);
            QCOMPARE(box->position(), position);
        }
        // The pattern t502 has five tiles, so position 6 is the first that gives null.
        QCOMPARE(maker.tile(6), nullptr);
        // No maps were passed in, so the maker has to supply its own; in select mode they exist
        // but stay empty.
        QCOMPARE(maker.tilePosMapDimen()->size(), qsizetype(sizes));
        QCOMPARE(maker.categoryCells()->size(), qsizetype(sizes));
    }
};

// These tests create widgets and fonts, so they need the full application object that QTEST_MAIN
// sets up.
QTEST_MAIN(TestLayoutPatternMaker)
#include "tst_layout_pattern_maker.moc"
