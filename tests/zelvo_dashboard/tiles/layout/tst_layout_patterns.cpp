/*
 * Checks that a layout code yields the tile rectangles listed in a table, that the tile widgets
 * follow those rectangles, and that unknown codes yield nothing. The table feeds the data rows, a
 * row builds a maker from its code, and the maker's answer is compared with rectangles worked out
 * again here from cells, area and padding. Because the expected geometry is held apart from the
 * code under test, a change to a pattern has to be made in this table as well.
 */
#include "app_context_fixture.h"
#include "tiles/layout/layout_pattern_maker.h"
#include "tiles/layout/layout_patterns.h"

#include "screen_test_fixture.h"

#include <QSet>
#include <QTest>

// The geometry of every pattern, written out cell by cell: column and row of
// the top-left cell, then width and height in cells, on a grid of 3 by 2.
namespace {

using Cells = QList<QList<int>>;

const QList<QPair<QString, Cells>>& expectedCells() {
    // Built once, on the first call, so the returned reference stays valid for the whole run. The
    // order within an entry is the tile order, and every entry covers the six grid cells exactly
    // once: t403 covers 2 + 1 + 1 + 2.
    static const QList<QPair<QString, Cells>> table{
        {"t201", {{0, 0, 3, 1}, {0, 1, 3, 1}}},
        {"t202", {{0, 0, 1, 2}, {1, 0, 2, 2}}},
        {"t301", {{0, 0, 1, 2}, {1, 0, 1, 2}, {2, 0, 1, 2}}},
        {"t302", {{0, 0, 3, 1}, {0, 1, 2, 1}, {2, 1, 1, 1}}},
        {"t303", {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 2, 2}}},
        {"t401", {{0, 0, 3, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}}},
        {"t402", {{0, 0, 2, 1}, {2, 0, 1, 1}, {0, 1, 2, 1}, {2, 1, 1, 1}}},
        {"t403", {{0, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 0, 1, 2}}},
        {"t404", {{0, 0, 1, 2}, {1, 0, 1, 2}, {2, 0, 1, 1}, {2, 1, 1, 1}}},
        {"t501", {{0, 0, 2, 1}, {2, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}}},
        {"t502", {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 0, 1, 2}}},
        {"t601",
         {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}}},
    };
    return table;
}

bool fuzzyRect(const QRectF& a, const QRectF& b) {
    // Sizes such as 1080 / 1.9 have no exact binary form, so two ways of computing the same edge
    // may differ in the last bits; exact equality would be too strict.
    auto same = [](qreal x, qreal y) { return qAbs(x - y) < 1e-6; };
    return same(a.left(), b.left()) && same(a.top(), b.top()) && same(a.width(), b.width()) &&
           same(a.height(), b.height());
}

} // namespace

class TestLayoutPatterns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initScreenTests(); }

    void tileRects_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<qreal>("padding");
        QTest::addColumn<Cells>("cells");
        for (const auto& [code, cells] : expectedCells()) {
            QTest::addRow("%s live 1920", qPrintable(code))
                << code << int(TileDisplay::live) << QSize(1920, 1080) << QSizeF(1920, 1080) << 6.84
                << cells;
            // The expected paddings of the live and edit rows fit 3 plus 0.002 times the screen
            // width: 3 + 3.84 = 6.84 and 3 + 2.048 = 5.048. This row's area is 1000 wide on a 1024
            // screen, so a padding taken from the area would give 5.0 and fail.
            QTest::addRow("%s edit 1024", qPrintable(code))
                << code << int(TileDisplay::edit) << QSize(1024, 720) << QSizeF(1000, 580) << 5.048
                << cells;
            // The selection page's preview of a 1080 high screen.
            QTest::addRow("%s select thumbnail", qPrintable(code))
                << code << int(TileDisplay::select) << QSize(1920, 1080)
                << QSizeF(1080 / 1.9, 1080 / 1.9 * 2 / 3) << 3.0 << cells;
        }
    }

    // Every tile's padded rectangle, from the cells it covers.
    void tileRects() {
        QFETCH(QString, code);
        QFETCH(int, mode);
        QFETCH(QSize, screen);
        QFETCH(QSizeF, area);
        QFETCH(qreal, padding);
        QFETCH(Cells, cells);

        const auto display = TileDisplay(mode);
        QCOMPARE(LayoutPatternMaker::padding(display, screen.width()), padding);
        LayoutPatternMaker::Options options;
        options.context = &testContext();
        options.screenSize = screen;
        if (display == TileDisplay::live) {
            // A live maker gets its pattern through the layout document, the other two modes by
            // name, so both ways in are covered.
            options.dbLayout = Json{{"pattern", code.toStdString()}};
        } else {
            options.patternName = code;
        }
        LayoutPatternMaker maker(display, options);
        const QList<QRectF> rects = maker.tileRects(QRectF(QPointF(), area));
        // Must come before the loop: a failed QCOMPARE leaves the test, which keeps rects.at(i)
        // within range.
        QCOMPARE(rects.size(), cells.size());
        const qreal cellWidth = area.width() / 3;
        const qreal cellHeight = area.height() / 2;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QList<int>& c = cells.at(i);
            // Cells scale to pixels first and the padding then comes off all four sides. On 1920
            // by 1080 the last tile of t403 starts at 2 * 640 + 6.84 = 1286.84 and is 640 - 13.68
            // = 626.32 wide.
            const QRectF expected =
                QRectF(c[0] * cellWidth, c[1] * cellHeight, c[2] * cellWidth, c[3] * cellHeight)
                    .adjusted(padding, padding, -padding, -padding);
            QVERIFY2(fuzzyRect(rects.at(i), expected),
                     qPrintable(QStringLiteral("tile %1").arg(i + 1)));
        }
    }

    // The widgets sit where the rectangles say, within rounding.
    void tileWidgetsFollowSize() {
        LayoutPatternMaker::Options options;
        options.context = &testContext();
        options.screenSize = QSize(1920, 1080);
        options.patternName = QStringLiteral("t403");
        LayoutPatternMaker maker(TileDisplay::edit, options);
        maker.resize(1920, 1080);
        maker.show();
        // Tile 4: the right third at full height; tile 1: the top half of the left two thirds.
        QCOMPARE(maker.tile(4)->geometry(), QRect(1287, 7, 626, 1066));
        QCOMPARE(maker.tile(1)->geometry(), QRect(7, 7, 1266, 526));
        maker.resize(960, 540);
        // The padding still comes from the 1920 wide screen, not from the halved widget: 640 +
        // 6.84 rounds to 647 and 320 - 13.68 to 306.
        QCOMPARE(maker.tile(4)->geometry(), QRect(647, 7, 306, 526));
    }

    void variants() {
        QCOMPARE(LayoutPatterns::variantCount(2), 2);
        QCOMPARE(LayoutPatterns::variantCount(3), 3);
        QCOMPARE(LayoutPatterns::variantCount(4), 4);
        QCOMPARE(LayoutPatterns::variantCount(5), 2);
        QCOMPARE(LayoutPatterns::variantCount(6), 1);
        // Counts just outside 2 to 6 have no variants, which is why the loop below runs over that
        // range.
        QCOMPARE(LayoutPatterns::variantCount(1), 0);
        QCOMPARE(LayoutPatterns::variantCount(7), 0);

        // The selection page's codes name every pattern once, each with its count of tiles.
        QSet<QString> offered;
        for (int count = 2; count <= 6; ++count) {
            for (int variant = 1; variant <= LayoutPatterns::variantCount(count); ++variant) {
                const QString code = LayoutPatterns::code(count, variant);
                const LayoutPattern* pattern = LayoutPatterns::find(code);
                QVERIFY2(pattern, qPrintable(code));
                QCOMPARE(pattern->tileCount(), count);
                // A set, so a code offered twice would count once and leave the total short of 2 +
                // 3 + 4 + 2 + 1 = 12.
                offered.insert(code);
            }
        }
        QCOMPARE(offered.size(), qsizetype(12));
    }

    void unknownCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << QString();
        QTest::newRow("seven tiles") << QStringLiteral("t701");
        // Two tiles have two variants, so t203 is well formed but one too far.
        QTest::newRow("variant past the count") << QStringLiteral("t203");
        QTest::newRow("upper case") << QStringLiteral("T401");
    }

    void unknownCodes() {
        QFETCH(QString, code);
        QCOMPARE(LayoutPatterns::find(code), nullptr);
        LayoutPatternMaker::Options options;
        options.context = &testContext();
        options.patternName = code;
        options.screenSize = QSize(1920, 1080);
        // An unknown code must still give a usable maker, one without rectangles or child widgets,
        // even after a resize.
        LayoutPatternMaker maker(TileDisplay::select, options);
        maker.resize(400, 300);
        QVERIFY(maker.tileRects(QRectF(0, 0, 400, 300)).isEmpty());
        QVERIFY(maker.findChildren<QWidget*>().isEmpty());
    }
};

QTEST_MAIN(TestLayoutPatterns)
#include "tst_layout_patterns.moc"
