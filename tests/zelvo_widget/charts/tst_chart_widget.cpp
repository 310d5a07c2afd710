/*
 * Drives a chart widget from outside with taps and clicks, then reads back its selection cell, its
 * data, its rendered pixels and its count of layer paints. LineChart gives the chart a known size
 * so that pixel positions can be written as constants, and render() paints it into an image that
 * uses the same coordinates. Tests that need real mouse events or a kept layer first show the
 * chart and wait until its window is exposed. Several take the layer count after a first render
 * and expect it to rise by exactly one after a visible change.
 */
#include "charts/zelvo_chart.h"
#include "charts/zelvo_std_chart.h"
#include "widget_fixture.h"

#include <QTest>

namespace {

// Ten columns 50 wide over 520 x 210; hidden labels keep the label band at
// its least height, so the plot ends at y 200 and column i is centred on
// x 35 + 50 i.
struct LineChart {
    // Declared before the chart because the chart's callback appends to it, so it is built first
    // and destroyed last.
    std::vector<int> labelTaps;
    ZelvoChart chart;

    // The callback captures this, so the fixture has to stay where it was built. The key "a" joins
    // the series to its colour, the opaque blue that the pixel checks look for.
    LineChart()
        : chart([this](int column) { labelTaps.push_back(column); },
                std::make_shared<ColorMap>(ColorMap{{"a", 0xFF0000FF}}),
                ChartSeries{{"a", series()}}, std::nullopt, hiddenLabels()) {
        chart.resize(520, 210);
    }

    // 2 everywhere (on y 100) but the last column.
    static ChartValues series() {
        // The single 4 at the end sets the top of the range, which puts 2 halfway down the plot:
        // 200 - 2 / 4 * 200 = 100.
        ChartValues values(10, 2.0);
        values.back() = 4.0;
        return values;
    }

    // One label for each of the ten values. The text is hidden, but the band below a column still
    // reports taps.
    static ChartLabels hiddenLabels() {
        ChartLabels labels;
        for (int index = 0; index < 10; ++index) {
            labels.push_back(ChartLabel{QString::number(index), false});
        }
        return labels;
    }
};

// The image has one pixel per widget unit, so pixel(85, 100) is the point that a click at (85,
// 100) hits.
QImage render(ZelvoChart& chart) {
    QImage image(chart.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined memory. Without the fill, two renders of the same chart could
    // differ where nothing is painted.
    image.fill(Qt::transparent);
    chart.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TestChartWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void tappingAColumnTwiceClearsIt() {
        LineChart line;
        const auto& selection = line.chart.selection();
        QCOMPARE(selection->value(), std::nullopt);
        line.chart.tap(QPointF(85, 100));
        QCOMPARE(selection->value(), 1);
        // Column 1 spans x 60 to 110, so this tap hits it again although its x and y differ: the
        // column counts, not the point.
        line.chart.tap(QPointF(90, 150));
        QCOMPARE(selection->value(), std::nullopt);
        line.chart.tap(QPointF(85, 100));
        // x 235 is 35 + 50 * 4. The selection goes straight from 1 to 4 with no clearing tap
        // between.
        line.chart.tap(QPointF(235, 100));
        QCOMPARE(selection->value(), 4);
        QVERIFY(line.labelTaps.empty());
    }

    // Taps beside or above the plot clear the selection. Taps in the label band leave it alone and
    // report the column under them, if there is one.
    void tapsOutsideThePlot_data() {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<std::optional<int>>("before");
        QTest::addColumn<std::optional<int>>("after");
        QTest::addColumn<std::vector<int>>("labelTaps");
        // The values are typed as std::optional<int> because a row's data must match its column's
        // type exactly; a bare 3 would be an int.
        const std::optional<int> none;
        QTest::newRow("left margin")
            << QPointF(5, 100) << std::optional<int>(3) << none << std::vector<int>{};
        QTest::newRow("right margin")
            << QPointF(515, 100) << std::optional<int>(3) << none << std::vector<int>{};
        // x 100 lies inside column 1, so it is the height alone that makes this tap miss.
        QTest::newRow("top edge") << QPointF(100, 0) << std::optional<int>(3) << none
                                  << std::vector<int>{};
        QTest::newRow("label band, selected") << QPointF(85, 205) << std::optional<int>(3)
                                              << std::optional<int>(3) << std::vector<int>{1};
        // y 200 is the boundary itself and already belongs to the label band.
        QTest::newRow("label band, same column") << QPointF(185, 200) << std::optional<int>(3)
                                                 << std::optional<int>(3) << std::vector<int>{3};
        QTest::newRow("label band, none")
            << QPointF(485, 209) << none << none << std::vector<int>{9};
        QTest::newRow("label band, margin") << QPointF(5, 205) << std::optional<int>(3)
                                            << std::optional<int>(3) << std::vector<int>{};
    }
    void tapsOutsideThePlot() {
        QFETCH(QPointF, position);
        QFETCH(std::optional<int>, before);
        QFETCH(std::optional<int>, after);
        QFETCH(std::vector<int>, labelTaps);
        LineChart line;
        // Writes the cell directly, so the starting state does not depend on how taps are handled.
        line.chart.selection()->set(before);
        line.chart.tap(position);
        QCOMPARE(line.chart.selection()->value(), after);
        QCOMPARE(line.labelTaps, labelTaps);
    }

    void donutIgnoresTaps() {
        std::unique_ptr<ZelvoChart> donut(
            ZelvoChart::donut(std::make_shared<ColorMap>(), PieData{{"a", 1}, {"b", 2}}, {}));
        donut->resize(200, 200);
        donut->show();
        QVERIFY(QTest::qWaitForWindowExposed(donut.get()));
        QTest::mouseClick(donut.get(), Qt::LeftButton, {}, QPoint(100, 20));
        // The click covers the event path and this call covers tap() itself; neither may select a
        // slice.
        donut->tap(QPointF(100, 20));
        QCOMPARE(donut->selection()->value(), std::nullopt);
    }

    void clickSelectsAndRepaintsTheChartOnly() {
        LineChart line;
        ZelvoChart& chart = line.chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QImage before = render(chart);
        // Taken after the first render, so that the layer already exists and later differences
        // count changes alone.
        const int paints = chart.layerPaints();
        // Repaints without a change reuse the layer.
        QCOMPARE(render(chart), before);
        QCOMPARE(chart.layerPaints(), paints);

        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(85, 100));
        QCOMPARE(chart.selection()->value(), 1);
        const QImage selected = render(chart);
        QCOMPARE(chart.layerPaints(), paints + 1);
        // The dot on the point and the value box beside it.
        QCOMPARE(selected.pixel(85, 100), 0xFF0000FFu);
        QVERIFY(selected.pixel(100, 70) != before.pixel(100, 70));

        // A press that leaves the chart before release is no tap.
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(235, 100));
        // x 600 is beyond the 520 wide chart. Had the press counted, the selection would now be 4.
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(600, 100));
        QCOMPARE(chart.selection()->value(), 1);

        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(85, 100));
        QCOMPARE(chart.selection()->value(), std::nullopt);
        // Clearing the selection has to bring back the first picture pixel for pixel, with no
        // trace of dot or box.
        QCOMPARE(render(chart), before);
    }

    // Only a chart on the screen keeps a layer: a picture of a hidden one
    // (a slide's) paints it straight, and hiding drops it.
    void hiddenChartKeepsNoLayer() {
        LineChart line;
        ZelvoChart& chart = line.chart;
        const QImage hidden = render(chart);
        QCOMPARE(chart.layerPaints(), 0);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCOMPARE(render(chart), hidden);
        const int paints = chart.layerPaints();
        // Showing the window may paint the layer before render() does, so the exact number is left
        // open here.
        QVERIFY(paints >= 1);
        chart.hide();
        QCOMPARE(render(chart), hidden);
        QCOMPARE(chart.layerPaints(), paints);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        render(chart);
        // Exactly one more paint shows that hiding dropped the old layer and that the new one is
        // reused.
        QCOMPARE(chart.layerPaints(), paints + 1);
    }

    void followsTheHighlightedKey() {
        LineChart line;
        ZelvoChart& chart = line.chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const auto highlighted = StateCell<std::optional<QString>>::of(QString("a"));
        chart.followSelectedKey(highlighted);
        QCOMPARE(chart.data().selectedKey, std::optional<QString>("a"));
        const QImage thick = render(chart);
        const int paints = chart.layerPaints();

        // No series is called "b", so the line of "a" loses its emphasis and the picture has to
        // change.
        highlighted->set(QString("b"));
        QCOMPARE(chart.data().selectedKey, std::optional<QString>("b"));
        const QImage faded = render(chart);
        QCOMPARE(chart.layerPaints(), paints + 1);
        QVERIFY(faded != thick);
        // Writing the same key again paints nothing anew.
        chart.setSelectedKey(QString("b"));
        render(chart);
        QCOMPARE(chart.layerPaints(), paints + 1);

        highlighted->set(std::nullopt);
        QCOMPARE(chart.data().selectedKey, std::nullopt);
    }

    void newLinesRepaintInPlace() {
        LineChart line;
        ZelvoChart& chart = line.chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const auto highlighted = StateCell<std::optional<QString>>::of(std::nullopt);
        chart.followSelectedKey(highlighted);
        // Held across setLines() to check that the chart keeps the same cell, so that whoever
        // shares it stays connected.
        const auto selection = chart.selection();
        selection->set(1);
        const QImage before = render(chart);
        const int paints = chart.layerPaints();

        // Five columns 100 wide, a label under each; values that are not
        // numbers become gaps and the series is cut to the labels.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        chart.setLines(
            ChartSeries{{"a", {4.0, 4.0, nan, 4.0, 7.93, 9.0}}},
            {ChartLabel{"A"}, ChartLabel{"B"}, ChartLabel{"C"}, ChartLabel{"D"}, ChartLabel{"E"}});
        const ChartData& data = chart.data();
        QCOMPARE(data.labels.size(), size_t(5));
        QCOMPARE(*data.series.find("a"), (ChartValues{4.0, 4.0, std::nullopt, 4.0, 7.93}));
        // The sixth value, 9.0, is cut before the range is worked out, so 7.93 is the largest and
        // rounds up to 8.
        QCOMPARE(data.yMax, 8.0);
        QCOMPARE(chart.selection(), selection);
        QCOMPARE(selection->value(), 1);

        const QImage after = render(chart);
        QCOMPARE(chart.layerPaints(), paints + 1);
        // A second painter laid out at the chart's size supplies the expected positions, since the
        // visible labels move the plot's bottom away from y 200.
        ZelvoStdChart painter(data, 1);
        painter.layout(chart.size());
        QVERIFY(painter.bottomMargin() > 10); // the labels raise the band
        // The selected column's dot on the new line, halfway up the new range.
        const int half = qRound(painter.yAxis(4));
        QCOMPARE(half, qRound(painter.plotBottom() / 2));
        // With five columns, column i is centred on x 60 + 100 i, so column 1 is at 160.
        QCOMPARE(after.pixel(160, half), 0xFF0000FFu);
        QVERIFY(after.pixel(160, half) != before.pixel(160, half));
        // The gap in the middle column, and a label under every point.
        QVERIFY(near(after.pixel(260, half), ZelvoStdChart::washColour));
        for (const int x : {60, 160, 260, 360, 460}) {
            bool dark = false;
            for (int y = qCeil(painter.plotBottom()); y < chart.height() && !dark; ++y) {
                for (int dx = -5; dx <= 5 && !dark; ++dx) {
                    const QRgb pixel = after.pixel(x + dx, y);
                    // The alpha test is needed because a transparent pixel has a grey value of 0
                    // and would pass for dark text.
                    dark = qAlpha(pixel) > 128 && qGray(pixel) < 128;
                }
            }
            QVERIFY2(dark, qPrintable(QString::number(x)));
        }

        // The followed key still reaches the chart; smaller values lower the range.
        highlighted->set(QString("a"));
        QCOMPARE(chart.data().selectedKey, std::optional<QString>("a"));
        chart.setLines(ChartSeries{{"a", {0.42}}}, {});
        // The range is worked out afresh: 0.42 gives 0.5 and the former 8 is forgotten.
        QCOMPARE(chart.data().yMax, 0.5);
        QCOMPARE(chart.data().series.find("a")->size(), size_t(1)); // no labels, no cut
        QCOMPARE(chart.data().selectedKey, std::optional<QString>("a"));
    }
};

// The test class is declared in a source file, so its moc output has to be included after it, or
// the meta-object would be missing.
QTEST_MAIN(TestChartWidget)
#include "tst_chart_widget.moc"
