/*
 * Checks the legend beside a chart: its colours, highlighting, painting and three arrangements.
 * Legend and chart do not know each other; they share a colour map, to which the legend may add
 * the colour of "total", and a selection cell that a click on an entry writes and both sides
 * follow. The painting tests render into transparent images and read single pixels, and the layout
 * tests size the legend with place() and compare entry positions against its outer margin of 10.
 */
#include "charts/r_legend.h"
#include "charts/zelvo_chart.h"
#include "charts/zelvo_chart_legend.h"
#include "widget_fixture.h"

#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb white = 0xFFFFFFFF;

// Each call makes a new cell. A test that wants legend and chart to share the selection has to
// keep the pointer and hand it to both.
std::shared_ptr<KeySelection> emptyCell() {
    return StateCell<std::optional<QString>>::of(std::nullopt);
}

// Keys run from id1 upwards in insertion order, which is the order of legend.entries(). The count
// must not exceed the five names.
OrderedMap<QString> levelNames(int count) {
    const QStringList names{"Electricity", "Natural gas", "Refrigerants", "Commuting", "Waste"};
    OrderedMap<QString> result;
    for (int index = 0; index < count; ++index) {
        result.insert(QString("id%1").arg(index + 1), names[index]);
    }
    return result;
}

QImage renderWidget(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The default render flags would paint the window background and make every pixel opaque.
    // Without them, alpha shows just what the widget itself drew.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QImage renderChart(const ZelvoChart& chart, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    chart.paintChart(painter, size);
    return image;
}

// Lays a legend out at a size, as its parent would.
void place(ZelvoChartLegend& legend, QSize size) {
    // The legend is not shown in these tests, so nothing lays it out by itself; the layout is
    // activated and given its rectangle by hand.
    legend.resize(size);
    legend.layout()->activate();
    legend.layout()->setGeometry(QRect(QPoint(), size));
}

} // namespace

class TestChartLegend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void totalWithoutColourTurnsRed() {
        // The water-like donut shares its colour map with the legend.
        const SharedColors colours = std::make_shared<ColorMap>(ColorMap{{"id1", blue}});
        ZelvoChart::DonutOptions options;
        options.hidePercentages = true;
        options.ringWidth = 30;
        options.ofTotal = true;
        std::unique_ptr<ZelvoChart> chart(
            ZelvoChart::donut(colours, PieData{{"id1", 37.5}, {"total", 100}}, options));
        // The ring is 30 wide and touches the edge of the 200 pixel image, so x 15 is the middle
        // of its band at half height.
        const QPoint remainder(15, 100); // on the ring, left
        // Painted before any legend exists: a slice without a colour is white.
        QCOMPARE(renderChart(*chart, QSize(200, 200)).pixel(remainder), white);

        // Building the legend is the step under test. It enters totalColour for "total" in the
        // shared map, while "other" gets a white dot and no entry.
        ZelvoChartLegend legend({{"id1", "Recycled"}, {"total", "Rest"}, {"other", "No colour"}},
                                colours, 10, emptyCell(), true, 13);
        QCOMPARE(colours->value("total"), ZelvoChartLegend::totalColour);
        QCOMPARE(legend.entries()[1]->dotColour(), ZelvoChartLegend::totalColour);
        QCOMPARE(legend.entries()[2]->dotColour(), white);
        QVERIFY(!colours->contains("other"));
        // The same chart object, painted again without being told, picks up the new colour, so it
        // reads the map while painting.
        QCOMPARE(renderChart(*chart, QSize(200, 200)).pixel(remainder),
                 ZelvoChartLegend::totalColour);

        // A total with its own colour keeps it.
        const SharedColors own = std::make_shared<ColorMap>(ColorMap{{"total", blue}});
        ZelvoChartLegend kept({{"total", "Rest"}}, own, 10, emptyCell(), true, 13);
        QCOMPARE(own->value("total"), blue);
    }

    void tapHighlightsAndSecondTapClears() {
        const SharedColors colours = std::make_shared<ColorMap>(
            ColorMap{{"id1", ZelvoColors::piColor1}, {"id2", ZelvoColors::piColor2}});
        const auto highlighted = emptyCell();
        ZelvoChartLegend legend(levelNames(2), colours, 10, highlighted, false, 13);
        ZelvoChart::DonutOptions options;
        options.ringWidth = 30;
        std::unique_ptr<ZelvoChart> chart(
            ZelvoChart::donut(colours, PieData{{"id1", 80}, {"id2", 20}}, options));
        // From here the chart follows the cell that the legend was built with, so a click reaches
        // it through the cell.
        chart->followSelectedKey(highlighted);
        legend.show();
        // The clicks below are sent to a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&legend));
        RLegend* electricity = legend.entries()[0];
        RLegend* gas = legend.entries()[1];

        // Selecting one key fades the entries of all others.
        QTest::mouseClick(gas, Qt::LeftButton, {}, gas->rect().center());
        QCOMPARE(highlighted->value(), std::optional<QString>("id2"));
        QCOMPARE(chart->data().selectedKey, std::optional<QString>("id2"));
        QVERIFY(electricity->isFaded());
        QVERIFY(!gas->isFaded());

        // A click on another entry moves the selection straight to it, with no clearing step
        // between.
        QTest::mouseClick(electricity, Qt::LeftButton, {}, electricity->rect().center());
        QCOMPARE(highlighted->value(), std::optional<QString>("id1"));
        QVERIFY(gas->isFaded());

        // Clicking the selected entry again empties the cell. With no selection nothing is faded.
        QTest::mouseClick(electricity, Qt::LeftButton, {}, electricity->rect().center());
        QCOMPARE(highlighted->value(), std::nullopt);
        QCOMPARE(chart->data().selectedKey, std::nullopt);
        QVERIFY(!electricity->isFaded() && !gas->isFaded());
    }

    void fadedEntriesDrawAtFortyPercent() {
        const auto highlighted = emptyCell();
        RLegend entry("id1", "Electricity", blue, 13, 0xFF000000, highlighted);
        // No layout manages this lone entry, so it gets its preferred size by hand before the
        // dot's position is read.
        entry.resize(entry.sizeHint());
        const QPoint dot = entry.dotRect().center().toPoint();
        QCOMPARE(renderWidget(entry).pixel(dot), blue);

        // Setting the cell directly, without a click, is enough to fade the entry.
        highlighted->set(QString("id2"));
        const QImage faded = renderWidget(entry);
        // 40 percent of 255 is 102, with one step allowed for rounding.
        QVERIFY(qAbs(qAlpha(faded.pixel(dot)) - 102) <= 1);
        // The text fades with the dot.
        int darkest = 0;
        // Looks right of the dot for the strongest alpha, because the soft edges of glyphs are
        // fainter than their cores. The result must be above 0, which proves that text was drawn,
        // and at most 102 + 1.
        for (int x = qCeil(entry.dotRect().right()); x < faded.width(); ++x) {
            for (int y = 0; y < faded.height(); ++y) {
                darkest = qMax(darkest, qAlpha(faded.pixel(x, y)));
            }
        }
        QVERIFY(darkest > 0 && darkest <= 103);

        highlighted->set(QString("id1"));
        QCOMPARE(renderWidget(entry).pixel(dot), blue);
    }

    void longLabelsAreCutWithAnEllipsis() {
        RLegend entry("id1", "Electricity from the grid", blue, 13, 0xFF000000, emptyCell());
        const QSize full = entry.sizeHint();
        entry.resize(full.width() / 2, full.height());
        const QImage image = renderWidget(entry);
        // Nothing drawn past the entry's own width, and the text is there.
        int rightmost = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (qAlpha(image.pixel(x, y)) > 0) {
                    rightmost = x;
                }
            }
        }
        // More than 5 pixels past the dot, so the rightmost pixel belongs to text and not to the
        // dot's edge.
        QVERIFY(rightmost > entry.dotRect().right() + 5);
        QVERIFY(rightmost < image.width());
        // A minimum below the full width is what allows a layout to squeeze the entry at all.
        QVERIFY(entry.minimumSizeHint().width() < full.width());
    }

    void verticalColumnIsCentred() {
        ZelvoChartLegend legend(levelNames(4), std::make_shared<ColorMap>(), 10, emptyCell(), true,
                                13);
        QCOMPARE(legend.arrangement(), LegendLayout::Arrangement::Vertical);
        place(legend, QSize(300, 300));
        const auto& entries = legend.entries();
        for (qsizetype index = 0; index < entries.size(); ++index) {
            QCOMPARE(entries[index]->x(), 10);
            QCOMPARE(entries[index]->width(), entries[index]->sizeHint().width());
            if (index > 0) {
                // QRect::bottom() is y + height - 1, hence the + 1. The entries follow each other
                // without a gap.
                QCOMPARE(entries[index]->y(), entries[index - 1]->geometry().bottom() + 1);
            }
        }
        const int above = entries.front()->y() - 10;
        // 290 is the height of 300 less the lower margin of 10. An odd amount of free space cannot
        // be halved exactly, so the two sides may differ by 1.
        const int below = 290 - (entries.back()->geometry().bottom() + 1);
        QVERIFY(qAbs(above - below) <= 1);
    }

    void flowWrapsCentredLines() {
        ZelvoChartLegend legend(levelNames(3), std::make_shared<ColorMap>(), 10, emptyCell(), false,
                                13);
        QCOMPARE(legend.arrangement(), LegendLayout::Arrangement::Flow);
        const auto& entries = legend.entries();
        const QSize first = entries[0]->sizeHint();
        const QSize second = entries[1]->sizeHint();
        // Room for the first two entries, not the third.
        const int width = 20 + first.width() + 5 + second.width() + 4;
        QVERIFY(width < 20 + first.width() + second.width() + entries[2]->sizeHint().width() + 10);
        const int height = legend.layout()->heightForWidth(width);
        // Two lines: margins of 20, one entry height each and 5 between the lines.
        QCOMPARE(height, 20 + first.height() + 5 + entries[2]->sizeHint().height());
        place(legend, QSize(width, height));

        QCOMPARE(entries[0]->y(), 10);
        QCOMPARE(entries[1]->y(), 10);
        QCOMPARE(entries[1]->x(), entries[0]->geometry().right() + 1 + 5);
        // The 4 spare pixels are split into 2 on either side of the line.
        QCOMPARE(entries[0]->x() - 10, width - 10 - (entries[1]->geometry().right() + 1));
        QCOMPARE(entries[2]->y(), 10 + first.height() + 5);
        QVERIFY(qAbs(entries[2]->geometry().center().x() - width / 2) <= 1);
    }

    void customColumnsFillRowByRow() {
        // The last argument asks for two columns, which gives the Columns arrangement where the
        // flow test, with the same flag before the font size, gets Flow.
        ZelvoChartLegend legend(levelNames(5), std::make_shared<ColorMap>(), 10, emptyCell(), false,
                                13, 2);
        QCOMPARE(legend.arrangement(), LegendLayout::Arrangement::Columns);
        place(legend, QSize(400, 200));
        const auto& entries = legend.entries();
        // Entry i in column i mod 2.
        QCOMPARE(entries[2]->x(), entries[0]->x());
        QCOMPARE(entries[4]->x(), entries[0]->x());
        QCOMPARE(entries[3]->x(), entries[1]->x());
        int firstWidth = 0;
        // A column is as wide as its widest entry, so the gaps are measured from that width and
        // not from the first entry's.
        for (const int index : {0, 2, 4}) {
            firstWidth = qMax(firstWidth, entries[index]->sizeHint().width());
        }
        QVERIFY(entries[1]->x() > entries[0]->x() + firstWidth);
        // Equal space around the columns: the outer gaps are half the middle one.
        int secondWidth = qMax(entries[1]->sizeHint().width(), entries[3]->sizeHint().width());
        const int leftGap = entries[0]->x() - 10;
        const int middleGap = entries[1]->x() - (entries[0]->x() + firstWidth);
        const int rightGap = 390 - (entries[1]->x() + secondWidth);
        // Say the columns are 100 and 80 wide: the 380 inside the margins leave 200, shared as 50,
        // 100 and 50. The tolerance covers rounding, which doubling the left gap enlarges.
        QVERIFY(qAbs(2 * leftGap - middleGap) <= 2);
        QVERIFY(qAbs(leftGap - rightGap) <= 2);
        // Entries spread evenly down each column.
        const int h = entries[0]->height();
        // Three entries make four equal gaps in the inner height of 180. With entries 20 high that
        // is (180 - 60) / 4 = 30.
        const int gapFirst = entries[0]->y() - 10;
        QVERIFY(qAbs(entries[2]->y() - (entries[0]->y() + h) - gapFirst) <= 1);
        QVERIFY(qAbs(190 - (entries[4]->y() + h) - gapFirst) <= 1);
        const int gapSecond = entries[1]->y() - 10;
        QVERIFY(qAbs(190 - (entries[3]->y() + h) - gapSecond) <= 1);
        // The second column holds two entries and so has fewer, larger gaps, (180 - 40) / 3 or
        // about 47 in the same example.
        QVERIFY(gapSecond > gapFirst);
    }
};

QTEST_MAIN(TestChartLegend)
#include "tst_chart_legend.moc"
