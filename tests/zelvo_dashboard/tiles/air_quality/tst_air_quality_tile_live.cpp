/*
 * Checks how the air quality tile spreads room keys over the pages of its slideshow, how its
 * gauges scale with the screen width, and which events rebuild its views. The room list and the
 * clock reach the tile through the cells of the shared test context, so a test publishes them
 * before it builds the tile, and cleanup() empties the cells afterwards. pagesOf() turns the
 * finished tile back into room keys per page, which the tests compare with plain lists. The last
 * test also relies on the order of its steps: a list published under a new cell waits for the next
 * clock value.
 */
#include "app_context_fixture.h"
#include "controls/scrollable_display.h"
#include "state/cell_names.h"
#include "tiles/air_quality/air_quality_meter.h"
#include "tiles/air_quality/air_quality_room_view.h"
#include "tiles/air_quality/air_quality_tile_live.h"
#include "tiles/layout/tile_body_factory.h"

#include "screen_test_fixture.h"

#include <QTest>

namespace {

TileBodyRequest request(QSize cells, QSize screen = QSize(1920, 1080)) {
    TileBodyRequest made(testContext());
    made.category = QStringLiteral("health_wb");
    made.entry = Json{{"width", cells.width()}, {"height", cells.height()}, {"cat", "health_wb"}};
    made.tileKey = QStringLiteral("4");
    made.dimensions = cells;
    made.screenSize = screen;
    return made;
}

// Numbers start at 1, so rooms(3) is iaq1, iaq2, iaq3, and rooms(0) is an empty list.
QStringList rooms(int count) {
    QStringList keys;
    for (int number = 1; number <= count; ++number) {
        keys.append(QStringLiteral("iaq%1").arg(number));
    }
    return keys;
}

// As each data load does: a new cell under the name.
std::shared_ptr<StateCell<QStringList>> publishRooms(const QStringList& keys) {
    auto cell = StateCell<QStringList>::of(keys);
    testContext().cells().set(QString(CellName::airQualityRooms), cell);
    // Handed back so that a test can still write into this cell after a later call has put another
    // one under the name.
    return cell;
}

void setClock(const char* time) {
    testContext().cells().dateTimeInfo()->set(Json{{"date", "2024-03-15"}, {"time", time}});
}

// The room keys of each page, in slot order.
QList<QStringList> pagesOf(const AirQualityTileLive& tile) {
    QList<QStringList> pages;
    for (QWidget* page : tile.slideshow()->slides()) {
        QStringList keys;
        // views() is one flat list over all pages, so the parent widget tells which page a view
        // belongs to. A slot without a room adds an empty key, which keeps the slot count visible
        // in the result.
        for (const AirQualityRoomView* view : tile.views()) {
            if (view->parentWidget() == page) {
                keys.append(view->roomKey());
            }
        }
        pages.append(keys);
    }
    return pages;
}

} // namespace

class TestAirQualityTileLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    void cleanup() { testContext().cells().clear(); }

    void pagesBySize_data();
    void pagesBySize();
    void gaugeScaleBySreenWidth_data();
    void gaugeScaleBySreenWidth();
    void clockKeepsViewsAndPage();
};

void TestAirQualityTileLive::pagesBySize_data() {
    QTest::addColumn<QSize>("cells");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<QList<QStringList>>("pages");

    // Four slots to a page: the fifth room opens a second page, whose other three slots stay
    // empty.
    QTest::newRow("2x2, five rooms")
        << QSize(2, 2) << 5
        << QList<QStringList>{{"iaq1", "iaq2", "iaq3", "iaq4"}, {"iaq5", "", "", ""}};
    // No rooms still make one page of empty slots, unlike the 3x2 size below, which makes no page
    // at all.
    QTest::newRow("2x2, no rooms") << QSize(2, 2) << 0 << QList<QStringList>{{"", "", "", ""}};
    QTest::newRow("1x1, three rooms")
        << QSize(1, 1) << 3 << QList<QStringList>{{"iaq1"}, {"iaq2"}, {"iaq3"}};
    QTest::newRow("2x1, two rooms") << QSize(2, 1) << 2 << QList<QStringList>{{"iaq1", "iaq2"}};
    QTest::newRow("1x2, three rooms")
        << QSize(1, 2) << 3 << QList<QStringList>{{"iaq1", "iaq2"}, {"iaq3", ""}};
    QTest::newRow("3x1, four rooms")
        << QSize(3, 1) << 4 << QList<QStringList>{{"iaq1", "iaq2", "iaq3"}, {"iaq4", "", ""}};
    QTest::newRow("3x2 shows nothing") << QSize(3, 2) << 4 << QList<QStringList>();
}

void TestAirQualityTileLive::pagesBySize() {
    QFETCH(QSize, cells);
    QFETCH(int, rooms);
    QFETCH(QList<QStringList>, pages);
    // The fetched variable hides the function of the same name, hence the leading colons.
    publishRooms(::rooms(rooms));

    std::unique_ptr<QWidget> body(TileBodyFactory::standard().make(request(cells)));
    auto* tile = qobject_cast<AirQualityTileLive*>(body.get());
    QVERIFY(tile);
    // The size is set before the tile is shown, and the slots are measured after exposure, when
    // the layout has placed them.
    tile->resize(cells.width() * 450, cells.height() * 420);
    tile->show();
    QVERIFY(QTest::qWaitForWindowExposed(tile));

    QCOMPARE(pagesOf(*tile), pages);
    QCOMPARE(tile->slideshow()->autoPlay(), pages.size() >= 2);
    QCOMPARE(tile->slideshow()->isVisible(), !pages.isEmpty());
    // Without a controller no room has data: every slot stays empty.
    for (const AirQualityRoomView* view : tile->views()) {
        QVERIFY(!view->hasRoom());
    }
    if (pages.isEmpty()) {
        return;
    }
    // The slots of the page shown: a row, a column or two rows of two, each
    // slot an equal share of the tile.
    QList<QRect> slots;
    // The first page is the one on view, and its slots are the first entries of the flat list.
    for (const AirQualityRoomView* view : tile->views().mid(0, pages.first().size())) {
        // A view's own position is relative to its page, so it is mapped to the tile before it is
        // compared.
        slots.append(QRect(view->mapTo(tile, QPoint()), view->size()));
    }
    // A 2x2 tile has four slots and min(2, 4) = 2 columns, so a share is half the width and half
    // the height. A single slot takes the full height.
    const QSize share(tile->width() / qMin(cells.width(), int(slots.size())),
                      tile->height() / (slots.size() == 1 ? 1 : cells.height()));
    for (qsizetype slot = 0; slot < slots.size(); ++slot) {
        // Slots fill row by row: in a 2x2 tile slot 3 lands in column 1, row 1. A tile one cell
        // wide stacks them instead. The checks below allow one pixel for rounding.
        const int column = cells.width() == 1 ? 0 : int(slot) % cells.width();
        const int row = cells.width() == 1 ? int(slot) : int(slot) / cells.width();
        QVERIFY2(qAbs(slots[slot].x() - column * share.width()) <= 1,
                 qPrintable(QString::number(slot)));
        QVERIFY2(qAbs(slots[slot].y() - row * share.height()) <= 1,
                 qPrintable(QString::number(slot)));
        QVERIFY(qAbs(slots[slot].width() - share.width()) <= 1);
        QVERIFY(qAbs(slots[slot].height() - share.height()) <= 1);
    }
}

void TestAirQualityTileLive::gaugeScaleBySreenWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");

    QTest::newRow("1920") << 1920 << 0.9;
    QTest::newRow("1000") << 1000 << 0.5;
    QTest::newRow("1300") << 1300 << 0.66;
    // 1099 gives the same scale as 1000, so the scale moves in steps and not with each pixel.
    QTest::newRow("1099, a step short") << 1099 << 0.5;
    QTest::newRow("narrower than 900") << 800 << 0.5;
    QTest::newRow("far too narrow") << 0 << 0.18;
}

void TestAirQualityTileLive::gaugeScaleBySreenWidth() {
    QFETCH(int, width);
    QFETCH(qreal, scale);
    publishRooms(rooms(1));

    AirQualityTileLive tile(request(QSize(1, 1), QSize(width, 1080)));
    QCOMPARE(tile.views().size(), 1);
    const AirQualityMeter* meter = tile.views().first()->meter();
    QCOMPARE(meter->scale(), scale);
    // The hint is rounded up so that the scaled gauge is not cut: at 0.66 the width 250.8 becomes
    // 251 and the height 143.88 becomes 144.
    QCOMPARE(meter->sizeHint(), QSize(qCeil(380 * scale), qCeil(218 * scale)));
}

void TestAirQualityTileLive::clockKeepsViewsAndPage() {
    setClock("10:00:00");
    // Five rooms on a 2x2 tile make two pages, so there is a second page for the tile to stay on.
    auto cell = publishRooms(rooms(5));
    AirQualityTileLive tile(request(QSize(2, 2)));
    tile.resize(900, 840);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    tile.slideshow()->showNext();
    QTRY_VERIFY(!tile.slideshow()->isSliding());
    QCOMPARE(tile.slideshow()->currentIndex(), 1);
    // These lists hold pointers, so comparing them later tells whether the very same widgets are
    // still there, not whether similar ones took their place.
    const QList<AirQualityRoomView*> views = tile.views();
    const QList<QWidget*> widgets = tile.findChildren<QWidget*>();

    // Clock values, and a data load that brings the same rooms in a new cell.
    setClock("10:01:00");
    publishRooms(rooms(5));
    setClock("10:02:00");
    QCOMPARE(tile.views(), views);
    QCOMPARE(tile.findChildren<QWidget*>(), widgets);
    QCOMPARE(tile.slideshow()->currentIndex(), 1);
    QVERIFY(tile.slideshow()->autoPlay());

    // The replaced cell is no longer followed; a load with other rooms shows
    // at the next clock value.
    cell->set(rooms(1));
    // The write goes into the first cell, which the second publishRooms() call has replaced under
    // the name, so the five rooms stay.
    QCOMPARE(tile.views(), views);
    publishRooms(rooms(9));
    QCOMPARE(tile.views(), views);
    setClock("10:03:00");
    QCOMPARE(tile.roomKeys(), rooms(9));
    // Nine rooms at four slots a page need three pages, so twelve views, the last three without a
    // room.
    QCOMPARE(pagesOf(tile).size(), 3);
    QCOMPARE(tile.views().size(), 12);
    QVERIFY(tile.views().first() != views.first());

    // A change written into the cell in use shows at once.
    testContext().cells().find<QStringList>(QString(CellName::airQualityRooms))->set(rooms(2));
    // Two rooms fit on one page again, which also ends the automatic paging.
    QCOMPARE(pagesOf(tile), (QList<QStringList>{{"iaq1", "iaq2", "", ""}}));
    QVERIFY(!tile.slideshow()->autoPlay());
}

QTEST_MAIN(TestAirQualityTileLive)
#include "tst_air_quality_tile_live.moc"
